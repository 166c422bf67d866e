/*
 * Times one take and release on an instance pool and reports an error if the loop allocates. Each
 * turn returns its object before the next take, so the timed loop holds one object at a time, well
 * within the eight prewarmed spares.
 */
#include <benchmark/benchmark.h>

#include "alloc_counter.h"
#include "engine/instance_pool.h"
#include "engine/world.h"

namespace {

// A bullet-like component: enable and disable hooks that touch state.
struct PooledMover : engine::Component {
    static constexpr const char* kTypeName = "PooledMover";
    int enables = 0;
    void OnEnable() override { ++enables; }
    void OnDisable() override {}
};

void BM_PoolCycle(benchmark::State& state) {
    engine::World world;
    engine::GameObject* source = world.CreateTemplateObject("Bullet");
    source->AddComponent<PooledMover>();
    engine::InstancePool pool(source->handle());
    pool.Prewarm(8);
    // Warm-up: every vector the take/release path touches reaches its size.
    for (int i = 0; i < 64; ++i) pool.Release(pool.Take({0, 0, 0}));
    uint64_t before = bench::AllocationCount();
    float x = 0;
    for (auto _ : state) {
        engine::GameObject* b = pool.Take({x, 1, 0});
        // Makes the pointer count as used, so the compiler can't drop work whose result nobody
        // reads.
        benchmark::DoNotOptimize(b);
        pool.Release(b);
        x += 0.001f;
    }
    uint64_t allocs = bench::AllocationCount() - before;
    state.counters["allocs"] = double(allocs);
    if (allocs != 0) state.SkipWithError("take/release allocated after warm-up");
}
BENCHMARK(BM_PoolCycle);

}  // namespace
