/*
 * Registers seven component types with the engine's registry, so that scenes and templates can
 * create them by type name. Beyond the three types its header lists, it also registers two from
 * the nested namespace qz and two from kv3.
 */
#include "player/waypoint_components.h"

#include "engine/component_registry.h"
#include "player/cooltimer.h"
#include "player/mouse_click_demo.h"
#include "player/player_demo.h"
#include "player/path_follower.h"
#include "player/path_move.h"
#include "player/path_move_on_start.h"
#include "player/waypoint_manager.h"

namespace game {

void RegisterWaypointComponents(engine::ComponentRegistry& registry) {
    registry.Register<WaypointManager>();
    registry.Register<PathFollower>();
    registry.Register<Cooltimer>();
    registry.Register<qz::PathMove>();
    registry.Register<qz::PathMoveOnStart>();
    registry.Register<kv3::PlayerDemo>();
    registry.Register<kv3::MouseClickDemo>();
}

}  // namespace game
