#include <benchmark/benchmark.h>

#include <filesystem>

#include "alloc_counter.h"
#include "engine/camera.h"
#include "engine/draw_list.h"
#include "engine/renderer.h"
#include "engine/sprite_library.h"
#include "engine/sprite_renderer.h"
#include "engine/world.h"

namespace {

std::filesystem::path AssetsDir() {
#ifdef ZARNOTH_ASSETS_DIR
    return ZARNOTH_ASSETS_DIR;
#else
    // The bench target is not told where the assets are; they sit beside bench/.
    return std::filesystem::path(__FILE__).parent_path().parent_path() / "assets";
#endif
}

// N renderers of a few sprites spread over the view (a heavy bullet
// screen), one Renderer::Build into the headless draw list per iteration.
void BM_DrawSprites(benchmark::State& state) {
    engine::World world;
    engine::SpriteLibrary library;
    if (library.LoadFolder(AssetsDir()) == 0) {
        state.SkipWithError("no sprites found");
        return;
    }
    engine::SpriteLibraryScope scope(&library);
    engine::GameObject* cam = world.CreateObject("camera");
    cam->SetTag(engine::Camera::kMainCameraTag);
    cam->AddComponent<engine::Camera>();

    const char* sprites[] = {"bullet_round", "bullet_long", "enemy", "coin"};
    auto n = int(state.range(0));
    for (int i = 0; i < n; ++i) {
        engine::GameObject* o = world.CreateObject("b");
        // A deterministic scatter over the 5.625 x 10 view, some rotated.
        float x = float((i * 7919) % 5600) / 1000.0f - 2.8f;
        float y = float((i * 104729) % 9900) / 1000.0f - 4.95f;
        o->transform().SetPosition({x, y, 0});
        o->transform().SetEulerAngles({0, 0, float(i % 360)});
        auto* r = o->AddComponent<engine::SpriteRenderer>();
        r->SetSprite(sprites[i % 4]);
        r->SetSortingOrder(i % 4 == 2 ? 1 : 0);
    }

    engine::Renderer renderer;
    engine::DrawList list;
    for (int i = 0; i < 3; ++i) renderer.Build(world, list);  // warm-up: every vector at its size
    uint64_t before = bench::AllocationCount();
    for (auto _ : state) {
        renderer.Build(world, list);
        benchmark::DoNotOptimize(list.vertices().data());
    }
    uint64_t allocs = bench::AllocationCount() - before;
    state.counters["batches"] = double(list.batchCount());
    state.counters["allocs_per_iter"] = double(allocs) / double(state.iterations());
    state.counters["vertices"] = double(list.vertices().size());
    state.SetItemsProcessed(int64_t(state.iterations()) * n);
    if (allocs != 0) state.SkipWithError("building the draw list allocated after warm-up");
}
BENCHMARK(BM_DrawSprites)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
