/*
 * Drives a boss through a repeating cycle: Move glides to a random point, OnArrived starts the
 * egg-laying hop and schedules the next Move. StartFight enters the cycle with a hop of its own.
 * Each link checks that the boss is alive, and the delayed ones also that it is active, so the
 * cycle simply stops once that fails. Health changes run apart from it and drop weapon bonuses,
 * with id counting the bands used.
 */
#include "enemies/boss.h"

#include "enemies/enemy_manager.h"
#include "enemies/item.h"
#include "engine/game_object.h"
#include "engine/random.h"
#include "engine/schema.h"
#include "engine/transform.h"
#include "engine/tween.h"
#include "engine/world.h"
#include "shell/game_manager.h"
#include "shell/screens/loading_manager.h"

namespace game {

namespace {
constexpr ItemType kRewards[] = {ItemType::Gold, ItemType::Silver, ItemType::DuiGa, ItemType::ThitGa1,
                                 ItemType::ThitGa2};
}  // namespace

void Boss::Describe(engine::Schema& s) {
    DescribeCommon(s);
    s.Message("StartFight", &Boss::StartFight).Message("Move", &Boss::Move);
}

const BossTraits& Boss::Traits() const {
    // Designated initialisers must follow the order in which BossTraits declares its members;
    // those left out keep their defaults.
    static const BossTraits traits{.moveYMin = -1.0f,
                                   .moveSecondsMin = 3.0f,
                                   .moveSecondsMax = 3.5f,
                                   .pauseMin = 3.0f,
                                   .pauseMax = 4.0f,
                                   .rewardKinds = kRewards,
                                   .weaponBonuses = true};
    return traits;
}

void Boss::OnInit() {
    Health = kFullHealth;
    MaxHealth = kFullHealth;
}

void Boss::StartFight() {
    Shoot();
    SetBar(1);
    ScheduleMove(float(engine::Random::Range(0, 5)));
}

void Boss::ScheduleMove(float delay) {
    // The callback holds a handle, not a raw pointer, because the boss may be destroyed before the
    // delay is over.
    engine::Handle<Boss> self = HandleAs<Boss>();
    Invoke("Move", [self] {
        if (Boss* b = self.Get()) b->Move();
    }, delay);
}

void Boss::Move() {
    // Returning here schedules nothing further, so a boss switched off at this moment does not
    // resume wandering by itself.
    if (!Alive() || !gameObject().activeInHierarchy()) return;
    const BossTraits& t = Traits();
    const float x = engine::Random::Range(-kMoveXRange, kMoveXRange);
    const float y = engine::Random::Range(t.moveYMin, kMoveYMax);
    const float seconds = engine::Random::Range(t.moveSecondsMin, t.moveSecondsMax);
    engine::Handle<Boss> self = HandleAs<Boss>();
    gameObject().world().tweens().Move(&gameObject(), {x, y, 0}, seconds).SetDelay(kMoveStartDelay).OnComplete([self] {
        if (Boss* b = self.Get()) b->OnArrived();
    });
}

void Boss::OnArrived() {
    if (!Alive() || !gameObject().activeInHierarchy()) return;
    Shoot();
    const BossTraits& t = Traits();
    // The pause runs alongside the hop, not after it: 3 to 4 seconds against a hop of 1.8.
    ScheduleMove(engine::Random::Range(t.pauseMin, t.pauseMax));
}

void Boss::Shoot() {
    if (!Alive()) return;
    // Nine legs of 0.2 seconds alternate between y0 and y0 + 0.3, and each leg's end lays an egg.
    // The count is odd, so the hop ends at the top.
    const float y0 = transform().localPosition().y;
    engine::Handle<Boss> self = HandleAs<Boss>();
    gameObject()
        .world()
        .tweens()
        .LocalMoveY(&gameObject(), y0 + kHopHeight, kHopLegSeconds)
        .SetLoops(kHopLegs, engine::LoopType::Yoyo)
        .OnStepComplete([self] {
            if (Boss* b = self.Get()) b->LayEgg();
        });
}

void Boss::LayEgg() {
    if (!Alive() || !gameObject().activeInHierarchy()) return;
    GameManager& gm = GameManager::Instance();
    // No eggs are laid while the loading screen is up, though the hop itself goes on.
    if (LoadingManager* loading = gm.loadManager.Get(); loading && loading->gameObject().activeInHierarchy()) return;
    EnemyManager* manager = EnemyManager::Instance();
    if (!manager) return;
    // Each axis is drawn separately, so eggs land in a square reaching 0.5 to either side of the
    // boss.
    const float u = engine::Random::Range(-kEggSpread, kEggSpread);
    const float v = engine::Random::Range(-kEggSpread, kEggSpread);
    manager->SpawnEgg(transform().position() + engine::Vec3{u, v, 0});
}

void Boss::OnHealthChanged(float r) {
    // One band per hit, each only while the counter expects it: a hit that
    // jumps past a band loses it and every later one.
    if ((r > 0.3f && r <= 0.6f && id == -1) || (r > 0.1f && r <= 0.3f && id == 0) || (r <= 0.1f && id == 1))
        DropWeaponBonus();
}

void Boss::DropWeaponBonus() {
    if (EnemyManager* manager = EnemyManager::Instance())
        if (Item* item = manager->SpawnDrop({ItemType::BonusBullet}))
            item->Init(transform().position(), BulletKind(engine::Random::Range(0, 5)));
    // Advances even when no item could be spawned, so a band is used up either way.
    ++id;
}

}  // namespace game
