#include "stage/load_map.h"

#include "engine/game_object.h"
#include "engine/preferences.h"
#include "engine/world.h"
#include "shell/event_shortcuts.h"
#include "shell/game_manager.h"
#include "shell/game_play_manager.h"

namespace game {

void LoadMap::Init() {
    idBoss = -1;
    idMap = GameManager::Instance().level;
    if (engine::Preferences* p = gameObject().world().preferences())
        if (!p->HasKey("map")) p->SetInt("map", 1);
    countWave = 1;
    currentWave = 1;
    GamePlayManager::state = PlayState::PLAY;
}

void LoadMap::NextEndlessMap() {
    if (currentWave < countWave) return;
    StopAllRoutines();
    CancelInvoke();
    idMap += 1;
    currentWave = 1;
}

void LoadMap::ResetData() {
    GamePlayManager* gpm = GameManager::Instance().gamePlayManager.Get();
    if (!gpm) return;
    gpm->SetBullet(1 - gpm->bullet);
    gpm->typeBullet = BulletKind::Bullet1;
    EventShortcuts::PostEvent(*this, EventId::Disable);
    gpm->SetDefault();
    StopAllRoutines();
}

}  // namespace game
