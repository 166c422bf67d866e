// Routine phase cost: N routines each waiting one frame, resumed once per
// world frame. Steady waiting must not touch the heap.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "alloc_counter.h"
#include "engine/routine.h"
#include "engine/world.h"

namespace {

struct BenchRoutineHost : engine::Component {
    static constexpr const char* kTypeName = "BenchRoutineHost";
};

engine::Routine EveryFrame(uint64_t* steps) {
    for (;;) {
        ++*steps;
        co_await engine::NextFrame();
    }
}

void BM_RoutineResume(benchmark::State& state) {
    const int64_t n = state.range(0);
    engine::World world;
    // Several routines per host, as enemies and patterns run them in play.
    constexpr int64_t kPerHost = 10;
    uint64_t steps = 0;
    BenchRoutineHost* host = nullptr;
    for (int64_t i = 0; i < n; ++i) {
        if (i % kPerHost == 0) host = world.CreateObject("host")->AddComponent<BenchRoutineHost>();
        host->StartRoutine(EveryFrame(&steps));
    }
    const float dt = 1.0f / 60.0f;
    for (int i = 0; i < 3; ++i) world.Frame(dt);  // warm-up: every vector at its working size

    const uint64_t allocsBefore = bench::AllocationCount();
    for (auto _ : state) {
        world.Frame(dt);
        benchmark::DoNotOptimize(steps);
    }
    const uint64_t allocs = bench::AllocationCount() - allocsBefore;
    state.SetItemsProcessed(int64_t(state.iterations()) * n);
    state.counters["allocs_per_iter"] = double(allocs) / double(state.iterations());
}
BENCHMARK(BM_RoutineResume)->Arg(1000)->Arg(10000)->Arg(100000);

}  // namespace
