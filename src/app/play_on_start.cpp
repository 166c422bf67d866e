#include "app/play_on_start.h"

#include "engine/game_object.h"
#include "engine/world.h"
#include "shell/game_manager.h"
#include "shell/screen_id.h"
#include "shell/screens/home_manager.h"

namespace app {

void PlayOnStart::Start() {
    game::GameManager& gm = game::GameManager::Instance();
    if (request.invincible) gm.isTest = true;
    if (request.endless) {
        // The home screen's own start, so endless play begins with the same
        // continues and the same record of it as from its button.
        if (game::HomeManager* home = gameObject().world().FindObjectOfType<game::HomeManager>()) {
            home->StartEndlessAt(request.level.value_or(1));
            return;
        }
        gm.isEndless = true;
        gm.level = request.level.value_or(1);
        gm.ChangeState(game::ScreenId::GAMEPLAY);
        return;
    }
    if (request.level) gm.level = *request.level;
    if (request.level) gm.ChangeState(game::ScreenId::GAMEPLAY);
}

}  // namespace app
