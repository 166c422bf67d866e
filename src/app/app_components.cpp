/*
 * Fills one component registry in a fixed order, the engine's classes, then the game's, then the
 * app's own two, and passes the scene loader on to the game's start-up code.
 */
#include "app/app_components.h"

#include "app/click_counter.h"
#include "app/play_on_start.h"
#include "engine/component_registry.h"
#include "engine/engine_components.h"
#include "shell/init_game.h"
#include "shell/game_components.h"

namespace app {

void RegisterAppComponents(engine::ComponentRegistry& registry) {
    engine::RegisterEngineComponents(registry);
    game::RegisterGameComponents(registry);
    registry.Register<ClickCounter>();
    registry.Register<PlayOnStart>();
}

void SetSceneLoader(std::function<void(const std::string&)> loader) { game::InitGame::SetSceneLoader(std::move(loader)); }

}  // namespace app
