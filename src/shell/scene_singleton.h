#pragma once
// Where a scene-wide singleton keeps "the current one": a handle plus the
// world it belongs to. It reads as none once the component is gone, and also
// when another world is current, so a handle left over from an earlier world
// (whose slots start over at the same numbers) never names a stranger.
#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/transform.h"
#include "engine/handle.h"
#include "engine/world.h"

namespace game {

template <class T>
class SceneSingleton {
public:
    T* Get() const {
        engine::World* w = engine::World::CurrentOrNull();
        if (!w || w != world_) return nullptr;
        // The handle's generation names the very component set, so no cast
        // need check its type: hostile bullets ask for theirs by the hundred.
        return handle_.Get();
    }
    void Set(T* component) {
        if (!component) {
            Clear();
            return;
        }
        world_ = &component->gameObject().world();
        handle_ = component->template HandleAs<T>();
    }
    void Clear() {
        world_ = nullptr;
        handle_ = {};
    }
    bool Is(const T* component) const { return component && Get() == component; }

    // The current one, else the first in the scene, else a new one on an
    // object of its own named `objectName`.
    T& GetOrMake(const char* objectName) {
        if (T* t = Get()) return *t;
        engine::World& world = engine::World::Current();
        T* found = world.FindObjectOfType<T>();
        if (!found) found = world.CreateObject(objectName)->template AddComponent<T>();
        Set(found);
        return *found;
    }
    // For a run-long service waking up: becomes the current one and outlives
    // scene loads, or, when another one is current, destroys its own object.
    // Whether it became the current one.
    bool ClaimForTheRun(T* component) {
        T* current = Get();
        engine::GameObject& object = component->gameObject();
        if (current && current != component) {
            object.world().Destroy(&object);
            return false;
        }
        Set(component);
        if (!object.transform().parent()) object.world().DontDestroyOnLoad(&object);
        return true;
    }

private:
    engine::World* world_ = nullptr;
    engine::Handle<T> handle_{};
};

}  // namespace game
