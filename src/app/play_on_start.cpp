#include "app/play_on_start.h"

#include "shell/game_manager.h"
#include "shell/screen_id.h"

namespace app {

void PlayOnStart::Start() {
    game::GameManager& gm = game::GameManager::Instance();
    if (request.level) gm.level = *request.level;
    if (request.invincible) gm.isTest = true;
    if (request.level) gm.ChangeState(game::ScreenId::GAMEPLAY);
}

}  // namespace app
