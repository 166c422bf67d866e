/*
 * Runs the space enemy through two stages: a ship that flies in and shoots, then a tumbling wreck
 * with health of its own in Health2. InitSpace resets the ship and starts the fly-in, whose end
 * starts the repeating fire. The hit that empties Health releases a plain enemy on the spot and
 * hands the hull to physics; more hits, or a long enough fall, finish the wreck. isInit gates both
 * shooting and damage, and isDie tells the two stages apart.
 */
#include "enemies/enemy_space.h"

#include "enemies/enemy_manager.h"
#include "enemies/item.h"
#include "enemies/play_field.h"
#include "engine/game_object.h"
#include "engine/math.h"
#include "engine/random.h"
#include "engine/rigidbody2d.h"
#include "engine/schema.h"
#include "engine/tween.h"
#include "engine/world.h"
#include "shell/game_play_manager.h"
#include "shell/object_pool.h"
#include "stage/load_map.h"

namespace game {

namespace {

bool LoadingDown() { return !PlayField::LoadingScreenUp(); }
// One predicate shared by every space enemy.
constexpr bool (*kLoadingDown)() = &LoadingDown;

constexpr float kDegreesPerRadian = 57.29578f;
// The knocked-out hull tumbles as it goes, turning with its sideways push.
constexpr float kWreckSpinPerSpeed = 120.0f;

}  // namespace

void EnemySpace::Describe(engine::Schema& s) {
    Enemy::Describe(s);
    s.Field("Health2", &EnemySpace::Health2)
        .Field("FullHealth", &EnemySpace::FullHealth)
        .Field("rigid2d", &EnemySpace::rigid2d)
        .Field("goBullet", &EnemySpace::goBullet);
    s.Message("InitSpace", &EnemySpace::InitSpace).Message("FireAtPlayer", &EnemySpace::FireAtPlayer);
}

void EnemySpace::OnEnable() {
    isDie = false;
    // Until InitSpace or OnSpaceEntry sets this again, the ship neither shoots nor takes damage.
    isInit = false;
    awaitingEntry = false;
    stuckReported = false;
    StartRoutine(WatchRoutine());
}

void EnemySpace::InitSpace(InfoEnemy info) {
    StopAllRoutines();
    isDie = false;
    // Ship and wreck start with equal health. With 30 and hits of 10, three hits knock the ship
    // out and three more blow up the wreck.
    Health = Health2 = FullHealth = static_cast<float>(info.Health);
    transform().SetLocalScale({1, 1, 1});
    // Switching on an inactive object runs OnEnable, which clears isInit and awaitingEntry, so
    // both are set only further down.
    gameObject().SetActive(true);
    slotPosition = LoadMap::SlotPosition(static_cast<float>(info.dx), static_cast<float>(info.dy), LoadMap::cellSize);
    // Starts level with its slot: Arrow 1 puts it at +kSideX, Arrow -1 at -kSideX.
    transform().SetLocalPosition({static_cast<float>(info.Arrow * static_cast<int32_t>(kSideX)), slotPosition.y, 0});
    SettleHull();
    isInit = true;
    awaitingEntry = true;
    StartRoutine(FlyInRoutine());
    FireAtPlayer();
}

// Called by the base entry routines once they have set Health. The order matters: with Health
// still at zero, FireAtPlayer would mark the ship dead.
void EnemySpace::OnSpaceEntry() {
    isInit = true;
    FireAtPlayer();
}

// Undoes the knock-out of an earlier life, when the hull was pushed, spun and left to fall away
// from its parent.
void EnemySpace::SettleHull() {
    engine::Rigidbody2D* hull = rigid2d.Get();
    if (!hull) return;
    hull->transform().SetLocalPosition({0, 0, 0});
    hull->transform().SetLocalRotation(engine::Quat::Identity());
    hull->velocity = {0, 0};
    hull->angularVelocity = 0;
    hull->gravityScale = 0;
}

// Physics moves the hull and not this object, so a falling wreck's height has to be read from the
// hull.
float EnemySpace::HullY() const {
    const engine::Rigidbody2D* hull = rigid2d.Get();
    return hull ? hull->transform().position().y : transform().position().y;
}

engine::Routine EnemySpace::FlyInRoutine() {
    co_await engine::WaitUntil(kLoadingDown);
    awaitingEntry = false;
    const engine::Handle<EnemySpace> self = HandleAs<EnemySpace>();
    gameObject().world().tweens().LocalMove(&gameObject(), slotPosition, kFlyInSeconds).OnComplete([self] {
        EnemySpace* e = self.Get();
        if (!e) return;
        // The interval is drawn once per fly-in.
        const float period = engine::Random::Range(kFireMin, kFireMax);
        // The first delay is 0, so a shot leaves on arrival and the others follow one period
        // apart.
        e->InvokeRepeating(
            "FireAtPlayer",
            [self] {
                if (EnemySpace* s = self.Get()) s->FireAtPlayer();
            },
            0, period);
    });
}

void EnemySpace::FireAtPlayer() {
    if (isDie || Health <= 0 || !gameObject().activeInHierarchy()) {
        isDie = true;
        // The repeating timer ends itself here, on its first call after the ship's death.
        CancelInvoke("FireAtPlayer");
        return;
    }
    if (!isInit) return;
    // Still parked by its spawn routine: shrunk to nothing, it never fires.
    if (transform().localScale().SqrMagnitude() < 1e-10f) return;
    EnemyManager* manager = EnemyManager::Instance();
    if (!manager) return;
    // Shots are pooled under the manager by name: a steady fight makes none.
    Item* shot = manager->SpawnItemOfKind(ItemType::BulletSpace, goBullet);
    if (!shot) return;
    engine::GameObject& obj = shot->gameObject();
    // Activated here, since SpawnItemOfKind leaves that to its caller.
    obj.SetActive(true);
    const engine::Vec3 s = transform().position();
    engine::GameObject* ship = PlayField::Ship();
    const engine::Vec3 p = ship ? ship->transform().position() : engine::Vec3{};
    obj.transform().SetPosition(s);
    // The quarter turn makes zero mean a ship straight below. From (0, 4) to a ship at (0, -4),
    // Atan2(8, 0) is 90 degrees and the result 0; for a ship at (4, 0) it is 135 - 90 = 45.
    const float angle = engine::Atan2(s.y - p.y, s.x - p.x) * kDegreesPerRadian - 90.0f;
    obj.transform().SetRotation(engine::Quat::Euler(0, 0, angle));
    // Toward the ship as seen from the world's origin, far past the screen.
    const float len = p.Magnitude();
    const engine::Vec3 destination = len > 0 ? p * (kShotReach / len) : engine::Vec3{};
    // The tween belongs to the shot and its callback knows only the shot, so a shot in flight
    // carries on when this enemy's tweens are killed.
    const engine::ObjectHandle handle = obj.handle();
    gameObject().world().tweens().Move(&obj, destination, kShotSeconds).OnComplete([handle] {
        if (engine::GameObject* o = handle.Get()) o->SetActive(false);
    });
}

void EnemySpace::TakeDamage(float damage) {
    if (!isInit || !EnemyManager::IsOnScreen(transform().position())) return;
    // Hits on the wreck draw on Health2. Damage beyond what Health had left is not carried over
    // from the knock-out hit.
    if (isDie) {
        Health2 -= damage;
        if (Health2 <= 0) ExplodeWreck();
        return;
    }
    Health -= damage;
    if (Health > 0) return;
    Health = 0;
    isDie = true;
    KnockOut();
    StartRoutine(WreckRoutine());
}

void EnemySpace::KnockOut() {
    const engine::Vec3 at = transform().position();
    if (EnemyManager* manager = EnemyManager::Instance()) {
        // The released enemy takes over the slot and the weapon bonus, so the bonus drops when
        // that enemy dies.
        if (Enemy* released = manager->SpawnBasicEnemy()) {
            released->transform().SetPosition(at);
            released->slotPosition = slotPosition;
            released->gameObject().SendMessage("SetBonus", idBonus);
        }
    }
    if (GamePlayManager* gpm = PlayField::PlayManager()) gpm->SetScore(kKnockOutScore);
    // A fly-in still running would go on dragging the wreck toward the slot.
    gameObject().world().tweens().Kill(&gameObject());
    if (engine::Rigidbody2D* hull = rigid2d.Get()) {
        // One draw sets both push and spin: 0.5 gives a sideways speed of 0.5 and a turn of 0.5 *
        // 120 = 60.
        const float u = engine::Random::Range(-1.0f, 1.0f);
        hull->velocity = {u, 1};
        hull->angularVelocity = u * kWreckSpinPerSpeed;
        hull->mass = kWreckMass;
        hull->gravityScale = 1;
    }
}

void EnemySpace::ExplodeWreck() {
    if (EnemyManager* manager = EnemyManager::Instance())
        ObjectPool::SpawnFromPool(manager->effEnemyDie.Get(), transform().position());
    gameObject().SetActive(false);
}

// Started on each enable. Once there is health it records the full value, then removes a hull that
// sinks below kHullLostY, with no effect or drop.
engine::Routine EnemySpace::WatchRoutine() {
    co_await engine::WaitUntil([this] { return Health > 0; });
    FullHealth = Health;
    co_await engine::WaitUntil([this] { return HullY() < kHullLostY; });
    gameObject().SetActive(false);
}

// Ends a wreck that is not shot down: below kWreckGoneY it gets the same effect and switch-off as
// in ExplodeWreck.
engine::Routine EnemySpace::WreckRoutine() {
    co_await engine::WaitUntil([this] { return HullY() < kWreckGoneY; });
    isDie = true;
    if (EnemyManager* manager = EnemyManager::Instance())
        ObjectPool::SpawnFromPool(manager->effEnemyDie.Get(), transform().position());
    gameObject().SetActive(false);
}

}  // namespace game
