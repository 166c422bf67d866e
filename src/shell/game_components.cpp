/*
 * Passes one registry through the registration function of each area in turn, from shell to UI.
 */
#include "shell/game_components.h"

#include "bullets/bullet_components.h"
#include "bullets/showcase/qev_demo_components.h"
#include "engine/component_registry.h"
#include "enemies/boss_components.h"
#include "enemies/enemy_components.h"
#include "player/player_components.h"
#include "player/waypoint_components.h"
#include "shell/shell_components.h"
#include "ui/ui_components.h"

namespace game {

// A new area needs its own call here; without it, this function leaves that area's classes out of
// the registry.
void RegisterGameComponents(engine::ComponentRegistry& registry) {
    RegisterShellComponents(registry);
    RegisterBulletComponents(registry);
    RegisterDemoComponents(registry);
    RegisterEnemyComponents(registry);
    RegisterBossComponents(registry);
    RegisterPlayerComponents(registry);
    RegisterWaypointComponents(registry);
    RegisterUiComponents(registry);
}

}  // namespace game
