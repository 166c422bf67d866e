// Contacts of many bullet triggers against a few targets: the cost per bullet
// must not grow with the number of bullets; nor the cost per enemy with the
// size of a pile of them.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "alloc_counter.h"
#include "engine/physics2d.h"
#include "engine/random.h"
#include "engine/world.h"

namespace {

constexpr int kBulletLayer = 8;
constexpr int kTargetLayer = 9;
constexpr int kEnemyLayer = 10;
constexpr float kHalfWidth = 12.0f;
constexpr float kHalfHeight = 20.0f;

engine::GameObject* MakeCircle(engine::World& w, engine::Vec2 pos, float radius, int layer, bool trigger) {
    engine::GameObject* o = w.CreateObject("c");
    o->SetLayer(layer);
    o->transform().SetPosition(engine::Vec3(pos));
    auto* c = o->AddComponent<engine::CircleCollider2D>();
    c->SetRadius(radius);
    c->SetIsTrigger(trigger);
    return o;
}

float Wrap(float v, float half) {
    if (v > half) return v - 2 * half;
    if (v < -half) return v + 2 * half;
    return v;
}

void BM_Contacts(benchmark::State& state) {
    const int n = int(state.range(0));
    engine::World world;
    engine::Physics2D& physics = world.physics();
    physics.SetLayerCollision(kBulletLayer, kBulletLayer, false);
    engine::Random::Seed(7);

    MakeCircle(world, {0, -15}, 0.6f, kTargetLayer, false);
    for (int i = 0; i < 20; ++i)
        MakeCircle(world, {engine::Random::Range(-10.0f, 10.0f), engine::Random::Range(0.0f, 18.0f)}, 0.5f,
                   kEnemyLayer, false);

    // A bullet batch keeps its own dense state and writes positions straight
    // into the transform store by slot.
    struct Bullet {
        uint32_t slot;
        engine::Vec2 velocity;
    };
    std::vector<Bullet> bullets;
    bullets.reserve(size_t(n));
    for (int i = 0; i < n; ++i) {
        engine::Vec2 p{engine::Random::Range(-kHalfWidth, kHalfWidth), engine::Random::Range(-kHalfHeight, kHalfHeight)};
        float a = engine::Random::Range(0.0f, 2 * engine::kPi);
        engine::GameObject* o = MakeCircle(world, p, 0.08f, kBulletLayer, true);
        bullets.push_back({o->transform().slot(), {6 * std::cos(a), 6 * std::sin(a)}});
    }

    const float dt = 1.0f / 60.0f;
    engine::TransformStore& store = world.transforms();
    auto frame = [&] {
        for (const Bullet& b : bullets) {
            engine::Vec3& p = store.at(b.slot).localPosition;
            p = {Wrap(p.x + b.velocity.x * dt, kHalfWidth), Wrap(p.y + b.velocity.y * dt, kHalfHeight), 0};
        }
        physics.Step(world, dt);
    };
    // Warm up: every scratch vector reaches its working size.
    for (int i = 0; i < 30; ++i) frame();

    uint64_t allocationsBefore = bench::AllocationCount();
    for (auto _ : state) frame();
    uint64_t allocations = bench::AllocationCount() - allocationsBefore;

    state.SetItemsProcessed(int64_t(state.iterations()) * n);
    state.counters["ns_per_circle"] = benchmark::Counter(double(n) * 1e-9, benchmark::Counter::kIsIterationInvariantRate |
                                                                               benchmark::Counter::kInvert);
    state.counters["allocs_per_step"] = double(allocations) / double(state.iterations());
}

// Hears every contact of its object, as the ship and its bullets do.
struct Listener : engine::Component {
    static constexpr const char* kTypeName = "BenchListener";
    static inline uint64_t heard = 0;
    void OnTriggerEnter2D(engine::Collider2D&) override { ++heard; }
};

// A wave piled up on one spot: N enemy bodies (triggers nobody on their own
// object listens to) in one grid cell, the ship sitting in the pile and a
// stream of its bullets flying through it. The pile's own pairs are never
// looked for, so the cost per collider must not grow with N.
void BM_ContactsStacked(benchmark::State& state) {
    const int n = int(state.range(0));
    engine::World world;
    engine::Random::Seed(11);
    for (int i = 0; i < n; ++i)
        MakeCircle(world, {engine::Random::Range(-0.05f, 0.05f), engine::Random::Range(-0.05f, 0.05f)}, 0.3f, 0, true);
    MakeCircle(world, {0, -0.2f}, 0.35f, 0, true)->AddComponent<Listener>();
    constexpr int kBullets = 24;
    std::vector<engine::GameObject*> bullets;
    for (int i = 0; i < kBullets; ++i) {
        engine::GameObject* b = MakeCircle(world, {0.1f * float(i % 5) - 0.2f, -6.0f + 0.5f * float(i)}, 0.08f, 0, true);
        b->GetComponent<engine::Collider2D>()->SetContinuous(true);
        b->AddComponent<Listener>();
        bullets.push_back(b);
    }
    const float dt = 1.0f / 60.0f;
    engine::TransformStore& store = world.transforms();
    auto frame = [&] {
        for (engine::GameObject* b : bullets) {
            engine::Vec3& p = store.at(b->transform().slot()).localPosition;
            p.y += 30.0f * dt;
            if (p.y > 6.0f) p.y -= 12.0f;
        }
        world.physics().Step(world, dt);
    };
    for (int i = 0; i < 30; ++i) frame();

    uint64_t allocationsBefore = bench::AllocationCount();
    for (auto _ : state) frame();
    uint64_t allocations = bench::AllocationCount() - allocationsBefore;

    state.SetItemsProcessed(int64_t(state.iterations()) * n);
    state.counters["ns_per_collider"] = benchmark::Counter(
        double(n) * 1e-9, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_step"] = double(allocations) / double(state.iterations());
}

}  // namespace

BENCHMARK(BM_ContactsStacked)->Arg(1000)->Arg(2000)->Arg(5000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Contacts)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
