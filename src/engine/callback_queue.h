#pragma once
// Callbacks from platform services are queued and delivered at the start of a
// frame, never inside the call that caused them.
#include <functional>
#include <vector>

namespace engine {

class CallbackQueue {
public:
    void Post(std::function<void()> fn) { pending_.push_back(std::move(fn)); }
    // Runs what was queued before the call; callbacks posted meanwhile wait a frame.
    void Drain();
    size_t size() const { return pending_.size(); }

private:
    std::vector<std::function<void()>> pending_;
    std::vector<std::function<void()>> running_;
};

}  // namespace engine
