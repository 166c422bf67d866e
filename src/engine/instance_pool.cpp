/*
 * Take draws on the free list first and copies the source only when no usable entry is left;
 * Release puts an object back. The lists hold handles, looked up again on use, so an entry that no
 * longer resolves is skipped.
 */
#include "engine/instance_pool.h"

#include <algorithm>

#include "engine/game_object.h"
#include "engine/world.h"

namespace engine {

GameObject* InstancePool::MakeCopy() {
    GameObject* source = source_.Get();
    if (!source) return nullptr;
    // The explicit false keeps the copy inactive even when the source is active, so Take can pose
    // it before any enable hook runs.
    GameObject* copy = source->world().Instantiate(*source, parent_.Get(), std::nullopt, false);
    if (copy) copies_.push_back(copy->handle());
    return copy;
}

void InstancePool::Prewarm(size_t count) {
    copies_.reserve(copies_.size() + count);
    free_.reserve(copies_.size() + count);
    for (size_t i = 0; i < count; ++i)
        if (GameObject* c = MakeCopy()) free_.push_back(c->handle());
}

GameObject* InstancePool::Take(Vec3 position, Quat rotation) {
    GameObject* copy = nullptr;
    while (!free_.empty() && !copy) {
        copy = free_.back().Get();
        free_.pop_back();
        // Something else may have activated it since its release.
        if (copy && copy->activeSelf()) copy = nullptr;
    }
    if (!copy) copy = MakeCopy();
    if (!copy) return nullptr;
    copy->transform().SetPosition(position);
    copy->transform().SetRotation(rotation);
    copy->SetActive(true);
    return copy;
}

void InstancePool::Release(GameObject* copy) {
    // The active flag marks a copy as taken, so releasing it twice in a row lists it once.
    if (!copy || !copy->activeSelf()) return;
    copy->SetActive(false);
    if (free_.capacity() < copies_.size()) free_.reserve(copies_.size());
    free_.push_back(copy->handle());
}

}  // namespace engine
