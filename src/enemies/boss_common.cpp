/*
 * Runs a boss from Init to its removal. Init switches the hit collider on, and TakeDamage then
 * lowers Health, redraws the bar and calls Die once nothing is left. Die raises isDead, stops
 * movement, moves the play state on, scatters rewards and ends in DieRoutine, which deactivates
 * the object. The Disable event takes a shorter way out that passes none of this. Subclasses steer
 * the sequence through Traits and the virtual hooks.
 */
#include "enemies/boss_common.h"

#include <algorithm>

#include "enemies/boss_base.h"
#include "enemies/enemy_manager.h"
#include "enemies/item.h"
#include "engine/collider2d.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/schema.h"
#include "engine/transform.h"
#include "engine/tween.h"
#include "engine/world.h"
#include "shell/camera_shake.h"
#include "shell/event_shortcuts.h"
#include "shell/game_manager.h"
#include "shell/game_play_manager.h"
#include "shell/object_pool.h"
#include "shell/screens/game_play.h"
#include "ui/component_extensions.h"

namespace game {

template <class Base>
void BossCommon<Base>::DescribeCommon(engine::Schema& s) {
    s.Field("Health", &BossCommon::Health)
        .Field("MaxHealth", &BossCommon::MaxHealth)
        .Field("spriteHealth", &BossCommon::spriteHealth)
        .Field("coll", &BossCommon::coll)
        .Message("Init", &BossCommon::Init)
        .Message("TakeDamage", &BossCommon::TakeDamage);
}

template <class Base>
void BossCommon<Base>::Awake() {
    EventShortcuts::RegisterListener(*this, EventId::Disable, &BossCommon::OnDisableEvent);
}

template <class Base>
void BossCommon<Base>::OnDisableEvent(const EventPayload&) {
    // Leaving this way never reaches Die, so there is no shake, no reward, no death effect and no
    // change to NEXTLEVEL.
    ComponentExtensions::Despawn(&this->gameObject());
}

template <class Base>
void BossCommon<Base>::Init() {
    if (engine::GameObject* hit = coll.Get()) {
        hit->SetActive(true);
        for (engine::Component* c : hit->components())
            if (auto* collider = dynamic_cast<engine::Collider2D*>(c)) collider->SetEnabled(true);
    }
    isDead = false;
    OnInit();
    // Runs last so that the checks see whatever OnInit has set up.
    CheckTemplate();
}

template <class Base>
void BossCommon<Base>::ReportTemplateError(const std::string& problem) const {
    engine::Log::Error("boss template \"" + this->gameObject().name() + "\" (" + this->type().name + "): " + problem);
}

template <class Base>
void BossCommon<Base>::CheckTemplate() const {
    if (!(MaxHealth > 0)) ReportTemplateError("MaxHealth must be above 0; the health bar stays empty");
    EnemyManager* manager = EnemyManager::Instance();
    bool anyEffect = false;
    if (manager)
        for (const auto& e : manager->effBoss) anyEffect = anyEffect || e.Get() != nullptr;
    // A missing manager is reported here too, since anyEffect then stays false. One live handle is
    // enough to pass, though DieRoutine picks at random and may still draw an empty one.
    if (!anyEffect) ReportTemplateError("the enemy manager's effBoss is empty; the boss dies without an effect");
}

template <class Base>
float BossCommon<Base>::HealthRatio() const {
    // The negated comparison also catches NaN, which `MaxHealth <= 0` would let through to the
    // division. With Health 75 and MaxHealth 300 the result is 0.25.
    if (!(MaxHealth > 0)) return 0;
    return Health / MaxHealth;
}

template <class Base>
void BossCommon<Base>::SetBar(float ratio) {
    if (engine::GameObject* bar = spriteHealth.Get()) bar->transform().SetLocalScale({ratio, 1, 1});
}

template <class Base>
void BossCommon<Base>::TakeDamage(float damage) {
    if (isDead) return;
    if (Traits().logBomb && damage == 15.0f) engine::Log::Info("Bomb explode");
    // The floor keeps an overkill from giving the bar a negative scale: 10 health less 15 damage
    // gives 0, not -5, and the boss dies below.
    Health = std::max(Health - damage, 0.0f);
    SetBar(HealthRatio());
    OnHealthChanged(HealthRatio());
    if (Health <= 0) Die();
}

template <class Base>
void BossCommon<Base>::StopMoving() {
    this->gameObject().world().tweens().Kill(&this->gameObject());
    this->CancelInvoke();
}

template <class Base>
void BossCommon<Base>::Die() {
    const BossTraits& t = Traits();
    if (CameraShake* shake = CameraShake::Instance()) shake->Vibrate(t.shakeSeconds, t.shakeAmount);
    // Set before the field is cleared and the state changes, so that a hit arriving during those
    // steps returns at once from TakeDamage and cannot start a second death.
    isDead = true;
    Health = 0;
    StopMoving();
    GameManager& gm = GameManager::Instance();
    if (GamePlay* play = gm.gamePlay.Get()) play->ClearField();
    if (GamePlayManager* gpm = gm.gamePlayManager.Get()) gpm->ChangeState(PlayState::NEXTLEVEL);
    ShowerRewards();
    DieRoutine();
}

template <class Base>
void BossCommon<Base>::ShowerRewards() {
    const BossTraits& t = Traits();
    EnemyManager* manager = EnemyManager::Instance();
    if (!manager || t.rewardKinds.empty()) return;
    const int32_t n = engine::Random::Range(t.rewardMin, t.rewardMax);
    const engine::Vec3 at = this->transform().position();
    for (int32_t i = 0; i < n; ++i) {
        Item* item = manager->SpawnDrop(t.rewardKinds);
        // A failed drop still uses up its attempt, so fewer than n items may appear.
        if (!item) continue;
        const float u = engine::Random::Range(-kRewardSpread, kRewardSpread);
        const float v = engine::Random::Range(-kRewardSpread, kRewardSpread);
        item->Init(at + engine::Vec3{u, v, 0}, BulletKind::Bullet1);
    }
}

template <class Base>
void BossCommon<Base>::DieRoutine() {
    StopAttacks();
    engine::GameObject& self = this->gameObject();
    if (EnemyManager* manager = EnemyManager::Instance(); manager && !manager->effBoss.empty()) {
        const auto& effects = manager->effBoss;
        // The upper bound is exclusive, so three effects give a pick of 0, 1 or 2.
        const int pick = engine::Random::Range(0, int(effects.size()));
        if (engine::GameObject* effect = effects[size_t(pick)].Get())
            ObjectPool::Spawn(effect, self.transform().position(), engine::Quat::Identity());
    }
    // The death itself ends the boss wave (NEXTLEVEL above). Nothing raises
    // the stage runner's spawn flag afterwards: in endless play a late flag
    // would land on the next map's first wave and end it early.
    self.SetActive(false);
}

// The member bodies are visible only in this source file, so a boss standing on another base needs
// its own instantiation here, or it will not link.
template class BossCommon<engine::Component>;
template class BossCommon<BossBase>;

}  // namespace game
