#pragma once
// Reuses copies of one source object. Taking hands a copy out by setting its
// position, then its rotation, then activating it, so enable hooks see the new
// pose; releasing deactivates it. Once warmed up, neither allocates.
#include <cstddef>
#include <vector>

#include "engine/handle.h"
#include "engine/math.h"

namespace engine {

class GameObject;

class InstancePool {
public:
    InstancePool() = default;
    explicit InstancePool(ObjectHandle source, ObjectHandle parent = {}) : source_(source), parent_(parent) {}

    // nullptr when the source is gone.
    GameObject* Take(Vec3 position, Quat rotation = {});
    void Release(GameObject* copy);
    // Makes copies up front so the first takes do not allocate.
    void Prewarm(size_t count);

    size_t size() const { return copies_.size(); }
    size_t available() const { return free_.size(); }

private:
    GameObject* MakeCopy();

    ObjectHandle source_;
    ObjectHandle parent_;
    std::vector<ObjectHandle> copies_;
    std::vector<ObjectHandle> free_;
};

}  // namespace engine
