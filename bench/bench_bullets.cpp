// Pattern bullets in flight: pooled, accelerating and turning, released
// beyond radius 10 or by auto release and fired again, with their contacts
// against the player's collider. BM_Bullets runs the game's own path (shots,
// pool, bullet batch, the world's frame with its contact step);
// BM_BulletsLimit is the floor to compare with: the same motion and the same
// overlap test as the tightest plain loop over a structure of arrays.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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
    // The copies found beyond the radius go back after the test, in the
    // order they were found: a release moves no other copy, so these are the
    // releases a test that released as it went would make. The test is the
    // benchmark's own stand-in for the game's edge of play, four copies at a
    // time: one by one, it cost as many instructions as a pass of the game.
    std::vector<uint32_t> beyond;
    beyond.reserve(size_t(n));
    auto frame = [&] {
        world.Frame(kDt);
        const engine::TransformData* data = &store.at(0);
        const uint32_t* slot = slots.data();
        const size_t count = slots.size();
        constexpr float kLimit = kReleaseRadius * kReleaseRadius;
        beyond.clear();
        size_t i = 0;
#if defined(__SSE2__)
        auto xy = [&](size_t k) {
            return _mm_castpd_ps(_mm_load_sd(reinterpret_cast<const double*>(&data[slot[k]].localPosition.x)));
        };
        const __m128 limit = _mm_set1_ps(kLimit);
        for (; i + 4 <= count; i += 4) {
            const __m128 p01 = _mm_movelh_ps(xy(i), xy(i + 1)), p23 = _mm_movelh_ps(xy(i + 2), xy(i + 3));
            const __m128 x = _mm_shuffle_ps(p01, p23, _MM_SHUFFLE(2, 0, 2, 0));
            const __m128 y = _mm_shuffle_ps(p01, p23, _MM_SHUFFLE(3, 1, 3, 1));
            const int far = _mm_movemask_ps(_mm_cmpgt_ps(_mm_add_ps(_mm_mul_ps(x, x), _mm_mul_ps(y, y)), limit));
            if (far != 0)
                for (size_t k = 0; k < 4; ++k)
                    if ((far >> k) & 1) beyond.push_back(uint32_t(i + k));
        }
#endif
        for (; i < count; ++i) {
            const engine::Vec3& p = data[slot[i]].localPosition;
            if (p.x * p.x + p.y * p.y > kLimit) beyond.push_back(uint32_t(i));
        }
        for (const uint32_t k : beyond)
            if (engine::GameObject* o = copies[k].Get()) pool.ReleaseGameObject(o, false);
        refill();
    };
    // What it costs to bring the pool from nothing to n bullets in flight:
    // the copies, their components and every array the batch and the
    // contact pass keep for them.
    const uint64_t bytesBefore = bench::AllocatedBytes();
    refill();
    world.Frame(kDt);  // the contact pass meets them
    const uint64_t bytesToFill = bench::AllocatedBytes() - bytesBefore;
    for (int i = 0; i < 600; ++i) frame();

    uint64_t allocationsBefore = bench::AllocationCount();
    for (auto _ : state) frame();
    uint64_t allocations = bench::AllocationCount() - allocationsBefore;

    state.SetItemsProcessed(int64_t(state.iterations()) * n);
    state.counters["allocs_per_iter"] = double(allocations) / double(state.iterations());
    state.counters["in_flight"] = double(system.flyingCount());
    state.counters["bytes_per_bullet"] = double(bytesToFill) / double(n);
}

// The floor: the same work as the tightest plain loop over a structure of
// arrays. Turn and speed up, heading to direction by a branch-free
// polynomial, move, age, one circle test against the player (entered this
// frame or not), and a flag for the bullets to fire again; the respawns are
// gathered and done after the pass so that the pass itself vectorises.
inline void FloorSinCosDegrees(float degrees, float& s, float& c) {
    // Quarter turns taken off exactly in degrees, the rest on [-45, 45].
    constexpr float kMagic = 12582912.0f;  // 1.5 * 2^23: adding it rounds to an integer
    float k = (degrees * (1.0f / 90.0f) + kMagic) - kMagic;
    int quarter = int(k);
    float x = (degrees - k * 90.0f) * engine::kDeg2Rad;
    float x2 = x * x;
    float sp = x * (1.0f + x2 * (-1.0f / 6 + x2 * (1.0f / 120 + x2 * (-1.0f / 5040 + x2 * (1.0f / 362880)))));
    float cp = 1.0f + x2 * (-0.5f + x2 * (1.0f / 24 + x2 * (-1.0f / 720 + x2 * (1.0f / 40320))));
    bool swap = quarter & 1;
    float ss = swap ? cp : sp, cc = swap ? sp : cp;
    s = (quarter & 2) ? -ss : ss;
    c = ((quarter + 1) & 2) ? -cc : cc;
}

// One frame of the floor over every bullet. A function of its own with
// unaliased arrays, so the compiler sees a loop it can vectorise.
int32_t FloorPass(size_t n, float* __restrict px, float* __restrict py, float* __restrict pa,
                  float* __restrict pv, const float* __restrict pt, float* __restrict pg,
                  const float* __restrict pl, int32_t* __restrict pc, int32_t* __restrict pd) {
    const float reach2 = (kPlayerRadius + kBulletRadius) * (kPlayerRadius + kBulletRadius);
    const float release2 = kReleaseRadius * kReleaseRadius;
    const float playerX = kPlayer.x, playerY = kPlayer.y;
    int32_t entered = 0;
    for (size_t i = 0; i < n; ++i) {
        float a = pa[i] + pt[i];
        pa[i] = a;
        float s, c;
        FloorSinCosDegrees(a, s, c);
        float v = pv[i] + kAcceleration * kDt;
        pv[i] = v;
        float step = v * kDt;
        float nx = px[i] - s * step, ny = py[i] + c * step;
        px[i] = nx;
        py[i] = ny;
        float g = pg[i] + kDt;
        pg[i] = g;
        float ox = nx - playerX, oy = ny - playerY;
        int32_t now = ox * ox + oy * oy <= reach2;
        entered += now & (pc[i] ^ 1);
        pc[i] = now;
        pd[i] = (nx * nx + ny * ny > release2) | (g >= pl[i]);
    }
    return entered;
}

void BM_BulletsLimit(benchmark::State& state) {
    const size_t n = size_t(state.range(0));
    std::vector<float> x(n), y(n), angle(n), speed(n), turn(n), age(n), life(n);
    std::vector<int32_t> touching(n), dead(n);
    std::vector<uint32_t> respawn;
    respawn.reserve(n);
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
        turn[i] = TurnOf(s) * kDt;
        life[i] = AutoReleaseOf(s);
        age[i] = 0;
        touching[i] = 0;
    };
    for (size_t i = 0; i < n; ++i) fire(i);
    int64_t contacts = 0;
    auto frame = [&] {
        contacts += FloorPass(n, x.data(), y.data(), angle.data(), speed.data(), turn.data(), age.data(),
                              life.data(), touching.data(), dead.data());
        // Four flags at a time: most bullets live on, so whole groups are skipped.
        respawn.clear();
        const int32_t* flags = dead.data();
        size_t i = 0;
        for (; i + 4 <= n; i += 4)
            if ((flags[i] | flags[i + 1] | flags[i + 2] | flags[i + 3]) != 0)
                for (size_t j = i; j < i + 4; ++j)
                    if (flags[j]) respawn.push_back(uint32_t(j));
        for (; i < n; ++i)
            if (flags[i]) respawn.push_back(uint32_t(i));
        for (uint32_t k : respawn) fire(k);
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
