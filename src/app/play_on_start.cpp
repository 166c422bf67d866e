#include "app/play_on_start.h"

#include "shell/game_manager.h"
#include "shell/screen_id.h"

namespace app {

void PlayOnStart::Start() { game::GameManager::Instance().ChangeState(game::ScreenId::GAMEPLAY); }

}  // namespace app
