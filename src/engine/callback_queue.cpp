/*
 * Runs callbacks from a swapped-out list, so posting never disturbs the loop.
 */
#include "engine/callback_queue.h"

namespace engine {

void CallbackQueue::Drain() {
    running_.swap(pending_);
    for (auto& fn : running_) fn();
    running_.clear();
}

}  // namespace engine
