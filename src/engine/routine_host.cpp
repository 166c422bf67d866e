/*
 * Keeps one RoutineHost per world through a handle stored in the world's scheduler, and builds a
 * new one when that handle no longer resolves.
 */
#include "engine/routine_host.h"

#include "engine/game_object.h"
#include "engine/world.h"

namespace engine {

RoutineHost& RoutineHost::Persistent(World& world) {
    RoutineScheduler& routines = world.routines();
    if (Component* c = routines.persistentHost().Get()) {
        auto& host = static_cast<RoutineHost&>(*c);
        // Start refuses a host that is disabled or on an inactive object, so both states are
        // restored before it is returned.
        if (!host.enabled()) host.SetEnabled(true);
        if (!host.gameObject().activeSelf()) host.gameObject().SetActive(true);
        return host;
    }
    GameObject* object = world.CreateObject("RoutineHost");
    world.DontDestroyOnLoad(object);
    auto* host = object->AddComponent<RoutineHost>();
    routines.SetPersistentHost(host->handle());
    return *host;
}

RoutineHandle StartPersistentRoutine(World& world, Routine routine) {
    return RoutineHost::Persistent(world).StartRoutine(std::move(routine));
}

}  // namespace engine
