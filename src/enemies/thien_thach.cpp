#include "enemies/thien_thach.h"

#include <cmath>

#include "enemies/enemy_manager.h"
#include "enemies/item.h"
#include "engine/game_object.h"
#include "engine/random.h"
#include "engine/schema.h"
#include "engine/tween.h"
#include "engine/world.h"
#include "shell/game_play_manager.h"
#include "stage/load_map.h"
#include "enemies/play_field.h"

namespace game {

namespace {
constexpr ItemType kBonusDrop[] = {ItemType::BonusBullet};
}  // namespace

void ThienThach::Describe(engine::Schema& s) {
    s.Field("effExplode", &ThienThach::effExplode)
        .Field("goBody", &ThienThach::goBody)
        .Field("speed", &ThienThach::speed)
        .Field("dropBonus", &ThienThach::dropBonus)
        .Field("health", &ThienThach::health)
        .Field("typeMeteor", &ThienThach::typeMeteor);
    s.Message("SetBonus", &ThienThach::SetBonus)
        .Message("Init", &ThienThach::Init)
        .Message("TakeDamage", &ThienThach::TakeDamage);
}

engine::Vec3 ThienThach::DirectionForSide(int32_t side) {
    if (side == 1) return {0, -1, 0};
    // Side meteors come in 12 units off to one side and cut the field slantwise.
    const engine::Vec3 slant{side == 2 ? -3.6f : 3.6f, -6.4f, 0};
    return slant * (1.0f / std::sqrt(slant.x * slant.x + slant.y * slant.y));
}

void ThienThach::OnEnable() {
    stuckReported = false;
    breakingUp_ = false;
    // The spin starts with the first activation and runs for good: a reused
    // meteor keeps turning the way it always did.
    if (spinning_) return;
    engine::GameObject* body = goBody.Get();
    if (!body) return;
    spinning_ = true;
    const float degrees = static_cast<float>(engine::Random::Range(-180, 180));
    const float seconds = engine::Random::Range(0.5f, 1.0f);
    gameObject()
        .world()
        .tweens()
        .LocalRotateZBy(body, degrees, seconds)
        .SetEase(engine::Ease::Linear)
        .SetLoops(-1, engine::LoopType::Incremental);
}

void ThienThach::Init(InfoEnemy info) {
    direction = DirectionForSide(LoadMap::infoWave.Meteor);
    if (engine::GameObject* body = goBody.Get()) body->SetActive(true);
    typeMeteor = static_cast<int32_t>(info.Type);
    health = static_cast<float>(info.Health);
    speed = LoadMap::infoWave.Speed;
    breakingUp_ = false;
    const engine::Handle<ThienThach> self = HandleAs<ThienThach>();
    InvokeRepeating(
        "Move",
        [self] {
            if (ThienThach* m = self.Get()) m->Move();
        },
        0, kMoveSeconds);
}

void ThienThach::Move() {
    if (GamePlayManager::state != PlayState::PLAY) return;
    transform().SetPosition(transform().position() + direction * (kStepPerSpeed * speed));
    if (transform().position().y <= kFloorY) StartRoutine(Vanish(false));
}

void ThienThach::TakeDamage(float damage) {
    // The body carries the collider: once it is hidden the meteor is done,
    // however many shots were already on their way in the same frame.
    const engine::GameObject* body = goBody.Get();
    if (breakingUp_ || (body && !body->activeSelf())) return;
    if (damage == kBlastDamage) damage = kBlastCountsAs;
    health -= damage;
    if (health > 0) return;
    health = 0;
    if (GamePlayManager* gpm = PlayField::PlayManager()) gpm->SetScore(typeMeteor + 3);
    const engine::Vec3 at = transform().position();
    StartRoutine(Vanish(true));
    if (EnemyManager* manager = EnemyManager::Instance())
        if (Item* drop = manager->SpawnDrop(kBonusDrop)) drop->Init(at, dropBonus);
}

engine::Routine ThienThach::Vanish(bool explode) {
    breakingUp_ = true;
    CancelInvoke("Move");
    if (engine::GameObject* body = goBody.Get()) body->SetActive(false);
    if (engine::GameObject* fx = effExplode.Get()) fx->SetActive(explode);
    co_await engine::WaitSeconds(kBreakUpSeconds);
    if (engine::GameObject* body = goBody.Get()) body->transform().SetLocalPosition({0, 0, 0});
    if (engine::GameObject* fx = effExplode.Get()) fx->SetActive(false);
    breakingUp_ = false;
    gameObject().SetActive(false);
}

bool ThienThach::CanComeOnScreen() const {
    if (breakingUp_) return true;
    if (EnemyManager::IsOnScreen(transform().position())) return true;
    // A moving meteor either crosses the field or sinks below it and leaves.
    return speed > 0 && IsInvoking("Move");
}

}  // namespace game
