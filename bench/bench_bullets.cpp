// Pattern bullets in flight: pooled, accelerating and turning, released
// beyond radius 10 or by auto release and fired again, with their contacts
// against the player's collider. BM_Bullets runs the game's own path (shots,
// pool, bullet batch, the world's frame with its contact step);
// BM_BulletsLimit is the tightest plain loop over a structure of arrays doing
// the same arithmetic and the same overlap test, the floor to compare with.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "alloc_counter.h"
#include "bullets/qev_bullet.h"
#include "bullets/qev_bullet_system.h"
#include "bullets/qev_object_pool.h"
#include "bullets/qev_timer.h"
#include "bullets/shots/qev_linear_shot.h"
#include "engine/collider2d.h"
#include "engine/log.h"
#include "engine/physics2d.h"
#include "engine/random.h"
#include "engine/world.h"

namespace {

constexpr int kBulletLayer = 8;
constexpr int kPlayerLayer = 9;
constexpr float kDt = 1.0f / 60.0f;
constexpr float kReleaseRadius = 10.0f;
constexpr int kShots = 64;
const engine::Vec2 kPlayer{0.0f, -3.0f};
constexpr float kPlayerRadius = 0.5f;
constexpr float kBulletRadius = 0.08f;

// Shot i's settings, shared by both benchmarks.
float SpeedOf(int i) { return 1.0f + 0.05f * float(i % 40); }
float AutoReleaseOf(int i) { return 2.5f + 0.06f * float(i % 50); }
float TurnOf(int i) { return (i % 2 ? 1.0f : -1.0f) * (10.0f + float(i % 7) * 5.0f); }
constexpr float kAcceleration = 0.4f;
engine::Vec3 SpawnOf(int i) { return {-4.0f + 8.0f * float(i) / float(kShots), 4.0f, 0}; }

void BM_Bullets(benchmark::State& state) {
    const int n = int(state.range(0));
    engine::World world;
    engine::LogCapture quiet;
    world.physics().SetLayerCollision(kBulletLayer, kBulletLayer, false);
    engine::Random::Seed(5);
    game::QevTimer::Instance();

    engine::GameObject* player = world.CreateObject("Player");
    player->SetTag("Player");
    player->SetLayer(kPlayerLayer);
    player->transform().SetPosition(engine::Vec3(kPlayer));
    player->AddComponent<engine::CircleCollider2D>()->SetRadius(kPlayerRadius);

    engine::GameObject* bullet = world.CreateTemplateObject("EnemyBullet");
    bullet->SetLayer(kBulletLayer);
    bullet->AddComponent<game::QevBullet>();
    auto* collider = bullet->AddComponent<engine::CircleCollider2D>();
    collider->SetRadius(kBulletRadius);
    collider->SetIsTrigger(true);

    std::vector<game::QevLinearShot*> shots;
    for (int i = 0; i < kShots; ++i) {
        engine::GameObject* o = world.CreateObject("Shot");
        o->transform().SetPosition(SpawnOf(i));
        auto* s = o->AddComponent<game::QevLinearShot>();
        s->BulletPrefab = bullet->handle();
        s->BulletSpeed = SpeedOf(i);
        s->AccelerationSpeed = kAcceleration;
        s->AccelerationTurn = TurnOf(i);
        s->BetweenDelay = 0;
        s->UseAutoRelease = true;
        s->AutoReleaseTime = AutoReleaseOf(i);
        shots.push_back(s);
    }
    world.Frame(kDt);

    game::QevObjectPool& pool = game::QevObjectPool::Instance();
    game::QevBulletSystem& system = game::QevBulletSystem::Instance();
    engine::TransformStore& store = world.transforms();
    // Every copy's slot, for the radius test (a free copy rests at its
    // pool's origin, so it never reads as beyond the radius).
    std::vector<uint32_t> slots;
    std::vector<engine::ObjectHandle> copies;
    int nextShot = 0;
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
        if (copies.size() < pool.PooledEntryCount(*bullet)) {
            copies.clear();
            slots.clear();
            for (engine::GameObject* o : pool.PooledObjects(*bullet)) {
                copies.push_back(o->handle());
                slots.push_back(o->transform().slot());
            }
        }
    };
    auto frame = [&] {
        world.Frame(kDt);
        for (size_t i = 0; i < slots.size(); ++i) {
            engine::Vec3 p = store.at(slots[i]).localPosition;
            if (p.x * p.x + p.y * p.y > kReleaseRadius * kReleaseRadius)
                if (engine::GameObject* o = copies[i].Get()) pool.ReleaseGameObject(o, false);
        }
        refill();
    };
    refill();
    for (int i = 0; i < 600; ++i) frame();

    uint64_t allocationsBefore = bench::AllocationCount();
    for (auto _ : state) frame();
    uint64_t allocations = bench::AllocationCount() - allocationsBefore;

    state.SetItemsProcessed(int64_t(state.iterations()) * n);
    state.counters["allocs_per_iter"] = double(allocations) / double(state.iterations());
    state.counters["in_flight"] = double(system.flyingCount());
}

// The same work as plain arrays: turn, accelerate, move, write the pose,
// test the player's circle, release and fire again.
void BM_BulletsLimit(benchmark::State& state) {
    const size_t n = size_t(state.range(0));
    std::vector<float> x(n), y(n), angle(n), speed(n), turn(n), age(n), life(n), qz(n), qw(n);
    std::vector<int> shotOf(n);
    std::vector<uint8_t> touching(n), entered(n);
    engine::Random::Seed(5);
    int nextShot = 0;
    auto fire = [&](size_t i) {
        int s = nextShot;
        nextShot = (nextShot + 1) % kShots;
        engine::Vec3 p = SpawnOf(s);
        x[i] = p.x;
        y[i] = p.y;
        angle[i] = engine::Random::Range(100.0f, 260.0f);
        speed[i] = SpeedOf(s);
        turn[i] = TurnOf(s);
        life[i] = AutoReleaseOf(s);
        age[i] = 0;
        touching[i] = 0;
    };
    for (size_t i = 0; i < n; ++i) fire(i);
    const float reach = kPlayerRadius + kBulletRadius;
    size_t contacts = 0;
    auto frame = [&] {
        for (size_t i = 0; i < n; ++i) {
            float a = angle[i];
            a = (a >= 0.0f && a < 360.0f) ? a : engine::WrapDegrees(a);
            a += turn[i] * kDt;
            angle[i] = a;
            float half = a * engine::kDeg2Rad * 0.5f;
            float s = std::sin(half), c = std::cos(half);
            float m = std::sqrt(s * s + c * c);
            s /= m;
            c /= m;
            qz[i] = s;
            qw[i] = c;
            float dx = -2.0f * s * c, dy = 1.0f - 2.0f * s * s;
            float dm = std::sqrt(dx * dx + dy * dy);
            dx /= dm;
            dy /= dm;
            float v = speed[i] + kAcceleration * kDt;
            speed[i] = v;
            x[i] += dx * v * kDt;
            y[i] += dy * v * kDt;
            age[i] += kDt;
            float ox = x[i] - kPlayer.x, oy = y[i] - kPlayer.y;
            uint8_t now = ox * ox + oy * oy <= reach * reach;
            entered[i] = now && !touching[i];
            contacts += entered[i];
            touching[i] = now;
            if (x[i] * x[i] + y[i] * y[i] > kReleaseRadius * kReleaseRadius || age[i] >= life[i]) fire(i);
        }
    };
    for (int i = 0; i < 600; ++i) frame();
    for (auto _ : state) {
        frame();
        benchmark::DoNotOptimize(contacts);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(n));
}

}  // namespace

BENCHMARK(BM_Bullets)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BulletsLimit)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
