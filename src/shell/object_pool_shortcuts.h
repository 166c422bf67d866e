#pragma once
// Shortcuts to the effects pool from an object or a component.
#include "engine/math.h"
#include "shell/object_pool.h"

namespace game {

class ObjectPoolShortcuts {
public:
    static engine::GameObject* Spawn(engine::GameObject* prefab, engine::Vec3 position) {
        return ObjectPool::Spawn(prefab, nullptr, position, engine::Quat::Identity());
    }
    static void Recycle(engine::GameObject* object) { ObjectPool::Recycle(object); }
    static void Recycle(engine::Component* component) { ObjectPool::Recycle(component); }
};

}  // namespace game
