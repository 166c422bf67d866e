/*
 * Carries out restart and back-to-levels for whichever panel is passed in. Both hide that panel
 * first, then reach the stage runner, the ship and the play state through GameManager. The stage
 * runner and the play-state owner are searched for in the world when their handles are empty.
 */
#include "ui/level_actions.h"

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/world.h"
#include "player/player_controller.h"
#include "services/api.h"
#include "shell/game_manager.h"
#include "shell/game_play_manager.h"
#include "shell/screens/loading_manager.h"
#include "stage/load_map.h"
#include "ui/component_extensions.h"
#include "ui/panel_game_over.h"
#include "ui/panel_more_live.h"

namespace game {

namespace {
GamePlayManager* PlayStateOwner() {
    if (GamePlayManager* gpm = GameManager::Instance().gamePlayManager.Get()) return gpm;
    return engine::World::Current().FindObjectOfType<GamePlayManager>();
}
}  // namespace

void LevelActions::RestartLevel(engine::Component* panel) {
    ComponentExtensions::Hide(panel);
    GameManager& gm = GameManager::Instance();
    LoadMap* runner = nullptr;
    if (LoadingManager* lm = gm.loadManager.Get()) runner = lm->loadMap.Get();
    if (!runner) runner = engine::World::Current().FindObjectOfType<LoadMap>();
    // Without a runner only a warning is logged: the ship is still brought in and the continues
    // are still refilled.
    if (runner) {
        runner->ResetData();
        runner->Init();
    } else {
        engine::Log::Warning("[Panels] no stage runner to restart the level");
    }
    if (PlayerController* player = gm.playerController.Get()) player->OnInit();
    // The counter is reached through owner, game-over panel and continue panel; an empty link
    // leaves it as it was.
    if (GamePlayManager* owner = PlayStateOwner())
        if (PanelGameOver* over = owner->panelGameOver.Get())
            if (PanelMoreLive* more = over->moreLive.Get()) more->countMoreLive = kContinuesPerRun;
}

void LevelActions::BackToLevels(engine::Component* panel) {
    ComponentExtensions::Hide(panel);
    API::Ins().ShowBanner();
    GameManager& gm = GameManager::Instance();
    // Integer division drops the odd point: a score of 25 pays 12 coins.
    if (gm.isEndless)
        if (GamePlayManager* owner = PlayStateOwner()) gm.ChangeCoin(owner->score / 2);
    gm.ChangeState(ScreenId::SELECTLEVEL);
}

}  // namespace game
