#include "player/waypoint_components.h"

#include "engine/component_registry.h"
#include "player/cooltimer.h"
#include "player/path_follower.h"
#include "player/waypoint_manager.h"

namespace game {

void RegisterWaypointComponents(engine::ComponentRegistry& registry) {
    registry.Register<WaypointManager>();
    registry.Register<PathFollower>();
    registry.Register<Cooltimer>();
}

}  // namespace game
