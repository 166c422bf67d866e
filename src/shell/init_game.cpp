/*
 * Creates the game manager's object, then opens the game scene through a loader installed
 * beforehand with SetSceneLoader.
 */
#include "shell/init_game.h"

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/world.h"
#include "shell/game_manager.h"

namespace game {

namespace {
InitGame::SceneLoader& Loader() {
    // Built on first use, so a loader can be installed at any point of start-up. Until then it is
    // empty, and Init only warns.
    static InitGame::SceneLoader loader;
    return loader;
}
}  // namespace

void InitGame::SetSceneLoader(SceneLoader loader) { Loader() = std::move(loader); }

void InitGame::Init() {
    engine::GameObject* o = gameObject().world().CreateObject(GameManager::kObjectName);
    auto* gm = o->AddComponent<GameManager>();
    gm->MakeBare();
    if (!Loader()) {
        engine::Log::Warning(std::string("InitGame: no scene loader, cannot open the scene \"") + kGameScene + "\"");
        return;
    }
    Loader()(kGameScene);
}

}  // namespace game
