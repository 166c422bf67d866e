/*
 * Calls WaringBoss on every enable, not just the first, if a GamePlayManager exists.
 */
#include "enemies/boss_base.h"

#include "shell/game_manager.h"
#include "shell/game_play_manager.h"

namespace game {

void BossBase::OnEnable() {
    if (GamePlayManager* gpm = GameManager::Instance().gamePlayManager.Get()) gpm->WaringBoss();
}

}  // namespace game
