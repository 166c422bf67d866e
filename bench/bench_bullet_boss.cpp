// Hostile pattern bullets as the game flies them: pooled QevBullets carrying
// BulletBoss on the enemy-bullet layer, moved by the pattern batch and taken
// back by the hostile-bullet sweep once beyond range, with their contacts
// against the ship. Compare with BM_Bullets, which does the range release by
// hand; the difference is the cost of the sweep and of BulletBoss's hooks.
#include <benchmark/benchmark.h>

#include <vector>

#include "alloc_counter.h"
#include "bullets/qev_bullet.h"
#include "bullets/qev_bullet_system.h"
#include "bullets/qev_object_pool.h"
#include "bullets/qev_timer.h"
#include "bullets/shots/qev_linear_shot.h"
#include "enemies/bullet_boss.h"
#include "enemies/bullet_boss_system.h"
#include "engine/collider2d.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/world.h"

namespace {

// The fixed step drives the warm-up and the timed loop alike, so a run's simulated time depends on
// its frame count and not on how fast the machine is.
constexpr float kDt = 1.0f / 60.0f;
constexpr int kShots = 64;

void BM_BulletsHostile(benchmark::State& state) {
    const int n = int(state.range(0));
    engine::World world;
    engine::LogCapture quiet;
    // A fixed seed repeats the same sequence of firing angles on every run, which keeps the bullet
    // counts and contacts comparable between runs.
    engine::Random::Seed(5);
    game::QevTimer::Instance();

    engine::GameObject* ship = world.CreateObject("Player");
    ship->SetTag("Player");
    ship->SetLayer(9);
    ship->transform().SetPosition({0, -3, 0});
    ship->AddComponent<engine::CircleCollider2D>()->SetRadius(0.5f);

    engine::GameObject* bullet = world.CreateTemplateObject("EnemyBullet");
    bullet->SetLayer(game::BulletBoss::kLayer);
    bullet->AddComponent<game::QevBullet>();
    auto* collider = bullet->AddComponent<engine::CircleCollider2D>();
    collider->SetRadius(0.08f);
    collider->SetIsTrigger(true);
    bullet->AddComponent<game::BulletBoss>();

    std::vector<game::QevLinearShot*> shots;
    for (int i = 0; i < kShots; ++i) {
        engine::GameObject* o = world.CreateObject("Shot");
        // Spreads the emitters evenly from x = -4 (i = 0) to 3.875 (i = 63), all 7 units above the
        // ship.
        o->transform().SetPosition({-4.0f + 8.0f * float(i) / float(kShots), 4.0f, 0});
        auto* s = o->AddComponent<game::QevLinearShot>();
        s->BulletPrefab = bullet->handle();
        s->BulletSpeed = 1.0f + 0.05f * float(i % 40);
        s->AccelerationSpeed = 0.4f;
        // Odd shots turn one way and even ones the other, at 10 to 40: shot 3 gets +(10 + 3 * 5) =
        // 25, shot 4 gets -30.
        s->AccelerationTurn = (i % 2 ? 1.0f : -1.0f) * (10.0f + float(i % 7) * 5.0f);
        s->BetweenDelay = 0;
        shots.push_back(s);
    }
    world.Frame(kDt);

    game::QevBulletSystem& system = game::QevBulletSystem::Instance();
    int nextShot = 0;
    // Tops the flight back up to n. The shortfall is read once and then reduced by what was asked
    // for, so the loop ends whatever Shot() launches. With 40 missing, three successive shots fire
    // 16, 16 and 8; nextShot carries on from there at the next call.
    auto refill = [&] {
        int missing = n - int(system.flyingCount());
        while (missing > 0) {
            game::QevLinearShot* s = shots[size_t(nextShot)];
            nextShot = (nextShot + 1) % kShots;
            int count = missing < 16 ? missing : 16;
            s->BulletNum = count;
            s->Angle = engine::Random::Range(100.0f, 260.0f);
            s->Shot();
            missing -= count;
        }
    };
    auto frame = [&] {
        // The frame runs first, so refill counts the bullets that are left after its releases.
        world.Frame(kDt);
        refill();
    };
    refill();
    // Ten simulated seconds of warm-up keep the initial growth out of the allocation count.
    for (int i = 0; i < 600; ++i) frame();

    uint64_t allocationsBefore = bench::AllocationCount();
    for (auto _ : state) frame();
    // Taken before the counters below are filled in, since adding those entries may itself
    // allocate.
    uint64_t allocations = bench::AllocationCount() - allocationsBefore;

    state.SetItemsProcessed(int64_t(state.iterations()) * n);
    state.counters["allocs_per_iter"] = double(allocations) / double(state.iterations());
    state.counters["in_flight"] = double(system.flyingCount());
    state.counters["hostile"] = double(game::BulletBossSystem::Instance().count());
}

}  // namespace

BENCHMARK(BM_BulletsHostile)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMicrosecond);
