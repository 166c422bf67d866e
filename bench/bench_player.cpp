// The ship firing twelve-bullet volleys ten times a second: once the volley
// builder's pool holds enough spares, a frame (timer, volley, bullet flight,
// contacts) must not allocate.
#include <benchmark/benchmark.h>

#include "alloc_counter.h"
#include "engine/collider2d.h"
#include "engine/log.h"
#include "engine/world.h"
#include "player/bullet.h"
#include "player/bullet_manager.h"
#include "player/player_controller.h"
#include "shell/game_manager.h"
#include "shell/game_play_manager.h"

namespace {

void BM_ShipFiringFrame(benchmark::State& state) {
    engine::World world;
    engine::LogCapture quiet;
    game::GameManager& gm = game::GameManager::Instance();
    gm.MakeBare();
    auto* gpm = world.CreateObject("GamePlayManager")->AddComponent<game::GamePlayManager>();
    gm.gamePlayManager = gpm->HandleAs<game::GamePlayManager>();

    engine::GameObject* templ = world.CreateTemplateObject("PlayerBullet");
    auto* bulletTemplate = templ->AddComponent<game::Bullet>();
    templ->AddComponent<engine::CircleCollider2D>()->SetIsTrigger(true);

    engine::GameObject* manager = world.CreateObject("BulletManager");
    manager->AddComponent<game::BulletManager>()->prbBullet = {bulletTemplate->HandleAs<game::Bullet>()};

    engine::GameObject* shipObject = world.CreateObject("Player");
    shipObject->SetTag("Player");
    shipObject->transform().SetPosition({0, -4, 0});
    engine::GameObject* gun = world.CreateObject("Gun", shipObject);
    // Local to the ship at y = -4, so the muzzle starts at y = -3.5 in the world.
    gun->transform().SetLocalPosition({0, 0.5f, 0});
    auto* ship = shipObject->AddComponent<game::PlayerController>();
    ship->arrGun1 = {gun->handle()};
    gm.playerController = ship->HandleAs<game::PlayerController>();

    const float dt = 1.0f / 60.0f;
    world.Frame(dt);
    game::GamePlayManager::state = game::PlayState::PLAY;
    game::PlayerController::isDie = false;
    gpm->typeBullet = game::BulletKind::Bullet1;
    gpm->bullet = int32_t(state.range(0));
    // The two arguments cover both settings: 5 leaves isMaxBullet false, 12 turns it on.
    ship->isMaxBullet = state.range(0) >= 12;
    ship->RefreshWeapon();
    // 300 frames of 1/60 s are five simulated seconds, about fifty volleys at ten a second, which
    // gives the pool time to fill before counting starts.
    for (int i = 0; i < 300; ++i) world.Frame(dt);

    // Read after the warm-up, so that setup and pool growth up to here stay out of the result.
    const uint64_t before = bench::AllocationCount();
    for (auto _ : state) world.Frame(dt);
    const uint64_t allocs = bench::AllocationCount() - before;
    state.counters["allocs_per_iter"] = double(allocs) / double(state.iterations());
    state.counters["pool"] = double(manager->childCount());
    // Tests the total, not the average: one allocation in 100000 frames would show as only 0.00001
    // per iteration, yet it still fails the run.
    if (allocs != 0) state.SkipWithError("firing allocates");
    // The play state is static and outlives this world, so it is put back for whatever benchmark
    // runs next in the process.
    game::GamePlayManager::state = game::PlayState::LOADING;
}
BENCHMARK(BM_ShipFiringFrame)->Arg(5)->Arg(12);

}  // namespace
