#include "services/api.h"

#include "engine/game_object.h"
#include "engine/world.h"
#include "shell/scene_singleton.h"

namespace game {

namespace {
SceneSingleton<API>& Current() {
    static SceneSingleton<API> current;
    return current;
}
}  // namespace

API& API::Ins() {
    if (API* api = Current().Get()) return *api;
    engine::World& world = engine::World::Current();
    if (API* found = world.FindObjectOfType<API>()) {
        Current().Set(found);
        return *found;
    }
    auto* api = world.CreateObject(kObjectName)->AddComponent<API>();
    Current().Set(api);
    return *api;
}

void API::Awake() {
    API* current = Current().Get();
    if (current && current != this) {
        gameObject().world().Destroy(&gameObject());
        return;
    }
    Current().Set(this);
}

}  // namespace game
