// Enemies walking waypoint paths: the per-frame walk must not allocate, and
// starting a walk looks at every control segment but only 21 line points, so
// it stays cheap on long paths.
#include <benchmark/benchmark.h>

#include <memory>

#include "alloc_counter.h"
#include "engine/log.h"
#include "engine/world.h"
#include "player/path_data.h"
#include "player/path_follower.h"
#include "player/path_follower_extensions.h"
#include "player/waypoint_manager.h"

namespace {

// Builds a zigzag: x alternates between -3 and 3 while y falls from 6 towards -6 without reaching
// it. With 8 points each step drops 1.5, so the last point is (3, -4.5).
std::shared_ptr<const game::PathData> Wave(int controlPoints) {
    auto p = std::make_shared<game::PathData>();
    p->name = p->pathName = "Wave";
    p->lineType = game::LineType::CatmullRomCurve;
    for (int i = 0; i < controlPoints; ++i)
        p->points.push_back({float(i % 2 ? 3 : -3), 6.0f - 12.0f * float(i) / float(controlPoints), 0});
    // Baking follows the line type and points being set, and comes before the path is handed out
    // as const.
    p->BakeLinePoints();
    return p;
}

void BM_PathWalkFrame(benchmark::State& state) {
    const int n = int(state.range(0));
    engine::World world;
    engine::LogCapture quiet;
    // Registered before the loop below, because the walkers ask for the path by its name.
    world.CreateObject("Waypoints")->AddComponent<game::WaypointManager>()->AddPath(Wave(8));
    for (int i = 0; i < n; ++i) {
        engine::GameObject* enemy = world.CreateObject("Enemy");
        // The wave's first control point.
        enemy->transform().SetPosition({-3, 6, 0});
        // The fourth argument cycles through 4, 5, 6, 7 and 8 so the walkers differ, and Loop
        // keeps them walking however many frames the benchmark asks for.
        auto f = game::PathFollowerExtensions::FollowPath(*enemy, "Wave", 4.0f + float(i % 5), game::FollowType::Loop,
                                                          game::FollowDirection::Forward);
        // Even-numbered enemies pass true and odd ones false, so both settings run in the same
        // world.
        game::PathFollowerExtensions::WithSmoothLookForward(f, i % 2 == 0, 10);
    }
    const float dt = 1.0f / 60.0f;
    for (int i = 0; i < 60; ++i) world.Frame(dt);
    const uint64_t before = bench::AllocationCount();
    for (auto _ : state) world.Frame(dt);
    const uint64_t allocs = bench::AllocationCount() - before;
    // An item is one enemy for one frame, which makes the rates for 64 and 1024 enemies
    // comparable.
    state.SetItemsProcessed(int64_t(state.iterations()) * n);
    state.counters["allocs_per_iter"] = double(allocs) / double(state.iterations());
    if (allocs != 0) state.SkipWithError("walking allocates");
}
BENCHMARK(BM_PathWalkFrame)->Arg(64)->Arg(1024);

// Starting a walk by name, on paths of growing length.
void BM_FollowPathStart(benchmark::State& state) {
    engine::World world;
    engine::LogCapture quiet;
    world.CreateObject("Waypoints")->AddComponent<game::WaypointManager>()->AddPath(Wave(int(state.range(0))));
    engine::GameObject* enemy = world.CreateObject("Enemy");
    enemy->transform().SetPosition({0.5f, 0, 0});
    for (auto _ : state) {
        // The same enemy starts over each turn, so creating objects is not part of the timing.
        auto f = game::PathFollowerExtensions::FollowPath(*enemy, "Wave", 5, game::FollowType::Once,
                                                          game::FollowDirection::Forward);
        benchmark::DoNotOptimize(f.Get()->currentIndex());
    }
}
BENCHMARK(BM_FollowPathStart)->Arg(4)->Arg(64)->Arg(1024);

}  // namespace
