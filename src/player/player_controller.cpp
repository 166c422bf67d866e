#include "player/player_controller.h"

#include "engine/collider2d.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/tween.h"
#include "engine/world.h"
#include "shell/game_manager.h"
#include "shell/game_play_manager.h"

namespace game {

void PlayerController::Describe(engine::Schema& s) {
    s.Field("isMaxBullet", &PlayerController::isMaxBullet).Field("fxPower", &PlayerController::fxPower);
}

void PlayerController::OnInit() {
    if (GamePlayManager* gpm = GameManager::Instance().gamePlayManager.Get()) gpm->ChangeState(PlayState::PLAY);
    engine::GameObject& o = gameObject();
    if (auto* collider = o.GetComponent<engine::Collider2D>()) collider->SetEnabled(true);
    o.SetActive(true);
    engine::World& world = o.world();
    world.tweens().Kill(&o);
    o.transform().SetPosition({0, kStartY, 0});
    world.tweens().MoveY(&o, kPlayY, kFlyInSeconds);
}

void PlayerController::RestartFiring() {
    if (isMaxBullet) {
        CancelInvoke("EndMaxPower");
        Invoke("EndMaxPower", [this] { EndMaxPower(); }, kMaxPowerSeconds);
        return;
    }
    CancelInvoke("Fire");
    BulletKind kind = BulletKind::Bullet1;
    if (GamePlayManager* gpm = GameManager::Instance().gamePlayManager.Get()) kind = gpm->typeBullet;
    switch (kind) {
        case BulletKind::Bullet1: firePeriod_ = 0.1f; break;
        case BulletKind::Bullet2: firePeriod_ = 0.12f; break;
        case BulletKind::Bullet3: firePeriod_ = 0.08f; break;
        default: firePeriod_ = 0.4f; break;
    }
    InvokeRepeating("Fire", [this] { Fire(); }, 0, firePeriod_);
}

void PlayerController::EndMaxPower() {
    isMaxBullet = false;
    if (engine::GameObject* fx = fxPower.Get()) fx->SetActive(false);
    RestartFiring();
}

}  // namespace game
