#pragma once
namespace engine {
class ComponentRegistry;
}

namespace game {

// The waypoint path components (WaypointManager, PathFollower, Cooltimer), by
// the names scenes and templates use.
void RegisterWaypointComponents(engine::ComponentRegistry& registry);

}  // namespace game
