#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <vector>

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

// A world with a main camera and the shipped sprites loaded and in use.
struct SpriteWorld {
    engine::World world;
    engine::SpriteLibrary library;
    engine::SpriteLibraryScope scope{&library};
    bool loaded = library.LoadFolder(AssetsDir()) != 0;
    SpriteWorld() {
        engine::GameObject* cam = world.CreateObject("camera");
        cam->SetTag(engine::Camera::kMainCameraTag);
        cam->AddComponent<engine::Camera>();
    }
};

// Builds the world's draw list every iteration, after a warm-up that brings
// every vector to its size: no build after it may allocate.
void MeasureBuild(benchmark::State& state, engine::World& world, int n) {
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

// N renderers of a few sprites spread over the view (a heavy bullet
// screen), one Renderer::Build into the headless draw list per iteration.
void BM_DrawSprites(benchmark::State& state) {
    SpriteWorld scene;
    if (!scene.loaded) {
        state.SkipWithError("no sprites found");
        return;
    }
    engine::World& world = scene.world;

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

    MeasureBuild(state, world, n);
}
BENCHMARK(BM_DrawSprites)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// What a boss fight draws: N bullets of one sprite pooled under one plain
// holder (a child's world pose is its holder's position plus its own, its
// rotation normalised), spread wider than the view so that about half of
// them have flown off it and are culled, as in the game's thick of a fight.
void BM_DrawPooledSprites(benchmark::State& state) {
    SpriteWorld scene;
    if (!scene.loaded) {
        state.SkipWithError("no sprites found");
        return;
    }
    engine::World& world = scene.world;

    engine::GameObject* holder = world.CreateObject("pool");
    auto n = int(state.range(0));
    for (int i = 0; i < n; ++i) {
        engine::GameObject* o = world.CreateObject("bullet", holder);
        // A deterministic scatter over 9 x 14 units about the 5.625 x 10 view.
        float x = float((i * 7919) % 9000) / 1000.0f - 4.5f;
        float y = float((i * 104729) % 14000) / 1000.0f - 7.0f;
        o->transform().SetPosition({x, y, 0});
        o->transform().SetEulerAngles({0, 0, float((i * 37) % 360)});
        auto* r = o->AddComponent<engine::SpriteRenderer>();
        r->SetSprite("bullet_round");
        r->SetSortingOrder(20);
    }

    MeasureBuild(state, world, n);
}
BENCHMARK(BM_DrawPooledSprites)->Arg(3600)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The floor for BM_DrawSprites: the same scatter of sprites as plain arrays
// (position, the rotation's z and w, which sprite), one textured quad each
// written straight into vertex and index arrays, with the same off-view cull.
void BM_DrawLimit(benchmark::State& state) {
    struct QuadVertex {
        float x, y, u, v;
        uint32_t color;
    };
    struct SpriteBox {
        float halfWidth, halfHeight;  // pixels
        float u0, v0, u1, v1;         // where it sits in the atlas
    };
    const SpriteBox boxes[4] = {{6, 6, 0, 0, 0.1f, 0.1f},
                                {4, 10, 0.1f, 0, 0.2f, 0.25f},
                                {24, 24, 0.2f, 0, 0.5f, 0.3f},
                                {8, 8, 0.5f, 0, 0.6f, 0.1f}};
    const auto n = size_t(state.range(0));
    std::vector<float> x(n), y(n), qz(n), qw(n);
    std::vector<uint8_t> box(n);
    for (size_t i = 0; i < n; ++i) {
        x[i] = float((i * 7919) % 5600) / 1000.0f - 2.8f;
        y[i] = float((i * 104729) % 9900) / 1000.0f - 4.95f;
        float half = float(i % 360) * engine::kDeg2Rad * 0.5f;
        qz[i] = std::sin(half);
        qw[i] = std::cos(half);
        box[i] = uint8_t(i % 4);
    }
    std::vector<QuadVertex> vertices(n * 4);
    std::vector<uint32_t> indices(n * 6);
    const float scale = 1920.0f / 10.0f, offsetX = 540.0f, offsetY = 960.0f;
    const float minX = -2.8125f, maxX = 2.8125f, minY = -5.0f, maxY = 5.0f;
    size_t quads = 0;
    for (auto _ : state) {
        quads = 0;
        QuadVertex* out = vertices.data();
        uint32_t* idx = indices.data();
        for (size_t i = 0; i < n; ++i) {
            const SpriteBox& b = boxes[box[i]];
            float c = 1.0f - 2.0f * qz[i] * qz[i], s = 2.0f * qz[i] * qw[i];
            float reach = (b.halfWidth + b.halfHeight) / scale;
            if (x[i] + reach < minX || x[i] - reach > maxX || y[i] + reach < minY || y[i] - reach > maxY) continue;
            float cx = x[i] * scale + offsetX, cy = y[i] * scale + offsetY;
            float ax = c * b.halfWidth, ay = s * b.halfWidth;    // the sprite's x axis, half of it
            float bx = -s * b.halfHeight, by = c * b.halfHeight; // its y axis
            QuadVertex* q = out + quads * 4;
            q[0] = {cx - ax - bx, cy - ay - by, b.u0, b.v1, 0xFFFFFFFFu};
            q[1] = {cx + ax - bx, cy + ay - by, b.u1, b.v1, 0xFFFFFFFFu};
            q[2] = {cx + ax + bx, cy + ay + by, b.u1, b.v0, 0xFFFFFFFFu};
            q[3] = {cx - ax + bx, cy - ay + by, b.u0, b.v0, 0xFFFFFFFFu};
            auto first = uint32_t(quads * 4);
            uint32_t* t = idx + quads * 6;
            t[0] = first;
            t[1] = first + 1;
            t[2] = first + 2;
            t[3] = first;
            t[4] = first + 2;
            t[5] = first + 3;
            ++quads;
        }
        benchmark::DoNotOptimize(vertices.data());
        benchmark::DoNotOptimize(indices.data());
        benchmark::ClobberMemory();
    }
    state.counters["vertices"] = double(quads * 4);
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(n));
}
BENCHMARK(BM_DrawLimit)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
