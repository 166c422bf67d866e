/*
 * Finds the play scene's main objects for callers that hold no reference to them. Lookups try the
 * game manager's handles first and, for the play manager, stage and ship, then search the current
 * world. Null is a normal answer, so callers must test for it.
 */
#include "enemies/play_field.h"

#include "engine/game_object.h"
#include "engine/world.h"
#include "player/player_controller.h"
#include "shell/game_manager.h"
#include "shell/game_play_manager.h"
#include "shell/screens/game_play.h"
#include "shell/screens/loading_manager.h"
#include "stage/load_map.h"

namespace game {

GameManager* PlayField::Game() {
    if (GameManager::HasInstance()) return &GameManager::Instance();
    engine::World* w = engine::World::CurrentOrNull();
    // Instance() is reached only after a manager has been found, which keeps this lookup from
    // creating one.
    if (!w || !w->FindObjectOfType<GameManager>()) return nullptr;
    return &GameManager::Instance();
}

GamePlayManager* PlayField::PlayManager() {
    if (GameManager* gm = Game())
        if (GamePlayManager* gpm = gm->gamePlayManager.Get()) return gpm;
    engine::World* w = engine::World::CurrentOrNull();
    return w ? w->FindObjectOfType<GamePlayManager>() : nullptr;
}

LoadMap* PlayField::Stage() {
    // A break at any link of this chain leads to the scene search below.
    if (GameManager* gm = Game())
        if (GamePlay* gp = gm->gamePlay.Get())
            if (LoadingManager* lm = gp->loadingManager.Get())
                if (LoadMap* lmap = lm->loadMap.Get()) return lmap;
    engine::World* w = engine::World::CurrentOrNull();
    return w ? w->FindObjectOfType<LoadMap>() : nullptr;
}

engine::GameObject* PlayField::Ship() {
    if (GameManager* gm = Game())
        if (PlayerController* pc = gm->playerController.Get()) return &pc->gameObject();
    engine::World* w = engine::World::CurrentOrNull();
    if (!w) return nullptr;
    if (PlayerController* pc = w->FindObjectOfType<PlayerController>()) return &pc->gameObject();
    // Last resort: a tagged object that has no PlayerController.
    return w->FindWithTag("Player");
}

bool PlayField::LoadingScreenUp() {
    GameManager* gm = Game();
    if (!gm) return false;
    GamePlay* gp = gm->gamePlay.Get();
    // There is no scene search here; a missing link counts as not loading.
    LoadingManager* lm = gp ? gp->loadingManager.Get() : nullptr;
    return lm && lm->gameObject().activeSelf();
}

bool PlayField::IsTest() {
    GameManager* gm = Game();
    return gm && gm->isTest;
}

}  // namespace game
