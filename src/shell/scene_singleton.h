#pragma once
// Where a scene-wide singleton keeps "the current one": a handle plus the
// world it belongs to. It reads as none once the component is gone, and also
// when another world is current, so a handle left over from an earlier world
// (whose slots start over at the same numbers) never names a stranger.
#include "engine/component.h"
#include "engine/handle.h"
#include "engine/world.h"

namespace game {

template <class T>
class SceneSingleton {
public:
    T* Get() const {
        engine::World* w = engine::World::CurrentOrNull();
        if (!w || w != world_) return nullptr;
        return dynamic_cast<T*>(handle_.Get());
    }
    void Set(T* component) {
        if (!component) {
            Clear();
            return;
        }
        world_ = &component->gameObject().world();
        handle_ = component->handle();
    }
    void Clear() {
        world_ = nullptr;
        handle_ = {};
    }
    bool Is(const T* component) const { return component && Get() == component; }

private:
    engine::World* world_ = nullptr;
    engine::Handle<engine::Component> handle_{};
};

}  // namespace game
