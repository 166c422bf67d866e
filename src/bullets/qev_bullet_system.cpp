#include "bullets/qev_bullet_system.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <limits>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "bullets/qev_base_shot.h"
#include "bullets/qev_bullet.h"
#include "bullets/qev_object_pool.h"
#include "bullets/qev_timer.h"
#include "engine/cpu_features.h"
#include "engine/transform_store.h"

namespace game {

namespace {

using engine::Quat;
using engine::Vec3;

// The same arithmetic as the engine's quaternion and vector helpers, inline so
// the batch loop does not call out per bullet.
inline Quat NormalizedQuat(Quat q) {
    float m = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    if (m < 1e-12f) return Quat::Identity();
    return {q.x / m, q.y / m, q.z / m, q.w / m};
}

inline Vec3 Cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }

inline Vec3 Rotate(Quat q, Vec3 v) {
    Vec3 u{q.x, q.y, q.z};
    Vec3 t = Cross(u, v) * 2.0f;
    return v + t * q.w + Cross(u, t);
}

inline Vec3 NormalizedVec(Vec3 v) {
    float m = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return m > 1e-5f ? v / m : Vec3{};
}

inline float Wrap360(float a) { return (a >= 0.0f && a < 360.0f) ? a : engine::WrapDegrees(a); }

inline uint32_t Frame32(engine::World& world) { return uint32_t(world.time().frameCount()); }

// The slot a place keeps once its bullet went away.
constexpr uint32_t kNoSlot = 0xFFFFFFFFu;

inline float Negated(float a) { return -a; }
#if defined(__SSE2__)
// Four floats, for the pose loop's four-at-once path.
using F4 = float __attribute__((vector_size(16)));
inline F4 Load4(const float* p) { return F4(_mm_loadu_ps(p)); }
// The sign flipped as a bit, not as -a: written as -a, the compiler folds
// (-a) * 2 into a * -2, which flips no sign on a NaN where the one-by-one
// code's does.
inline F4 Negated(F4 a) { return F4(_mm_xor_ps(__m128(a), _mm_set1_ps(-0.0f))); }
#endif

// The direction of a facing turned about z alone, from the sin and cos of its
// half angle: the rotation's up axis, (-sin a, cos a). For one flight or four
// at once, with the same operations in the same order on each.
template <class T>
inline T PlainAcross(T s, T w) { return (Negated(s) * 2.0f) * w; }
template <class T>
inline T PlainAlong(T s) { return 1.0f + s * (Negated(s) * 2.0f); }
// How far a plain flight moves in a frame: Move's direction times speed times dt.
template <class T>
inline T StepAcross(T s, T w, T v, float dt) { return PlainAcross(s, w) * v * dt; }
template <class T>
inline T StepAlong(T s, T v, float dt) { return PlainAlong(s) * v * dt; }
template <class T>
inline T StepUp(T v, float dt) { return 0.0f * v * dt; }

// A facing turned about one axis only: the rotation and the direction it moves
// along. Shared by SetFacing and the vector pass, so both give the very same bits.
inline void PlainTurn(float angle, bool ground, Quat& q, Vec3& direction) {
    float s, w;
    engine::SinCosDegrees((ground ? -angle : angle) * 0.5f, s, w);
    if (ground) {
        q = Quat{0, s, 0, w};
        direction = Vec3{(s * 2.0f) * w, 0, 1.0f + -(s * (s * 2.0f))};  // the forward axis
    } else {
        q = Quat{0, 0, s, w};
        direction = Vec3{PlainAcross(s, w), PlainAlong(s), 0};
    }
}

// A flight's world pose into the store: under no parent or one that leaves
// world poses equal to local ones, the local value is the world one and
// needs no walk up the parents.
inline void PlaceRotation(engine::TransformStore& store, uint32_t slot, Quat q, bool identityParent) {
    if (identityParent)
        store.LocalRotation(slot) = q;
    else
        store.SetRotation(slot, q);
}
inline void PlacePosition(engine::TransformStore& store, uint32_t slot, Vec3 p, bool identityParent) {
    if (identityParent)
        store.at(slot).localPosition = p;
    else
        store.SetPosition(slot, p);
}

// The two Euler angles a flight keeps (x and y, or x and z on the ground
// plane), for a rotation about the flight's own turning axis alone: both are
// zeros, and the Euler read's own terms give their signs (its arcsine and
// arctangents of a zero over one hand the zero back, and the wrap keeps it),
// so that this gives the very bits the full read does without its three
// inverse functions. False for any other rotation: the caller reads it in full.
inline bool ZeroTilt(Quat q, bool ground, float& e0, float& e1) {
    const float x = q.x, y = q.y, z = q.z, w = q.w;
    if (!std::isfinite(z) || !std::isfinite(w) || !std::isfinite(y)) return false;
    if (x != 0 || (ground ? z != 0 : y != 0)) return false;
    const float m12 = 2 * (y * z - w * x);
    e0 = -m12;
    e1 = ground ? 2 * (x * y + w * z) : 2 * (x * z + w * y);  // m10, m02
    return true;
}

// b where c, else a, by masks rather than a branch: a plain `c ? b : x[i]`
// stored back to x[i] becomes a conditional store, which keeps the loop
// from vectorising.
inline float Pick(bool c, float a, float b) {
    const uint32_t m = 0u - uint32_t(c);
    return std::bit_cast<float>((std::bit_cast<uint32_t>(a) & ~m) | (std::bit_cast<uint32_t>(b) & m));
}

// One frame of every flight's own state, over arrays nothing else aliases, so
// that it vectorises: age, the auto release, and for a plain flight its turn
// and speed. What is left for the scalar pass goes to `action`, and half of
// each flight's facing to `half`, for DirectionPass.
// A facing is read back as Wrap360 reads it; within a turn either side of
// [0, 360) that is one add or subtract, exactly what fmod gives there.
// Where the processor has AVX2 both passes run eight flights to a vector
// instead of four: every operation in them is a plain IEEE add, multiply,
// compare or bit select, with contraction off, so either width gives the same
// bits.
// kSettled: no flight began nor had its auto release bound in this frame, so
// neither frame column needs reading (each column the pass streams costs about
// as much as its arithmetic). kLagging: the
// chunk holds a flight whose release was bound after the frame it began; in
// any other chunk every bound release has aged exactly as its flight has (from
// zero, by the same deltas in the same frames), so the age stands in for it
// and the release's own age is neither read nor kept. An unbound flight's
// release time is NaN, which no age reaches, so the pass needs no column to
// tell whether a release is bound.
template <bool kSettled, bool kLagging>
__attribute__((always_inline)) inline void PlainPassBody(
    size_t n, float dt, uint32_t frame, const uint32_t* __restrict startFrame, float* __restrict age,
    float* __restrict speed, const float* __restrict accelerationSpeed, const float* __restrict fastTurn,
    float* __restrict facing, float* __restrict half,
    const uint32_t* __restrict releaseFrame, float* __restrict releaseAge, const float* __restrict releaseTime,
    uint32_t* __restrict action, uint32_t kRest, uint32_t kMoved, uint32_t kMovedAndTurned, uint32_t kSlow,
    uint32_t kReleaseDue) {
    // Every load unconditional and every condition a mask (& and |, not && and
    // ||), so the loop has no control flow for the vectoriser to refuse.
    for (size_t i = 0; i < n; ++i) {
        const float rate = fastTurn[i];
        // NaN marks a flight the pass must leave to the scalar one.
        const bool eligible = rate == rate;
        const float a0 = age[i], f = facing[i], v0 = speed[i];
        const bool started = kSettled || startFrame[i] != frame;
        const float a = Pick(started, a0, a0 + dt);
        age[i] = a;

        const float turn = rate * dt;
        const bool turning = turn != 0;
        float wrapped = f < 0.0f ? f + 360.0f : (f >= 360.0f ? f - 360.0f : f);
        wrapped = wrapped >= 360.0f ? 0.0f : wrapped;  // -tiny + 360 can round up to 360
        const bool inReach = (f > -360.0f) & (f < 720.0f);
        const bool fast = eligible & (inReach | !turning);

        const float next = wrapped + turn;
        const bool moves = started & fast;
        const bool turns = moves & turning;
        const float faced = Pick(turns, f, next);
        facing[i] = faced;
        half[i] = faced * 0.5f;
        const float v = v0 + accelerationSpeed[i] * dt;
        speed[i] = Pick(moves, v0, v);
        // An auto release ages from the frame after it was bound.
        bool due;
        if constexpr (kLagging) {
            const bool aging = kSettled || releaseFrame[i] != frame;
            const float r0 = releaseAge[i];
            const float r = Pick(aging, r0, r0 + dt);
            releaseAge[i] = r;
            due = aging & (r >= releaseTime[i]);
        } else {
            due = started & (a >= releaseTime[i]);
        }
        // A flight with a pause window is never fast: the scalar pass holds it.
        action[i] = (!started ? kRest : (!fast ? kSlow : (turning ? kMovedAndTurned : kMoved))) |
                    (due ? kReleaseDue : 0u);
    }
}

// `kind` holds kSettled and kLagging in its bits 0 and 1.
__attribute__((target_clones("avx2", "default"))) void PlainPass(
    unsigned kind, size_t n, float dt, uint32_t frame, const uint32_t* __restrict startFrame, float* __restrict age,
    float* __restrict speed, const float* __restrict accelerationSpeed, const float* __restrict fastTurn,
    float* __restrict facing,
    float* __restrict half, const uint32_t* __restrict releaseFrame, float* __restrict releaseAge,
    const float* __restrict releaseTime, uint32_t* __restrict action, uint32_t kRest, uint32_t kMoved,
    uint32_t kMovedAndTurned, uint32_t kSlow, uint32_t kReleaseDue) {
#define ZARNOTH_PLAIN_PASS(S, L)                                                                                  \
    PlainPassBody<S, L>(n, dt, frame, startFrame, age, speed, accelerationSpeed, fastTurn, facing, half, releaseFrame, \
                        releaseAge, releaseTime, action, kRest, kMoved, kMovedAndTurned, kSlow, kReleaseDue)
    switch (kind & 3u) {
        case 0: ZARNOTH_PLAIN_PASS(false, false); break;
        case 1: ZARNOTH_PLAIN_PASS(true, false); break;
        case 2: ZARNOTH_PLAIN_PASS(false, true); break;
        default: ZARNOTH_PLAIN_PASS(true, true); break;
    }
#undef ZARNOTH_PLAIN_PASS
}

// The second half of the plain move, apart from PlainPass so that each loop is
// short enough for the processor to overlap the sine's long chain of one
// vector with the next: the sin and cos of half of every plain facing, for
// the rotation and the direction alike. Values for flights the vector pass did
// not move are computed and never used. How far a flight moves is left to the
// pose loop: there its few multiplies hide in the wait for the store's
// entries, where here they lengthened the chain and cost three arrays written
// and read back.
// A fast flight's direction is always what PlainTurn makes of its facing (it
// set both, or the vector pass turned both alike, and nothing else writes
// either), so it is worked out again here from the sin and cos of half the
// facing rather than kept: reading the direction columns back cost as much as
// the sine. Their values for fast flights are left stale; only Move reads
// them, and for a fast flight only after SetFacing wrote them.
__attribute__((target_clones("avx2", "default"))) void DirectionPass(size_t n, const float* __restrict half,
                                                                       float* __restrict turnSin,
                                                                       float* __restrict turnCos) {
    for (size_t i = 0; i < n; ++i) {
        float s, w;
        engine::SinCosDegrees(half[i], s, w);
        turnSin[i] = s;
        turnCos[i] = w;
    }
}

#if defined(__AVX2__) || defined(ZARNOTH_RUNTIME_AVX2)
#define ZARNOTH_PLAIN_EIGHT 1
// PlainPoses' four-at-once step, eight at once over a run of places whose
// slots follow one another, as places handed out in the pool's order mostly
// do: their entries and rotations are then 128 bytes each, read and written
// whole, and the steps go from columns to entries by shuffles rather than
// one entry at a time. Each flight in the block is moved (kMoved or
// kMovedAndTurned) at the root or under identityParent, or its place is idle
// (`idle`): an idle place's entry and rotation are written back as they
// were, so the holes a fight leaves between flights break no block. Every
// lane's operations and their order are those of StepAcross, StepAlong and
// StepUp. From i on while blocks qualify; returns where it stopped.
__attribute__((target("avx2"))) size_t PlainEight(size_t i, size_t n, float dt, const uint32_t* __restrict slots,
                                                  const uint32_t* __restrict action, const uint8_t* __restrict idle,
                                                  const float* __restrict speed, const float* __restrict turnSin,
                                                  const float* __restrict turnCos,
                                                  engine::TransformData* __restrict data, Quat* __restrict rotations,
                                                  uint32_t identityParent, uint32_t kMoved, uint32_t kMovedAndTurned) {
    const __m256i following = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    const __m256i noParent = _mm256_set1_epi32(int32_t(engine::TransformData::kNoParent));
    const __m256i identity = _mm256_set1_epi32(int32_t(identityParent));
    const __m256i moved8 = _mm256_set1_epi32(int32_t(kMoved)), turned8 = _mm256_set1_epi32(int32_t(kMovedAndTurned));
    // Which flight's lane each half of the k-th pair of entries takes its mask from.
    const __m256i pairLanes[4] = {_mm256_setr_epi32(0, 0, 0, 0, 1, 1, 1, 1), _mm256_setr_epi32(2, 2, 2, 2, 3, 3, 3, 3),
                                  _mm256_setr_epi32(4, 4, 4, 4, 5, 5, 5, 5), _mm256_setr_epi32(6, 6, 6, 6, 7, 7, 7, 7)};
    // The position's lanes of each entry; the parent's lane is kept as it was.
    const __m256i positionLanes = _mm256_setr_epi32(-1, -1, -1, 0, -1, -1, -1, 0);
    const __m256i evenThenOdd = _mm256_setr_epi32(0, 2, 4, 6, 1, 3, 5, 7);
    const __m256 sign = _mm256_set1_ps(-0.0f), two = _mm256_set1_ps(2.0f), one = _mm256_set1_ps(1.0f);
    const __m256 dt8 = _mm256_set1_ps(dt), zero = _mm256_setzero_ps();
    for (; i + 8 <= n; i += 8) {
        const __m256i actions = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(action + i));
        const __m256i moved = _mm256_cmpeq_epi32(actions, moved8), turned = _mm256_cmpeq_epi32(actions, turned8);
        const __m256i live = _mm256_or_si256(moved, turned);
        const __m256i idles = _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(idle + i)));
        const int liveBits = _mm256_movemask_ps(_mm256_castsi256_ps(live));
        const int idleBits = _mm256_movemask_ps(_mm256_castsi256_ps(_mm256_sub_epi32(_mm256_setzero_si256(), idles)));
        if ((liveBits | idleBits) != 0xFF) break;
        if (liveBits == 0) continue;
        // A place whose bullet went away holds kNoSlot, which no run of
        // slots that follow one another can hold.
        const uint32_t first = slots[i];
        if (first == kNoSlot) break;
        const __m256i run = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(slots + i));
        const __m256i expected = _mm256_add_epi32(_mm256_set1_epi32(int32_t(first)), following);
        if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(run, expected)) != -1) break;
        float* const p = &data[first].localPosition.x;
        const __m256 old[4] = {_mm256_loadu_ps(p), _mm256_loadu_ps(p + 8), _mm256_loadu_ps(p + 16),
                               _mm256_loadu_ps(p + 24)};
        // The eight parents side by side, flights 0, 2, 4, 6 in the low half
        // and 1, 3, 5, 7 in the high one, and the live lanes laid out alike.
        const __m256i parents = _mm256_castps_si256(
            _mm256_shuffle_ps(_mm256_shuffle_ps(old[0], old[1], _MM_SHUFFLE(3, 3, 3, 3)),
                              _mm256_shuffle_ps(old[2], old[3], _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(2, 0, 2, 0)));
        const __m256i parentOk =
            _mm256_or_si256(_mm256_cmpeq_epi32(parents, noParent), _mm256_cmpeq_epi32(parents, identity));
        const __m256i liveByParent = _mm256_permutevar8x32_epi32(live, evenThenOdd);
        if (!_mm256_testc_si256(parentOk, liveByParent)) break;

        const __m256 sn = _mm256_loadu_ps(turnSin + i), cs = _mm256_loadu_ps(turnCos + i);
        const __m256 v = _mm256_loadu_ps(speed + i);
        const __m256 across2 = _mm256_mul_ps(_mm256_xor_ps(sn, sign), two);  // Negated(s) * 2
        const __m256 x = _mm256_mul_ps(_mm256_mul_ps(_mm256_mul_ps(across2, cs), v), dt8);
        const __m256 y = _mm256_mul_ps(_mm256_mul_ps(_mm256_add_ps(one, _mm256_mul_ps(sn, across2)), v), dt8);
        const __m256 z = _mm256_mul_ps(_mm256_mul_ps(zero, v), dt8);
        // Columns to entries: (x, y, z, 0) of flights k and k + 4 in each
        // half of r[k], then paired up as they sit in the store.
        const __m256 xy0 = _mm256_unpacklo_ps(x, y), xy1 = _mm256_unpackhi_ps(x, y);
        const __m256 z0 = _mm256_unpacklo_ps(z, zero), z1 = _mm256_unpackhi_ps(z, zero);
        const __m256 r0 = _mm256_shuffle_ps(xy0, z0, 0x44), r1 = _mm256_shuffle_ps(xy0, z0, 0xEE);
        const __m256 r2 = _mm256_shuffle_ps(xy1, z1, 0x44), r3 = _mm256_shuffle_ps(xy1, z1, 0xEE);
        const __m256 steps[4] = {_mm256_permute2f128_ps(r0, r1, 0x20), _mm256_permute2f128_ps(r2, r3, 0x20),
                                 _mm256_permute2f128_ps(r0, r1, 0x31), _mm256_permute2f128_ps(r2, r3, 0x31)};
        if (liveBits == 0xFF) {
            // Every flight moves: each entry's position lanes, the same blend.
            for (int k = 0; k < 4; ++k)
                _mm256_storeu_ps(p + 8 * k, _mm256_blend_ps(old[k], _mm256_add_ps(old[k], steps[k]), 0x77));
        } else {
            for (int k = 0; k < 4; ++k) {
                const __m256i lanes = _mm256_and_si256(_mm256_permutevar8x32_epi32(live, pairLanes[k]), positionLanes);
                _mm256_storeu_ps(p + 8 * k,
                                 _mm256_blendv_ps(old[k], _mm256_add_ps(old[k], steps[k]), _mm256_castsi256_ps(lanes)));
            }
        }
        const int turnedBits = _mm256_movemask_ps(_mm256_castsi256_ps(turned));
        if (turnedBits == 0) continue;
        // (0, 0, sin, cos) each, paired up the same way.
        const __m256d sc0 = _mm256_castps_pd(_mm256_unpacklo_ps(sn, cs));
        const __m256d sc1 = _mm256_castps_pd(_mm256_unpackhi_ps(sn, cs));
        const __m256d none = _mm256_setzero_pd();
        const __m256d a = _mm256_unpacklo_pd(none, sc0), b = _mm256_unpackhi_pd(none, sc0);
        const __m256d c = _mm256_unpacklo_pd(none, sc1), d = _mm256_unpackhi_pd(none, sc1);
        const __m256 turns[4] = {
            _mm256_castpd_ps(_mm256_permute2f128_pd(a, b, 0x20)), _mm256_castpd_ps(_mm256_permute2f128_pd(c, d, 0x20)),
            _mm256_castpd_ps(_mm256_permute2f128_pd(a, b, 0x31)), _mm256_castpd_ps(_mm256_permute2f128_pd(c, d, 0x31))};
        float* const q = &rotations[first].x;
        for (int k = 0; k < 4; ++k) {
            if (turnedBits == 0xFF) {
                _mm256_storeu_ps(q + 8 * k, turns[k]);
            } else {
                const __m256i lanes = _mm256_permutevar8x32_epi32(turned, pairLanes[k]);
                _mm256_storeu_ps(q + 8 * k,
                                 _mm256_blendv_ps(_mm256_loadu_ps(q + 8 * k), turns[k], _mm256_castsi256_ps(lanes)));
            }
        }
    }
    return i;
}
#endif

// The poses of the common flights, from i on: moved by the vector pass, no
// release due, at the root or under `identityParent` (a parent already found
// to leave world poses equal to local ones; kNoParent when there is none).
// Idle places (`idle`) are passed over. Stops at the first flight that needs
// more and returns its index, or n. A function of its own, so that the loop
// keeps everything in registers. Each move is Move's plain case, direction
// times the stepped speed times dt, the direction from the sin and cos
// DirectionPass left. Where the processor has AVX2 the loop runs as its
// three-operand form: the same adds and multiplies on the same lanes, fewer
// copies between registers.
__attribute__((target_clones("avx2", "default"))) size_t PlainPoses(
    size_t i, size_t n, float dt, const uint32_t* __restrict slots, const uint32_t* __restrict action,
    const uint8_t* __restrict idle, const float* __restrict speed, const float* __restrict turnSin,
    const float* __restrict turnCos, engine::TransformData* __restrict data, Quat* __restrict rotations,
    uint32_t identityParent, uint32_t kMoved, uint32_t kMovedAndTurned) {
    // Slots that do not follow one another (places handed on to new bullets)
    // come in no order: ask for the pose a few flights ahead.
    constexpr size_t kAhead = 8;
    // Four flights moved alike under one parent that leaves world poses equal
    // to local ones (or none) go at once: the very adds of the one-by-one
    // loop, four to an instruction, each entry's position read and stored
    // whole with its parent field put back as it was. The one-by-one loop is
    // bound by its instructions, not by the store's misses, once the poses
    // are asked for ahead; this cuts them to about half. Eight go at once
    // where the processor has AVX2 and the slots follow one another, with
    // fewer instructions again; there the processor's own prefetch reads
    // ahead, and asking for the poses as well measured slower.
#if defined(__SSE2__)
    static_assert(sizeof(engine::TransformData) == 16 && offsetof(engine::TransformData, parent) == 12);
    static_assert(sizeof(Quat) == 16 && offsetof(Quat, z) == 8);
    const __m128 positionLanes = _mm_castsi128_ps(_mm_setr_epi32(-1, -1, -1, 0));
#endif
#if defined(ZARNOTH_PLAIN_EIGHT)
#if defined(__AVX2__)
    const bool eight = true;
#else
    const bool eight = engine::HasAvx2();
#endif
#endif
    for (; i < n; ++i) {
#if defined(__SSE2__)
        while (i + 4 <= n) {
#if defined(ZARNOTH_PLAIN_EIGHT)
            if (eight) {
                const size_t j = PlainEight(i, n, dt, slots, action, idle, speed, turnSin, turnCos, data, rotations,
                                            identityParent, kMoved, kMovedAndTurned);
                if (j != i) {
                    i = j;
                    continue;
                }
            }
#endif
            const uint32_t todo = action[i];
            if (action[i + 1] != todo || action[i + 2] != todo || action[i + 3] != todo) break;
            if (todo != kMoved && todo != kMovedAndTurned) break;
            engine::TransformData* const d[4] = {data + slots[i], data + slots[i + 1], data + slots[i + 2],
                                                 data + slots[i + 3]};
            const uint32_t parent = d[0]->parent;
            if (d[1]->parent != parent || d[2]->parent != parent || d[3]->parent != parent) break;
            if (parent != engine::TransformData::kNoParent && parent != identityParent) break;
            if (todo == kMovedAndTurned) {
                // (0, 0, sin, cos) each, as the loop below writes them.
                const __m128 s = _mm_loadu_ps(turnSin + i), c = _mm_loadu_ps(turnCos + i);
                const __m128d lo = _mm_castps_pd(_mm_unpacklo_ps(s, c)), hi = _mm_castps_pd(_mm_unpackhi_ps(s, c));
                const __m128d zero = _mm_setzero_pd();
                _mm_storeu_ps(&rotations[slots[i]].x, _mm_castpd_ps(_mm_unpacklo_pd(zero, lo)));
                _mm_storeu_ps(&rotations[slots[i + 1]].x, _mm_castpd_ps(_mm_unpackhi_pd(zero, lo)));
                _mm_storeu_ps(&rotations[slots[i + 2]].x, _mm_castpd_ps(_mm_unpacklo_pd(zero, hi)));
                _mm_storeu_ps(&rotations[slots[i + 3]].x, _mm_castpd_ps(_mm_unpackhi_pd(zero, hi)));
            }
            const F4 sin4 = Load4(turnSin + i), cos4 = Load4(turnCos + i), v4 = Load4(speed + i);
            __m128 x = StepAcross(sin4, cos4, v4, dt), y = StepAlong(sin4, v4, dt), z = StepUp(v4, dt);
            __m128 w = _mm_setzero_ps();
            _MM_TRANSPOSE4_PS(x, y, z, w);
            const __m128 steps[4] = {x, y, z, w};
            for (int k = 0; k < 4; ++k) {
                float* p = &d[k]->localPosition.x;
                const __m128 old = _mm_loadu_ps(p);
                const __m128 moved = _mm_add_ps(old, steps[k]);
                _mm_storeu_ps(p, _mm_or_ps(_mm_and_ps(positionLanes, moved), _mm_andnot_ps(positionLanes, old)));
            }
            i += 4;
        }
        if (i >= n) break;
#endif
        if (i + kAhead < n) {
            __builtin_prefetch(data + slots[i + kAhead], 1);
            __builtin_prefetch(rotations + slots[i + kAhead], 1);
        }
        const uint32_t todo = action[i];
        if (todo != kMoved && todo != kMovedAndTurned) {
            if (idle[i]) continue;
            return i;
        }
        const uint32_t slot = slots[i];
        engine::TransformData& d = data[slot];
        if (d.parent != engine::TransformData::kNoParent && d.parent != identityParent) return i;
        if (todo == kMovedAndTurned) rotations[slot] = Quat{0, 0, turnSin[i], turnCos[i]};
        const float s = turnSin[i], v = speed[i];
        d.localPosition = d.localPosition + Vec3{StepAcross(s, turnCos[i], v, dt), StepAlong(s, v, dt), StepUp(v, dt)};
    }
    return n;
}

}  // namespace

template <class F>
void QevBulletSystem::ForEachColumn(F&& f) {
    f(slot_);
    f(startFrame_);
    f(rank_);
    f(idle_);
    f(speed_);
    f(accelerationSpeed_);
    f(fastTurn_);
    f(facing_);
    f(age_);
    f(directionX_);
    f(directionY_);
    f(directionZ_);
    f(releaseCell_);
    f(releaseFrame_);
    f(releaseAge_);
    f(releaseTime_);
    f(cold_);
}

void QevBulletSystem::OnEnable() {
    if (!order_.empty()) EnsureRunning();
}

void QevBulletSystem::EnsureRunning() {
    if (!batch_.IsRunning()) batch_ = StartRoutine(BatchRoutine());
}

engine::Routine QevBulletSystem::BatchRoutine() {
    for (;;) {
        co_await engine::NextFrame{};
        Step();
    }
}

bool QevBulletSystem::ParentIsIdentity(uint32_t slot) {
    const engine::TransformStore& store = gameObject().world().transforms();
    uint32_t parent = store.at(slot).parent;
    if (parent == engine::TransformData::kNoParent) return true;
    if (parent != cachedParent_) {
        const engine::TransformData& p = store.at(parent);
        cachedParent_ = parent;
        cachedParentIdentity_ = p.parent == engine::TransformData::kNoParent && p.localPosition == Vec3{} &&
                                store.LocalRotation(parent) == Quat::Identity() &&
                                store.ScaleAt(parent).localScale == Vec3{1, 1, 1};
    }
    return cachedParentIdentity_;
}

float QevBulletSystem::ReadFacing(size_t i) const {
    // What a world Euler read gives: z in [0, 360), or minus y for the ground plane.
    if (cold_[i].axis == uint8_t(MoveAxis::X_AND_Z)) return -Wrap360(-facing_[i]);
    return Wrap360(facing_[i]);
}

void QevBulletSystem::SetFacing(size_t i, float angle, bool identityParent) {
    const Cold& c = cold_[i];
    const uint32_t slot = slot_[i];
    facing_[i] = angle;
    engine::TransformStore& store = gameObject().world().transforms();
    const bool ground = c.axis == uint8_t(MoveAxis::X_AND_Z);
    Vec3 direction;
    if (c.plainTurn) {
        Quat q;
        PlainTurn(angle, ground, q, direction);
        PlaceRotation(store, slot, q, identityParent);
    } else {
        Quat q = ground ? Quat::Euler(c.euler0, -angle, c.euler1) : Quat::Euler(c.euler0, c.euler1, angle);
        // What setting the world rotation stores: under an identity parent the
        // local rotation is the normalised rotation itself.
        Quat unit = NormalizedQuat(q);
        if (identityParent)
            store.LocalRotation(slot) = unit;
        else
            store.SetRotation(slot, q);
        direction = NormalizedVec(Rotate(unit, ground ? Vec3{0, 0, 1} : Vec3{0, 1, 0}));
    }
    directionX_[i] = direction.x;
    directionY_[i] = direction.y;
    directionZ_[i] = direction.z;
}

void QevBulletSystem::Move(size_t i, float dt) {
    engine::TransformStore& store = gameObject().world().transforms();
    Cold& c = cold_[i];
    const uint32_t slot = slot_[i];
    bool identityParent = ParentIsIdentity(slot);
    Vec3 position = identityParent ? store.at(slot).localPosition : store.Position(slot);

    switch (c.mode) {
        case kHoming: {
            uint32_t targetSlot = 0;
            if (c.homingAngleSpeed > 0 && gameObject().world().SlotOf(c.homingTarget, targetSlot)) {
                float target = QevUtil::AngleBetween(position, store.Position(targetSlot), MoveAxis(c.axis));
                float current = ReadFacing(i);
                float diff = target - current;
                while (diff > 180.0f) diff -= 360.0f;
                while (diff <= -180.0f) diff += 360.0f;
                float step = dt * c.homingAngleSpeed;
                float next = std::fabs(diff) <= step ? target : current + (diff > 0 ? step : -step);
                SetFacing(i, next, identityParent);
            }
            break;
        }
        case kWave:
            c.storedAngle += c.accelerationTurn * dt;
            if (c.waveSpeed > 0 && c.waveRangeSize > 0)
                SetFacing(i, c.storedAngle + c.waveRangeSize * 0.5f * engine::Sin(c.waveSpeed * c.frameCount / 100.0f),
                          identityParent);
            c.frameCount += 1.0f;
            break;
        default: {
            float turn = c.accelerationTurn * dt;
            // Turning by nothing leaves the rotation as it was fired.
            if (turn != 0) SetFacing(i, ReadFacing(i) + turn, identityParent);
            break;
        }
    }

    speed_[i] += accelerationSpeed_[i] * dt;
    const Vec3 direction{directionX_[i], directionY_[i], directionZ_[i]};
    position = position + direction * speed_[i] * dt;
    PlacePosition(store, slot, position, identityParent);
}

void QevBulletSystem::Add(QevBullet& bullet, const Launch& launch) {
    EnsureRunning();
    cachedParent_ = kNone;
    engine::World& world = gameObject().world();
    Remove(bullet);
    uint32_t i = bullet.batchIndex_;
    if (!HoldsPlace(bullet)) {
        // The bullet's first flight here: a place of its own.
        if (!freePlaces_.empty()) {
            i = freePlaces_.back();
            freePlaces_.pop_back();
        } else {
            i = uint32_t(slot_.size());
            ForEachColumn([](auto& column) { column.emplace_back(); });
        }
    }
    ForEachColumn([i](auto& column) { column[i] = {}; });
    rank_[i] = uint32_t(order_.size());
    order_.push_back(i);
    // Filled where it stays: built aside and copied in, the record was read
    // back whole right after being written in parts, which the processor
    // cannot forward.
    Cold& c = cold_[i];
    c.axis = uint8_t(launch.moveAxis);
    c.mode = launch.homing ? kHoming : (launch.wave ? kWave : kPlain);
    const bool pause = launch.pauseAndResume && launch.pauseTime >= 0 && launch.resumeTime > launch.pauseTime;
    const bool groundAxis = launch.moveAxis == MoveAxis::X_AND_Z;
    if (!ZeroTilt(bullet.transform().rotation(), groundAxis, c.euler0, c.euler1)) {
        Vec3 euler = bullet.transform().eulerAngles();
        c.euler0 = euler.x;
        c.euler1 = groundAxis ? euler.z : euler.y;
    }
    c.plainTurn = c.euler0 == 0 && c.euler1 == 0;
    // A flight without a pause window gets one that never holds.
    c.pauseTime = pause ? launch.pauseTime : std::numeric_limits<float>::infinity();
    c.resumeTime = pause ? launch.resumeTime : -std::numeric_limits<float>::infinity();
    c.storedAngle = launch.angle;
    c.waveSpeed = launch.waveSpeed;
    c.waveRangeSize = launch.waveRangeSize;
    c.homingAngleSpeed = launch.homingAngleSpeed;
    c.homingTarget = launch.homingTarget;
    c.bullet = bullet.HandleAs<QevBullet>();
    c.flight = bullet.flight();
    const bool fast = c.mode == kPlain && c.plainTurn && launch.moveAxis != MoveAxis::X_AND_Z && !pause;

    slot_[i] = bullet.transform().slot();
    startFrame_[i] = Frame32(world);
    boundFrame_ = startFrame_[i];
    speed_[i] = launch.speed;
    accelerationSpeed_[i] = launch.accelerationSpeed;
    c.accelerationTurn = launch.accelerationTurn;
    fastTurn_[i] = fast ? launch.accelerationTurn : std::numeric_limits<float>::quiet_NaN();
    releaseCell_[i] = kNone;
    releaseTime_[i] = std::numeric_limits<float>::quiet_NaN();
    if (laggingPerChunk_.size() < slot_.chunkCount()) laggingPerChunk_.resize(slot_.chunkCount());

    // The first step: face the start angle, then one movement step, with the
    // delta of the frame the shot is fired in.
    const float dt = QevTimer::Instance().DeltaTime();
    age_[i] = 0;
    const float turn = c.accelerationTurn * dt;
    if (c.mode == kPlain && c.plainTurn && !groundAxis && turn != 0) {
        // The common first step, Move's plain case with SetFacing's plain
        // turn in line, on values at hand rather than read back from the
        // columns: the start angle is never set, as the turn faces again
        // before anything reads the pose.
        const uint32_t slot = slot_[i];
        const bool identityParent = ParentIsIdentity(slot);
        engine::TransformStore& store = world.transforms();
        Vec3 position = identityParent ? store.at(slot).localPosition : store.Position(slot);
        const float angle = Wrap360(launch.angle) + turn;
        facing_[i] = angle;
        Quat q;
        Vec3 direction;
        PlainTurn(angle, false, q, direction);
        PlaceRotation(store, slot, q, identityParent);
        directionX_[i] = direction.x;
        directionY_[i] = direction.y;
        directionZ_[i] = direction.z;
        const float v = launch.speed + launch.accelerationSpeed * dt;
        speed_[i] = v;
        position = position + direction * v * dt;
        PlacePosition(store, slot, position, identityParent);
    } else {
        // A plain flight that turns in that step faces again before anything
        // reads its pose, so only its angle is set here.
        if (c.mode == kPlain && turn != 0)
            facing_[i] = launch.angle;
        else
            SetFacing(i, launch.angle, ParentIsIdentity(slot_[i]));
        Move(i, dt);
    }

    bullet.batchIndex_ = i;
    bullet.system_ = HandleAs<QevBulletSystem>();
}

bool QevBulletSystem::HoldsPlace(const QevBullet& bullet) const {
    const uint32_t i = bullet.batchIndex_;
    return bullet.system_ == HandleAs<QevBulletSystem>() && i < slot_.size() &&
           cold_[i].bullet.ref() == bullet.handle().ref();
}

bool QevBulletSystem::Flying(const QevBullet& bullet) const { return HoldsPlace(bullet) && !idle_[bullet.batchIndex_]; }

void QevBulletSystem::StartLagging(size_t i) {
    const size_t c = i / Column<float>::kChunkSize;
    if (laggingPerChunk_[c]++ != 0) return;
    // The chunk starts keeping its releases' ages: every other flight's is
    // its age (or unbound and unread).
    const size_t base = c * Column<float>::kChunkSize;
    const float* age = age_.chunk(c);
    float* releaseAge = releaseAge_.chunk(c);
    for (size_t j = 0, n = slot_.chunkSize(c); j < n; ++j)
        if (base + j != i) releaseAge[j] = age[j];
}

void QevBulletSystem::CountOut(size_t i) {
    if (Lagging(i)) --laggingPerChunk_[i / Column<float>::kChunkSize];
}

void QevBulletSystem::Remove(QevBullet& bullet) {
    if (!Flying(bullet)) return;
    const uint32_t i = bullet.batchIndex_;
    if (releaseCell_[i] != kNone) --cells_[releaseCell_[i]].refs;
    CountOut(i);
    const uint32_t rank = rank_[i], last = order_.back();
    order_[rank] = last;
    rank_[last] = rank;
    order_.pop_back();
    // Idle, the place is one the passes leave alone: no fast turn and no
    // release, so the vector pass hands it to the scalar one, which skips it.
    idle_[i] = 1;
    fastTurn_[i] = std::numeric_limits<float>::quiet_NaN();
    releaseCell_[i] = kNone;
    releaseTime_[i] = std::numeric_limits<float>::quiet_NaN();
}

void QevBulletSystem::Forget(QevBullet& bullet) {
    Remove(bullet);
    if (!HoldsPlace(bullet)) return;
    const uint32_t i = bullet.batchIndex_;
    cold_[i].bullet = {};
    slot_[i] = kNoSlot;
    freePlaces_.push_back(i);
    bullet.batchIndex_ = QevBullet::kNoPlace;
}

uint32_t QevBulletSystem::CellFor(QevBaseShot& shot) {
    auto mine = HandleAs<QevBulletSystem>();
    uint32_t cell = shot.releaseCell_;
    if (shot.releaseSystem_ == mine && cell < cells_.size() && cells_[cell].shot.ref() == shot.handle().ref()) {
        SetCellTime(cells_[cell], shot.AutoReleaseTime);
        return cell;
    }
    if (!freeCells_.empty()) {
        cell = freeCells_.back();
        freeCells_.pop_back();
    } else {
        cell = uint32_t(cells_.size());
        cells_.emplace_back();
    }
    cells_[cell] = Cell{shot.HandleAs<QevBaseShot>(), shot.AutoReleaseTime, 0};
    shot.releaseCell_ = cell;
    shot.releaseSystem_ = mine;
    return cell;
}

void QevBulletSystem::SetCellTime(Cell& cell, float time) {
    // Compared as bits: a time that is not a number is no change either.
    if (std::bit_cast<uint32_t>(cell.time) == std::bit_cast<uint32_t>(time)) return;
    cell.time = time;
    cell.changed = true;
    cellsChanged_ = true;
}

void QevBulletSystem::RefreshCells() {
    for (uint32_t i = 0; i < cells_.size(); ++i) {
        Cell& cell = cells_[i];
        if (cell.shot.ref().IsNone()) continue;
        if (QevBaseShot* shot = cell.shot.Get()) {
            SetCellTime(cell, shot->AutoReleaseTime);
        } else if (cell.refs == 0) {
            // The shot is gone and no flight still reads its last value.
            cell.shot = {};
            freeCells_.push_back(i);
        }
    }
    // Shots rarely change their time in flight; when one does, its flights
    // take the new value in one pass.
    if (!cellsChanged_) return;
    cellsChanged_ = false;
    for (size_t i = 0; i < releaseCell_.size(); ++i) {
        const uint32_t cell = releaseCell_[i];
        if (cell != kNone && cells_[cell].changed) releaseTime_[i] = cells_[cell].time;
    }
    for (Cell& cell : cells_) cell.changed = false;
}

bool QevBulletSystem::View(const QevBullet& bullet, FlightView& out) const {
    if (!Flying(bullet)) return false;
    const uint32_t i = bullet.batchIndex_;
    out.facing = facing_[i];
    out.speed = speed_[i];
    out.age = age_[i];
    out.frameCount = cold_[i].frameCount;
    out.moveAxis = MoveAxis(cold_[i].axis);
    return true;
}

bool QevBulletSystem::AttachRelease(QevBullet& bullet, QevBaseShot& shot) {
    if (!Flying(bullet)) return false;
    const uint32_t i = bullet.batchIndex_;
    // A flight already bound to a release keeps the one that began first.
    if (releaseCell_[i] != kNone) return true;
    uint32_t cell = CellFor(shot);
    ++cells_[cell].refs;
    releaseCell_[i] = cell;
    releaseTime_[i] = cells_[cell].time;
    releaseFrame_[i] = Frame32(gameObject().world());
    boundFrame_ = releaseFrame_[i];
    if (Lagging(i)) StartLagging(i);
    releaseAge_[i] = 0;
    return true;
}

void QevBulletSystem::Step() {
    engine::World& world = gameObject().world();
    const float dt = QevTimer::Instance().DeltaTime();
    const uint32_t frame = Frame32(world);
    cachedParent_ = kNone;
    RefreshCells();

    if (order_.empty()) return;
    if (!scratch_) scratch_ = std::make_unique<Scratch>();
    // The poses into the store, the rare flights, and the releases due. Only
    // Move (the rare flights) writes the store in between, and it makes no
    // object, so the store's arrays stay where they are for the whole step.
    engine::TransformStore& store = world.transforms();
    engine::TransformData* const data = &store.at(0);
    Quat* const rotations = &store.LocalRotation(0);
    const bool settled = boundFrame_ != frame;
    for (size_t c = 0, chunks = slot_.chunkCount(); c < chunks; ++c) {
        const size_t n = slot_.chunkSize(c);
        const size_t base = c * Column<float>::kChunkSize;
        Scratch& t = *scratch_;
        const unsigned kind = unsigned(settled) | unsigned(laggingPerChunk_[c] != 0) << 1;
        PlainPass(kind, n, dt, frame, startFrame_.chunk(c), age_.chunk(c), speed_.chunk(c),
                  accelerationSpeed_.chunk(c), fastTurn_.chunk(c), facing_.chunk(c), t.half,
                  releaseFrame_.chunk(c), releaseAge_.chunk(c), releaseTime_.chunk(c), t.action, kRest, kMoved,
                  kMovedAndTurned, kSlow, kReleaseDue);
        DirectionPass(n, t.half, t.turnSin, t.turnCos);

        const uint32_t* action = t.action;
        const uint32_t* slots = slot_.chunk(c);
        const uint8_t* idle = idle_.chunk(c);
        const float* speed = speed_.chunk(c);
        const float* turnSin = t.turnSin;
        const float* turnCos = t.turnCos;
        const float* age = age_.chunk(c);
        uint32_t* releaseCell = releaseCell_.chunk(c);
        float* releaseTime = releaseTime_.chunk(c);
        Cold* cold = cold_.chunk(c);
        for (size_t i = 0;; ++i) {
            i = PlainPoses(i, n, dt, slots, action, idle, speed, turnSin, turnCos, data, rotations,
                           cachedParentIdentity_ ? cachedParent_ : engine::TransformData::kNoParent, kMoved,
                           kMovedAndTurned);
            if (i == n) break;
            const uint32_t todo = action[i] & ~kReleaseDue;
            if (todo == kMoved || todo == kMovedAndTurned) {
                const uint32_t slot = slots[i];
                engine::TransformData& d = data[slot];
                const float s = turnSin[i], v = speed[i];
                const Vec3 step{StepAcross(s, turnCos[i], v, dt), StepAlong(s, v, dt), StepUp(v, dt)};
                const uint32_t parent = d.parent;
                if (parent == engine::TransformData::kNoParent ||
                    (parent == cachedParent_ ? cachedParentIdentity_ : ParentIsIdentity(slot))) {
                    if (todo == kMovedAndTurned) rotations[slot] = Quat{0, 0, turnSin[i], turnCos[i]};
                    d.localPosition = d.localPosition + step;
                } else {
                    Vec3 position = store.Position(slot);
                    if (todo == kMovedAndTurned) store.SetRotation(slot, Quat{0, 0, turnSin[i], turnCos[i]});
                    store.SetPosition(slot, position + step);
                }
            } else if (todo == kSlow) {
                if (!idle[i] && !(cold[i].pauseTime <= age[i] && age[i] < cold[i].resumeTime))
                    Move(base + i, dt);
            }
            if (action[i] & kReleaseDue) {
                releases_.push_back({cold[i].bullet, cold[i].flight, rank_[base + i]});
                --cells_[releaseCell[i]].refs;
                if (Lagging(base + i)) --laggingPerChunk_[c];
                releaseCell[i] = kNone;
                releaseTime[i] = std::numeric_limits<float>::quiet_NaN();
            }
        }
    }

    if (releases_.empty()) return;
    // Back to the pool in the order the flights stand in, not their places'.
    std::sort(releases_.begin(), releases_.end(),
              [](const PendingRelease& a, const PendingRelease& b) { return a.rank < b.rank; });
    QevObjectPool& pool = QevObjectPool::Instance();
    for (size_t r = 0; r < releases_.size(); ++r) {
        QevBullet* bullet = releases_[r].bullet.Get();
        if (!bullet || bullet->flight() != releases_[r].flight) continue;
        engine::GameObject& object = bullet->gameObject();
        if (object.activeInHierarchy()) pool.ReleaseGameObject(&object, false);
    }
    releases_.clear();
}

}  // namespace game
