#include "engine/physics2d.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#endif
#endif

#include "engine/cpu_features.h"
#include "engine/game_object.h"
#include "engine/transform.h"
#include "engine/world.h"

namespace engine {

namespace {

// Room for n before an assign, at least doubling: assign alone sizes to fit,
// so a collider count that creeps past its peak reallocated at every new one.
template <class Vector>
void GrowFor(Vector& v, size_t n) {
    if (v.capacity() < n) v.reserve(std::max(n, 2 * v.capacity()));
}

uint8_t LayerIndex(int layer) { return (unsigned)layer < unsigned(Physics2D::kLayerCount) ? uint8_t(layer) : 0; }
bool ValidLayer(int layer) { return layer >= 0 && layer < Physics2D::kLayerCount; }
bool IsDynamic(const Rigidbody2D* b) {
    return b && b->isActiveAndEnabled() && b->bodyType == RigidbodyType2D::Dynamic;
}
}  // namespace

Physics2D::Physics2D() {
    matrix_.fill(kAllLayers);
    guess_.fill(kNoGuess);
}

// --- layers --------------------------------------------------------------------

void Physics2D::SetLayerCollision(int a, int b, bool collide) {
    if (!ValidLayer(a) || !ValidLayer(b)) return;
    if (collide) {
        matrix_[size_t(a)] |= 1u << b;
        matrix_[size_t(b)] |= 1u << a;
    } else {
        matrix_[size_t(a)] &= ~(1u << b);
        matrix_[size_t(b)] &= ~(1u << a);
    }
}

bool Physics2D::GetLayerCollision(int a, int b) const {
    if (!ValidLayer(a) || !ValidLayer(b)) return false;
    return (matrix_[size_t(a)] >> b) & 1u;
}

// --- registration ------------------------------------------------------------------

void Physics2D::Register(Collider2D& c) {
    if (c.proxy_ != Collider2D::kNotRegistered) return;
    if (c.id_ == 0) c.id_ = NextColliderId();
    uint32_t p;
    if (!freeProxies_.empty()) {
        p = freeProxies_.back();
        freeProxies_.pop_back();
    } else {
        p = uint32_t(proxies_.size());
        proxies_.push_back({});
    }
    Proxy& x = proxies_[p];
    x.collider = &c;
    // Filled where they stay: built aside and copied in, the entries were
    // read back whole right after being written in parts, which the
    // processor cannot forward.
    const uint32_t at = uint32_t(dense_.size());
    dense_.emplace_back();
    denseInfo_.emplace_back();
    lastCentre_.emplace_back();
    DenseShape& d = dense_[at];
    DenseInfo& info = denseInfo_[at];
    d.slot = c.gameObject().transform().slot();
    info.proxy = p;
    info.id = c.id_;
    for (const Component* comp : c.gameObject().components())
        if (comp->type().hooks & kHookContact) {
            info.listening = true;
            break;
        }
    CopySettings(c, d, info);
    x.epoch = nextEpoch_++;
    info.joinedAt = generation_;
    c.proxy_ = p;
    c.dense_ = at;
}

void Physics2D::CopySettings(const Collider2D& c, DenseShape& x, DenseInfo& info) {
    info.offset = c.offset_;
    info.trigger = c.isTrigger_;
    x.extent = c.localExtent();
    uint8_t flags = x.flags & kHasLast;
    // Turned on or off: the path starts again from the next step.
    if (bool(x.flags & kContinuous) != c.continuous_) flags = 0;
    if (c.continuous_) flags |= kContinuous;
    if (c.shape_ == ShapeKind2D::Box) flags |= kBox;
    if (c.offset_.x != 0 || c.offset_.y != 0) flags |= kOffset;
    x.flags = flags | QuietFlag(info);
}

void Physics2D::ListenerAdded(GameObject& object) {
    for (Component* comp : object.components())
        if (auto* c = dynamic_cast<Collider2D*>(comp); c && c->proxy_ != Collider2D::kNotRegistered) {
            const uint32_t d = c->dense_;
            denseInfo_[d].listening = true;
            dense_[d].flags &= uint8_t(~kQuiet);
        }
}

void Physics2D::Refresh(Collider2D& c) {
    if (c.proxy_ == Collider2D::kNotRegistered) return;
    const uint32_t d = c.dense_;
    CopySettings(c, dense_[d], denseInfo_[d]);
}

void Physics2D::Unregister(Collider2D& c) {
    uint32_t p = c.proxy_;
    if (p == Collider2D::kNotRegistered) return;
    // The last entry moves into the hole. Everything read here but the
    // collider itself is recent (the entries at the end were registered last)
    // or only written: a bullet leaving play after seconds in flight waits
    // for no memory.
    const uint32_t d = c.dense_;
    const uint32_t last = uint32_t(dense_.size() - 1);
    if (d != last) {
        const uint32_t moved = denseInfo_[last].proxy;
        dense_[d] = dense_[last];
        denseInfo_[d] = denseInfo_[last];
        lastCentre_[d] = lastCentre_[last];
        proxies_[moved].collider->dense_ = d;
    }
    dense_.pop_back();
    denseInfo_.pop_back();
    lastCentre_.pop_back();
    proxies_[p] = {};
    freeProxies_.push_back(p);
    c.proxy_ = Collider2D::kNotRegistered;
}

void Physics2D::Register(Rigidbody2D& b) {
    if (b.index_ != Rigidbody2D::kNotRegistered) return;
    b.index_ = uint32_t(bodies_.size());
    bodies_.push_back(&b);
}

void Physics2D::Unregister(Rigidbody2D& b) {
    uint32_t i = b.index_;
    if (i == Rigidbody2D::kNotRegistered) return;
    bodies_[i] = bodies_.back();
    bodies_[i]->index_ = i;
    bodies_.pop_back();
    b.index_ = Rigidbody2D::kNotRegistered;
}

// --- the step ----------------------------------------------------------------------

void Physics2D::Step(World& world, float dt) {
    // Game code stepping again from inside a contact hook would tear the pair
    // lists it is being called from.
    if (dispatching_) return;
    store_ = &world.transforms();
    Integrate(dt);
    ReadColliders();
    FindPairs();
    SortPairs();
    std::sort(passing_.begin(), passing_.end());
    Respond();

    // New pairs: not there last step, or a side that registered since. The
    // trigger pairs that stay went on in Collect already.
    entered_.clear();
    size_t pass = 0;
    for (const Pair& pair : pairs_) {
        while (pass < passing_.size() && passing_[pass] < pair.key) ++pass;
        if (pass == passing_.size() || passing_[pass] != pair.key) current_.push_back(pair.key);
        if (Carried(pair.key) && !Joined(denseInfo_[pair.lo]) && !Joined(denseInfo_[pair.hi])) continue;
        const Proxy& lo = proxies_[denseInfo_[pair.lo].proxy];
        const Proxy& hi = proxies_[denseInfo_[pair.hi].proxy];
        Entered e;
        e.collider[0] = lo.collider->HandleAs<Collider2D>();
        e.collider[1] = hi.collider->HandleAs<Collider2D>();
        e.proxy[0] = denseInfo_[pair.lo].proxy;
        e.proxy[1] = denseInfo_[pair.hi].proxy;
        e.epoch[0] = lo.epoch;
        e.epoch[1] = hi.epoch;
        e.trigger = (pair.key & 1u) != 0;
        e.normal = {0, 1};
        if (!e.trigger) PushOut(shapes_[pair.lo], shapes_[pair.hi], e.normal);
        entered_.push_back(e);
    }
    KeepCarried();
    // Registrations from here on (inside the hooks below) count for the next step.
    if (++generation_ == 0) {
        // After 2^32 steps: no registration's number may come round again.
        for (size_t i = 0; i < denseInfo_.size(); ++i) denseInfo_[i].joinedAt = 0;
        generation_ = 1;
    }
    Dispatch();
}

void Physics2D::Integrate(float dt) {
    for (Rigidbody2D* b : bodies_) {
        if (b->bodyType == RigidbodyType2D::Static) continue;
        if (b->bodyType == RigidbodyType2D::Dynamic) b->velocity += gravity_ * (b->gravityScale * dt);
        Vec2 v = b->velocity;
        Transform& t = b->transform();
        if (v.x != 0 || v.y != 0) {
            Vec3 p = t.position();
            t.SetPosition({p.x + v.x * dt, p.y + v.y * dt, p.z});
        }
        if (b->angularVelocity != 0)
            t.SetRotation(Quat::AngleAxis(b->angularVelocity * dt, {0, 0, 1}) * t.rotation());
    }
}

void Physics2D::KeepPath(size_t i, Vec2 moved) {
    if (!swept_) {
        swept_ = true;
        // Zero but where a path was kept, and those are zeroed again before
        // the next step's: a few bullets sweeping no longer clear the whole
        // array every step.
        if (moved_.size() < dense_.size()) {
            GrowFor(moved_, dense_.size());
            moved_.resize(dense_.size());
            GrowFor(ownShapes_, dense_.size());
            ownShapes_.resize(dense_.size());
        }
    }
    moved_[i] = moved;
    sweptItems_.push_back(uint32_t(i));
}

void Physics2D::ShapeOf(size_t i, const TransformData& d, bool plain, float baseX, float baseY, float& cx, float& cy,
                        float& hx, float& hy, ShapeKind2D& kind) const {
    const DenseShape& x = dense_[i];
    const bool box = x.flags & kBox;
    kind = box ? ShapeKind2D::Box : ShapeKind2D::Circle;
    if (plain && !(x.flags & kOffset)) {
        // Collider2D::ShapeAt's first case, to the bit: the local values
        // moved by the plain parent's position (by zero at the root, which
        // changes nothing once the zero offset is added).
        cx = (baseX + d.localPosition.x) + 0.0f;
        cy = (baseY + d.localPosition.y) + 0.0f;
        const Vec3& scale = store_->ScaleAt(x.slot).localScale;
        const float sx = std::fabs(scale.x), sy = std::fabs(scale.y);
        hx = x.extent.x * (box ? sx : std::max(sx, sy));
        hy = box ? x.extent.y * sy : hx;
        return;
    }
    Vec2 worldOffset;
    const Shape2D shape = Collider2D::ShapeAt(kind, denseInfo_[i].offset, x.extent, *store_, x.slot,
                                              d.parent != TransformData::kNoParent && plain, worldOffset);
    cx = shape.cx;
    cy = shape.cy;
    hx = shape.hx;
    hy = shape.hy;
}

#if defined(__SSE2__)
// The read pass's four-wide steps over a run of siblings (see ReadColliders),
// out of it so that they can be built twice: as they are, and where the
// processor has AVX2 with its three-operand forms, which spare the register
// copies the two-operand ones need. The same operations lane by lane either
// way (AVX2 brings no fused multiply-add), so the same bits.
#if defined(ZARNOTH_RUNTIME_AVX2)
#define ZARNOTH_SIBLINGS_AVX2 1
#endif
#if defined(ZARNOTH_SIBLINGS_AVX2)
// A block's item bits from the bits of its x lanes as WalkWide lays them out
// (items 0, 2, 1, 3 at bits 0, 1, 4, 5).
constexpr uint32_t ItemsOfLanes(uint32_t xLanes) {
    return (xLanes & 1u) | ((xLanes >> 3) & 2u) | ((xLanes << 1) & 4u) | ((xLanes >> 2) & 8u);
}
#endif
struct SiblingBlocks {
    struct Run {
        Physics2D& physics;
        const Physics2D::DenseShape* dense;
        const TransformData* entries;
        const TransformScale* scales;
        Shape2D* shapes;
        uint8_t* groups;
        uint8_t* probe;
        Vec2* lastCentre;
        size_t n;
        uint32_t parent;
        int32_t layer;
        uint8_t flags;
        uint32_t groupBytes;
        ShapeKind2D kind;
        float baseX, baseY;
        bool probing;
        float targetMinX, targetMaxX, targetMinY, targetMaxY;
        // In and out: the next sibling, the largest half extents lane by
        // lane, and whether a block met nothing and left its shapes blank.
        size_t j;
        __m128 halves;
        bool blank;
    };
    static constexpr size_t kAhead = 32;
#if defined(ZARNOTH_SIBLINGS_AVX2)
    // From the eight lanes' bits of a block laid out as WalkWide lays it
    // (items 0 and 2 in the low half, 1 and 3 in the high one: an item's x
    // lane is bit 0, 4, 1 or 5 and its y lane two above): the item's bit
    // where both are set, and where its x lane is.
    static constexpr std::array<uint8_t, 256> kProbeBlock = [] {
        std::array<uint8_t, 256> t{};
        for (uint32_t b = 0; b < 256; ++b) t[b] = uint8_t(Physics2D::kProbed | ItemsOfLanes(b & (b >> 2)));
        return t;
    }();
    static constexpr std::array<uint8_t, 256> kXLanes = [] {
        std::array<uint8_t, 256> t{};
        for (uint32_t b = 0; b < 256; ++b) t[b] = uint8_t(ItemsOfLanes(b));
        return t;
    }();
#endif

    // Up to the first block whose siblings are not all of the run.
    template <bool kBoxes, bool kPaths>
    static inline __attribute__((always_inline)) void Walk(Run& run) {
        const size_t n = run.n;
        const Physics2D::DenseShape* dense = run.dense;
        const TransformData* entries = run.entries;
        const TransformScale* scales = run.scales;
        Shape2D* shapes = run.shapes;
        uint8_t* groups = run.groups;
        uint8_t* probe = run.probe;
        Vec2* lastCentre = run.lastCentre;
        const bool probing = run.probing;
        const ShapeKind2D kind = run.kind;
        const uint32_t groupBytes = run.groupBytes;
        const __m128i wantParent = _mm_set1_epi32(int32_t(run.parent)), wantLayer = _mm_set1_epi32(run.layer);
        const __m128i wantFlags = _mm_set1_epi32(run.flags), flagByte = _mm_set1_epi32(0xFF);
        const __m128 offsetX = _mm_set1_ps(run.baseX), offsetY = _mm_set1_ps(run.baseY), zero = _mm_setzero_ps();
        const __m128 magnitude = _mm_castsi128_ps(_mm_set1_epi32(0x7FFFFFFF));
        const __m128 targetMinX = _mm_set1_ps(run.targetMinX), targetMaxX = _mm_set1_ps(run.targetMaxX);
        const __m128 targetMinY = _mm_set1_ps(run.targetMinY), targetMaxY = _mm_set1_ps(run.targetMaxY);
        __m128 halves = run.halves;
        bool blank = run.blank;
        size_t j = run.j;
        for (; j + 4 <= n; j += 4) {
            // Siblings often sit side by side in the store, and a line
            // holds four entries of each array: every other one's lines
            // cover most of the rest.
            if (j + kAhead + 4 <= n) {
                const uint32_t a0 = dense[j + kAhead].slot, a2 = dense[j + kAhead + 2].slot;
                __builtin_prefetch(&entries[a0]);
                __builtin_prefetch(&scales[a0]);
                __builtin_prefetch(&entries[a2]);
                __builtin_prefetch(&scales[a2]);
            }
            const Physics2D::DenseShape* y = dense + j;
            const float* e0 = &entries[y[0].slot].localPosition.x;
            const float* e1 = &entries[y[1].slot].localPosition.x;
            const float* e2 = &entries[y[2].slot].localPosition.x;
            const float* e3 = &entries[y[3].slot].localPosition.x;
            const float* s0 = &scales[y[0].slot].localScale.x;
            const float* s1 = &scales[y[1].slot].localScale.x;
            const float* s2 = &scales[y[2].slot].localScale.x;
            const float* s3 = &scales[y[3].slot].localScale.x;
            // Of each (x, y, z, parent) and (scale x, y, z, layer),
            // and (slot, extent x, extent y, flags), only the columns
            // the lanes use: a third fewer shuffles than whole
            // transposes.
            const __m128 r0 = _mm_loadu_ps(e0), r1 = _mm_loadu_ps(e1), r2 = _mm_loadu_ps(e2), r3 = _mm_loadu_ps(e3);
            const __m128 xy01 = _mm_unpacklo_ps(r0, r1), xy23 = _mm_unpacklo_ps(r2, r3);
            const __m128 px = _mm_movelh_ps(xy01, xy23), py = _mm_movehl_ps(xy23, xy01);
            const __m128 pp = _mm_movehl_ps(_mm_unpackhi_ps(r2, r3), _mm_unpackhi_ps(r0, r1));
            const __m128 q0 = _mm_loadu_ps(s0), q1 = _mm_loadu_ps(s1), q2 = _mm_loadu_ps(s2), q3 = _mm_loadu_ps(s3);
            const __m128 sxy01 = _mm_unpacklo_ps(q0, q1), sxy23 = _mm_unpacklo_ps(q2, q3);
            const __m128 sx = _mm_movelh_ps(sxy01, sxy23), sy = _mm_movehl_ps(sxy23, sxy01);
            const __m128 sl = _mm_movehl_ps(_mm_unpackhi_ps(q2, q3), _mm_unpackhi_ps(q0, q1));
            const float* f = reinterpret_cast<const float*>(y);
            const __m128 d0 = _mm_loadu_ps(f), d1 = _mm_loadu_ps(f + 4), d2 = _mm_loadu_ps(f + 8),
                         d3 = _mm_loadu_ps(f + 12);
            const __m128 ef01 = _mm_shuffle_ps(d0, d1, _MM_SHUFFLE(3, 1, 3, 1));  // (x0, flags0, x1, flags1)
            const __m128 ef23 = _mm_shuffle_ps(d2, d3, _MM_SHUFFLE(3, 1, 3, 1));
            const __m128 ex = _mm_shuffle_ps(ef01, ef23, _MM_SHUFFLE(2, 0, 2, 0));
            const __m128 df = _mm_shuffle_ps(ef01, ef23, _MM_SHUFFLE(3, 1, 3, 1));
            __m128 ey = ex;
            if constexpr (kBoxes)
                ey = _mm_shuffle_ps(_mm_shuffle_ps(d0, d1, _MM_SHUFFLE(2, 2, 2, 2)),
                                    _mm_shuffle_ps(d2, d3, _MM_SHUFFLE(2, 2, 2, 2)), _MM_SHUFFLE(2, 0, 2, 0));
            const __m128i same = _mm_and_si128(
                _mm_and_si128(_mm_cmpeq_epi32(_mm_castps_si128(pp), wantParent),
                              _mm_cmpeq_epi32(_mm_castps_si128(sl), wantLayer)),
                _mm_cmpeq_epi32(_mm_and_si128(_mm_castps_si128(df), flagByte), wantFlags));
            if (_mm_movemask_epi8(same) != 0xFFFF) break;  // the rest one by one
            __m128 cx = _mm_add_ps(_mm_add_ps(offsetX, px), zero);
            __m128 cy = _mm_add_ps(_mm_add_ps(offsetY, py), zero);
            const __m128 ax = _mm_and_ps(sx, magnitude), ay = _mm_and_ps(sy, magnitude);
            // max(b, a) is std::max(a, b), NaNs and all; and max(h, h) is h.
            __m128 hx = _mm_mul_ps(ex, kBoxes ? ax : _mm_max_ps(ay, ax));
            __m128 hy = kBoxes ? _mm_mul_ps(ey, ay) : hx;
            halves = _mm_max_ps(kBoxes ? _mm_max_ps(hy, hx) : hx, halves);
            // The direct pass's four-wide test, the very comparisons.
            uint8_t block = 0;
            if (probing) {
                const __m128 hits = _mm_and_ps(
                    _mm_and_ps(_mm_cmple_ps(_mm_sub_ps(cx, hx), targetMaxX),
                               _mm_cmple_ps(targetMinX, _mm_add_ps(cx, hx))),
                    _mm_and_ps(_mm_cmple_ps(_mm_sub_ps(cy, hy), targetMaxY),
                               _mm_cmple_ps(targetMinY, _mm_add_ps(cy, hy))));
                block = uint8_t(Physics2D::kProbed | _mm_movemask_ps(hits));
            }
            if constexpr (kPaths) {
                // The paths as sibling() keeps them, the far ones noted
                // in order; the direct pass tests those by their paths.
                float* at = &lastCentre[j].x;
                const __m128 last01 = _mm_loadu_ps(at), last23 = _mm_loadu_ps(at + 4);
                const __m128 mx = _mm_sub_ps(cx, _mm_shuffle_ps(last01, last23, _MM_SHUFFLE(2, 0, 2, 0)));
                const __m128 my = _mm_sub_ps(cy, _mm_shuffle_ps(last01, last23, _MM_SHUFFLE(3, 1, 3, 1)));
                const __m128 reach = _mm_min_ps(hy, hx);  // std::min(hx, hy)
                const uint32_t far = uint32_t(_mm_movemask_ps(
                    _mm_cmpgt_ps(_mm_add_ps(_mm_mul_ps(mx, mx), _mm_mul_ps(my, my)), _mm_mul_ps(reach, reach))));
                _mm_storeu_ps(at, _mm_unpacklo_ps(cx, cy));
                _mm_storeu_ps(at + 4, _mm_unpackhi_ps(cx, cy));
                if (far != 0) {
                    alignas(16) float movedX[4], movedY[4];
                    _mm_store_ps(movedX, mx);
                    _mm_store_ps(movedY, my);
                    for (uint32_t k = 0; k < 4; ++k)
                        if ((far >> k) & 1u) run.physics.KeepPath(j + k, {movedX[k], movedY[k]});
                    block = 0;
                }
            }
            probe[j >> 2] = block;
            std::memcpy(groups + j, &groupBytes, 4);
            // Nothing met the target: unless the plan changed, nobody
            // reads these shapes this step (see FillBlanks).
            if (block == Physics2D::kProbed) {
                blank = true;
                continue;
            }
            _MM_TRANSPOSE4_PS(cx, cy, hx, hy);
            Shape2D* out = shapes + j;
            _mm_storeu_ps(&out[0].cx, cx);
            out[0].kind = kind;
            _mm_storeu_ps(&out[1].cx, cy);
            out[1].kind = kind;
            _mm_storeu_ps(&out[2].cx, hx);
            out[2].kind = kind;
            _mm_storeu_ps(&out[3].cx, hy);
            out[3].kind = kind;
        }
        run.j = j;
        run.halves = halves;
        run.blank = blank;
    }
    // One loop for each kind of shape and for paths kept or not: a
    // setting tested inside would hold a register the lanes need.
    static inline __attribute__((always_inline)) void WalkAny(Run& run, bool boxes, bool paths) {
        if (boxes)
            paths ? Walk<true, true>(run) : Walk<true, false>(run);
        else
            paths ? Walk<false, true>(run) : Walk<false, false>(run);
    }
    static void WalkBase(Run& run, bool boxes, bool paths) { WalkAny(run, boxes, paths); }
#if defined(ZARNOTH_SIBLINGS_AVX2)
    // The same steps eight lanes wide: a block's items 0 and 2 in the low
    // half, 1 and 3 in the high one, each half (x, x', y, y') of its two
    // items. Each entry and each pair of settings comes in with one load,
    // and the two axes of the bounds test go side by side. Every lane is
    // still the operation the narrow steps make on it, operands in the same
    // order; where they take the larger or smaller of x and y (an item's
    // largest half extent, a path's reach) both lanes of the item get the
    // result its x lane works out.
    struct Wide {
        __m256i wantHome, wantFlags, homeLanes;
        __m256 offset, magnitude, targetMin, targetMax;
        const Physics2D::DenseShape* dense;
        const TransformData* entries;
        const TransformScale* scales;
        Vec2* lastCentre;
        Physics2D* physics;
        uint32_t groupBytes;
        ShapeKind2D kind;
    };
    // (x, y, z, parent | scale x, y, z, layer) of one slot.
    __attribute__((target("avx2"), always_inline)) static inline __m256 Entry(const Wide& w, uint32_t slot) {
        return _mm256_insertf128_ps(_mm256_castps128_ps256(_mm_loadu_ps(&w.entries[slot].localPosition.x)),
                                    _mm_loadu_ps(&w.scales[slot].localScale.x), 1);
    }
    // The block at y, its probe byte, its four group bytes and its shapes;
    // false, with nothing written, when its siblings are not all of the run.
    template <bool kBoxes, bool kPaths, bool kProbing, bool kPrefetch>
    __attribute__((target("avx2"), always_inline)) static inline bool WideBlock(const Wide& w,
                                                                               const Physics2D::DenseShape* y,
                                                                               uint8_t* probeAt, uint8_t* groupsAt,
                                                                               Shape2D* out, __m256& halves) {
        if constexpr (kPrefetch) {
            const uint32_t a0 = y[kAhead].slot, a2 = y[kAhead + 2].slot;
            __builtin_prefetch(&w.entries[a0]);
            __builtin_prefetch(&w.scales[a0]);
            __builtin_prefetch(&w.entries[a2]);
            __builtin_prefetch(&w.scales[a2]);
        }
        const __m256 e0 = Entry(w, y[0].slot), e1 = Entry(w, y[1].slot), e2 = Entry(w, y[2].slot),
                     e3 = Entry(w, y[3].slot);
        const __m256 lo02 = _mm256_unpacklo_ps(e0, e2), lo13 = _mm256_unpacklo_ps(e1, e3);
        const __m256 position = _mm256_permute2f128_ps(lo02, lo13, 0x20);  // (x0, x2, y0, y2 | x1, x3, y1, y3)
        const __m256 scale = _mm256_permute2f128_ps(lo02, lo13, 0x31);
        // (z0, z2, parent0, parent2 | scale z0, z2, layer0, layer2), and items 1 and 3 the same
        const __m256i home02 = _mm256_castps_si256(_mm256_unpackhi_ps(e0, e2));
        const __m256i home13 = _mm256_castps_si256(_mm256_unpackhi_ps(e1, e3));
        const float* f = reinterpret_cast<const float*>(y);
        const __m256 d01 = _mm256_loadu_ps(f), d23 = _mm256_loadu_ps(f + 8);
        const __m256 slotExtent = _mm256_unpacklo_ps(d01, d23);  // (slot0, slot2, ex0, ex2 | slot1, slot3, ...)
        const __m256 extentFlags = _mm256_unpackhi_ps(d01, d23);  // (ey0, ey2, flags0, flags2 | ...)
        const __m256 extent = kBoxes ? _mm256_shuffle_ps(slotExtent, extentFlags, _MM_SHUFFLE(1, 0, 3, 2))
                                     : _mm256_shuffle_ps(slotExtent, slotExtent, _MM_SHUFFLE(3, 2, 3, 2));
        // Parents, layers and flags all sit in lanes 2, 3, 6 and 7 (the
        // flags with their word's zero rest).
        const __m256i differ = _mm256_or_si256(
            _mm256_or_si256(_mm256_xor_si256(home02, w.wantHome), _mm256_xor_si256(home13, w.wantHome)),
            _mm256_xor_si256(_mm256_castps_si256(extentFlags), w.wantFlags));
        if (!_mm256_testz_si256(differ, w.homeLanes)) return false;
        // (offset + position) + 0 in one add: see the offset in WalkWide.
        const __m256 centre = _mm256_add_ps(w.offset, position);
        const __m256 a = _mm256_and_ps(scale, w.magnitude);
        __m256 half;
        if constexpr (kBoxes) {
            half = _mm256_mul_ps(extent, a);
            // max(hy, hx) in the x lanes, then in both.
            const __m256 larger = _mm256_max_ps(_mm256_permute_ps(half, _MM_SHUFFLE(1, 0, 3, 2)), half);
            halves = _mm256_max_ps(_mm256_permute_ps(larger, _MM_SHUFFLE(1, 0, 1, 0)), halves);
        } else {
            // max(ay, ax) in the x lanes, then in both.
            const __m256 larger = _mm256_max_ps(_mm256_permute_ps(a, _MM_SHUFFLE(1, 0, 3, 2)), a);
            half = _mm256_mul_ps(extent, _mm256_permute_ps(larger, _MM_SHUFFLE(1, 0, 1, 0)));
            halves = _mm256_max_ps(half, halves);
        }
        uint8_t block = 0;
        if constexpr (kProbing) {
            const __m256 hits = _mm256_and_ps(_mm256_cmp_ps(_mm256_sub_ps(centre, half), w.targetMax, _CMP_LE_OS),
                                              _mm256_cmp_ps(w.targetMin, _mm256_add_ps(centre, half), _CMP_LE_OS));
            block = kProbeBlock[uint32_t(_mm256_movemask_ps(hits))];
        }
        if constexpr (kPaths) {
            const size_t j = size_t(y - w.dense);
            float* at = &w.lastCentre[j].x;
            // (x0, y0, x1, y1 | x2, y2, x3, y3) and the block's lanes, each way.
            const __m256i toLanes = _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7);
            const __m256i toRows = _mm256_setr_epi32(0, 2, 4, 6, 1, 3, 5, 7);
            const __m256 moved = _mm256_sub_ps(centre, _mm256_permutevar8x32_ps(_mm256_loadu_ps(at), toLanes));
            const __m256 squares = _mm256_mul_ps(moved, moved);
            const __m256 distance = _mm256_add_ps(squares, _mm256_permute_ps(squares, _MM_SHUFFLE(1, 0, 3, 2)));
            const __m256 reach = _mm256_min_ps(_mm256_permute_ps(half, _MM_SHUFFLE(1, 0, 3, 2)), half);
            const uint32_t far = kXLanes[uint32_t(
                _mm256_movemask_ps(_mm256_cmp_ps(distance, _mm256_mul_ps(reach, reach), _CMP_GT_OS)))];
            _mm256_storeu_ps(at, _mm256_permutevar8x32_ps(centre, toRows));
            if (far != 0) {
                alignas(32) float m[8];
                _mm256_store_ps(m, moved);
                for (uint32_t k = 0; k < 4; ++k) {
                    const uint32_t x = (k >> 1) + 4 * (k & 1u);
                    if ((far >> k) & 1u) w.physics->KeepPath(j + k, {m[x], m[x + 2]});
                }
                block = 0;
            }
        }
        *probeAt = block;
        std::memcpy(groupsAt, &w.groupBytes, 4);
        // Nothing met the target: unless the plan changed, nobody reads
        // these shapes this step (see FillBlanks; WalkWide notes such
        // blocks after the walk).
        if (block == Physics2D::kProbed) return true;
        const __m256 xs = _mm256_unpacklo_ps(centre, half);  // (x0, hx0, x2, hx2 | x1, hx1, x3, hx3)
        const __m256 ys = _mm256_unpackhi_ps(centre, half);
        const __m256 rows01 = _mm256_unpacklo_ps(xs, ys), rows23 = _mm256_unpackhi_ps(xs, ys);
        _mm_storeu_ps(&out[0].cx, _mm256_castps256_ps128(rows01));
        out[0].kind = w.kind;
        _mm_storeu_ps(&out[1].cx, _mm256_extractf128_ps(rows01, 1));
        out[1].kind = w.kind;
        _mm_storeu_ps(&out[2].cx, _mm256_castps256_ps128(rows23));
        out[2].kind = w.kind;
        _mm_storeu_ps(&out[3].cx, _mm256_extractf128_ps(rows23, 1));
        out[3].kind = w.kind;
        return true;
    }
    template <bool kBoxes, bool kPaths, bool kProbing>
    __attribute__((target("avx2"), always_inline)) static inline void WalkWide(Run& run) {
        const size_t n = run.n;
        const int32_t p = int32_t(run.parent), l = run.layer, fl = run.flags;
        // The sum and then + 0 of the narrow steps is one sum with a -0
        // offset taken as +0: (-0 + v) + 0 and +0 + v are the same bits
        // for every v (a NaN included), and with any other offset the sum
        // is never -0, so adding +0 changes nothing.
        const float bx = std::signbit(run.baseX) && run.baseX == 0 ? 0.0f : run.baseX;
        const float by = std::signbit(run.baseY) && run.baseY == 0 ? 0.0f : run.baseY;
        const float x0 = run.targetMinX, x1 = run.targetMaxX, y0 = run.targetMinY, y1 = run.targetMaxY;
        const Wide w{_mm256_setr_epi32(0, 0, p, p, 0, 0, l, l),
                     _mm256_setr_epi32(0, 0, fl, fl, 0, 0, fl, fl),
                     _mm256_setr_epi32(0, 0, -1, -1, 0, 0, -1, -1),
                     _mm256_setr_ps(bx, bx, by, by, bx, bx, by, by),
                     _mm256_castsi256_ps(_mm256_set1_epi32(0x7FFFFFFF)),
                     _mm256_setr_ps(x0, x0, y0, y0, x0, x0, y0, y0),
                     _mm256_setr_ps(x1, x1, y1, y1, x1, x1, y1, y1),
                     run.dense,
                     run.entries,
                     run.scales,
                     run.lastCentre,
                     &run.physics,
                     run.groupBytes,
                     run.kind};
        __m256 halves = _mm256_set_m128(run.halves, run.halves);
        const size_t first = run.j;  // a whole block's start
        const Physics2D::DenseShape* y = run.dense + first;
        uint8_t* probeAt = run.probe + first / 4;
        uint8_t* groupsAt = run.groups + first;
        Shape2D* out = run.shapes + first;
        // Entries asked for a little ahead, then the last blocks without.
        const size_t blocks = (n - first) / 4;
        const size_t ahead = n - first >= kAhead + 4 ? (n - first - kAhead) / 4 : 0;
        size_t left = ahead;
        for (; left != 0; --left, y += 4, ++probeAt, groupsAt += 4, out += 4)
            if (!WideBlock<kBoxes, kPaths, kProbing, true>(w, y, probeAt, groupsAt, out, halves)) break;
        if (left == 0)
            for (left = blocks - ahead; left != 0; --left, y += 4, ++probeAt, groupsAt += 4, out += 4)
                if (!WideBlock<kBoxes, kPaths, kProbing, false>(w, y, probeAt, groupsAt, out, halves)) break;
        run.j = size_t(y - run.dense);
        run.halves = _mm_max_ps(_mm256_extractf128_ps(halves, 1), _mm256_castps256_ps128(halves));
        if constexpr (kProbing) {
            // The blocks that met nothing, a compare for 32 of them.
            const uint8_t* at = run.probe + first / 4;
            const __m256i none = _mm256_set1_epi8(char(Physics2D::kProbed));
            bool blank = run.blank;
            for (; !blank && probeAt - at >= 32; at += 32)
                blank = _mm256_movemask_epi8(
                            _mm256_cmpeq_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(at)), none)) != 0;
            for (; !blank && at < probeAt; ++at) blank = *at == Physics2D::kProbed;
            run.blank = blank;
        }
    }
    __attribute__((target("avx2"))) static void WalkAvx2(Run& run, bool boxes, bool paths) {
        if (run.probing) {
            if (boxes)
                paths ? WalkWide<true, true, true>(run) : WalkWide<true, false, true>(run);
            else
                paths ? WalkWide<false, true, true>(run) : WalkWide<false, false, true>(run);
        } else {
            if (boxes)
                paths ? WalkWide<true, true, false>(run) : WalkWide<true, false, false>(run);
            else
                paths ? WalkWide<false, true, false>(run) : WalkWide<false, false, false>(run);
        }
    }
#endif
    static void Walk(Run& run, bool boxes, bool paths) {
#if defined(ZARNOTH_SIBLINGS_AVX2)
        if (HasAvx2()) {
            WalkAvx2(run, boxes, paths);
            return;
        }
#endif
        WalkBase(run, boxes, paths);
    }
};
#endif

#if defined(ZARNOTH_SIBLINGS_AVX2)
// The direct pass's cell lookups eight items at a time where the processor
// has AVX2: the same operations lane by lane as its four-wide loop, operands
// in the same order and no fused multiply-add, so the same cells and the same
// bounds tests. The items kept are packed in by a shuffle table, not one
// store and add per item.
struct CellLookups {
    struct Args {
        const Shape2D* broad;
        const uint64_t* bitsAt;
        float half, originX, originY, inverse, columns, rows;
        uint32_t perRow, nowhere;
        float bigMinX, bigMaxX, bigMinY, bigMaxY;
    };
    // For eight bits, the places of the set ones, lowest first, a byte each.
    static constexpr std::array<uint64_t, 256> kPack = [] {
        std::array<uint64_t, 256> t{};
        for (uint32_t b = 0; b < 256; ++b) {
            uint32_t n = 0;
            for (uint32_t k = 0; k < 8; ++k)
                if ((b >> k) & 1u) t[b] |= uint64_t(k) << (8 * n++);
        }
        return t;
    }();
    __attribute__((target("avx2"), always_inline)) static inline uint32_t Pack(uint32_t* out, uint32_t first,
                                                                              uint32_t bits) {
        const __m256i at = _mm256_add_epi32(
            _mm256_set1_epi32(int32_t(first)),
            _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(&kPack[bits]))));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), at);
        return uint32_t(__builtin_popcount(bits));
    }
    // Items from i on, eight at a time while eight fit before stop; returns
    // where it stopped. Writes up to eight entries past each count, which
    // stay inside a chunk as an item adds at most one.
    __attribute__((target("avx2"))) static size_t Eight(const Args& a, size_t i, size_t stop, uint32_t* noted,
                                                        uint32_t& count, uint32_t* inLarge, uint32_t& largeCount) {
        const __m256 halfs = _mm256_set1_ps(a.half), ox = _mm256_set1_ps(a.originX), oy = _mm256_set1_ps(a.originY);
        const __m256 scale = _mm256_set1_ps(a.inverse), zero = _mm256_setzero_ps();
        const __m256 width = _mm256_set1_ps(a.columns), height = _mm256_set1_ps(a.rows);
        const __m256 lastX = _mm256_set1_ps(a.columns - 1), lastY = _mm256_set1_ps(a.rows - 1);
        const __m256i perRow = _mm256_set1_epi32(int32_t(a.perRow));
        const __m256i empty = _mm256_set1_epi32(int32_t(a.nowhere));
        const __m256 bigMinX = _mm256_set1_ps(a.bigMinX), bigMaxX = _mm256_set1_ps(a.bigMaxX);
        const __m256 bigMinY = _mm256_set1_ps(a.bigMinY), bigMaxY = _mm256_set1_ps(a.bigMaxY);
        const long long* bits = reinterpret_cast<const long long*>(a.bitsAt);
        uint32_t c = count, lc = largeCount;
        for (; i + 8 <= stop; i += 8) {
            // Items i..i+3 in the low half, i+4..i+7 in the high one, each
            // half transposed as the four-wide loop does.
            const float* q = &a.broad[i].cx;
            const float* r = &a.broad[i + 4].cx;
            const __m256 r0 = _mm256_insertf128_ps(_mm256_castps128_ps256(_mm_loadu_ps(q)), _mm_loadu_ps(r), 1);
            const __m256 r1 = _mm256_insertf128_ps(_mm256_castps128_ps256(_mm_loadu_ps(q + 5)), _mm_loadu_ps(r + 5), 1);
            const __m256 r2 =
                _mm256_insertf128_ps(_mm256_castps128_ps256(_mm_loadu_ps(q + 10)), _mm_loadu_ps(r + 10), 1);
            const __m256 r3 =
                _mm256_insertf128_ps(_mm256_castps128_ps256(_mm_loadu_ps(q + 15)), _mm_loadu_ps(r + 15), 1);
            const __m256 t0 = _mm256_unpacklo_ps(r0, r1), t1 = _mm256_unpacklo_ps(r2, r3);
            const __m256 t2 = _mm256_unpackhi_ps(r0, r1), t3 = _mm256_unpackhi_ps(r2, r3);
            const __m256 cx = _mm256_shuffle_ps(t0, t1, _MM_SHUFFLE(1, 0, 1, 0));
            const __m256 cy = _mm256_shuffle_ps(t0, t1, _MM_SHUFFLE(3, 2, 3, 2));
            const __m256 hx = _mm256_shuffle_ps(t2, t3, _MM_SHUFFLE(1, 0, 1, 0));
            const __m256 hy = _mm256_shuffle_ps(t2, t3, _MM_SHUFFLE(3, 2, 3, 2));
            const uint32_t fits = uint32_t(_mm256_movemask_ps(
                _mm256_and_ps(_mm256_cmp_ps(hx, halfs, _CMP_LE_OS), _mm256_cmp_ps(hy, halfs, _CMP_LE_OS))));
            const __m256 fx = _mm256_mul_ps(_mm256_sub_ps(cx, ox), scale);
            const __m256 fy = _mm256_mul_ps(_mm256_sub_ps(cy, oy), scale);
            const __m256i inside = _mm256_castps_si256(
                _mm256_and_ps(_mm256_and_ps(_mm256_cmp_ps(fx, zero, _CMP_GE_OS), _mm256_cmp_ps(fx, width, _CMP_LT_OS)),
                              _mm256_and_ps(_mm256_cmp_ps(fy, zero, _CMP_GE_OS), _mm256_cmp_ps(fy, height, _CMP_LT_OS))));
            const __m256i ix = _mm256_cvttps_epi32(_mm256_min_ps(_mm256_max_ps(fx, zero), lastX));
            const __m256i iy = _mm256_cvttps_epi32(_mm256_min_ps(_mm256_max_ps(fy, zero), lastY));
            const __m256i at = _mm256_add_epi32(_mm256_madd_epi16(iy, perRow), ix);
            const __m256i cell = _mm256_or_si256(_mm256_and_si256(inside, at), _mm256_andnot_si256(inside, empty));
            const __m256i lo = _mm256_i32gather_epi64(bits, _mm256_castsi256_si128(cell), 8);
            const __m256i hi = _mm256_i32gather_epi64(bits, _mm256_extracti128_si256(cell, 1), 8);
            const __m256i none = _mm256_setzero_si256();
            const uint32_t blank =
                uint32_t(_mm256_movemask_pd(_mm256_castsi256_pd(_mm256_cmpeq_epi64(lo, none)))) |
                uint32_t(_mm256_movemask_pd(_mm256_castsi256_pd(_mm256_cmpeq_epi64(hi, none)))) << 4;
            c += Pack(noted + c, uint32_t(i), (~fits | ~blank) & 0xFFu);
            const __m256 hits = _mm256_and_ps(
                _mm256_and_ps(_mm256_cmp_ps(_mm256_sub_ps(cx, hx), bigMaxX, _CMP_LE_OS),
                              _mm256_cmp_ps(bigMinX, _mm256_add_ps(cx, hx), _CMP_LE_OS)),
                _mm256_and_ps(_mm256_cmp_ps(_mm256_sub_ps(cy, hy), bigMaxY, _CMP_LE_OS),
                              _mm256_cmp_ps(bigMinY, _mm256_add_ps(cy, hy), _CMP_LE_OS)));
            lc += Pack(inLarge + lc, uint32_t(i), uint32_t(_mm256_movemask_ps(hits)) & fits);
        }
        count = c;
        largeCount = lc;
        return i;
    }
};
#endif

void Physics2D::ReadColliders() {
    const size_t n = dense_.size();
    shapes_.resize(n);
    group_.resize(n);
    swept_ = false;
    for (const uint32_t i : sweptItems_) moved_[i] = Vec2{0, 0};
    sweptItems_.clear();
    tally_.fill(0);
    blank_.fill(0);
    runEnds_.clear();
    const TransformStore& store = *store_;
    // Most colliders (bullets) sit at the root or under one plain root, their
    // pool, shared with their neighbours: the parent is looked at once per
    // run of siblings instead of once per collider.
    uint32_t lastParent = TransformData::kNoParent;
    bool lastParentPlain = false;
    Vec3 lastParentPosition{};
    // Items come in runs of one group: the run's count stays in a register.
    uint8_t runGroup = 0;
    uint32_t runBase = 0, runLength = 0;
    float runHalf = 0;
    groupHalf_.fill(0);
    DenseShape* dense = dense_.data();
    Shape2D* shapes = shapes_.data();
    uint8_t* groups = group_.data();
    Vec2* lastCentre = lastCentre_.data();
    GrowFor(probe_, (n + 3) / 4);
    probe_.resize((n + 3) / 4);
    uint8_t* probe = probe_.data();
    // Pooled bullets come and go, so registration order wanders over the
    // store: ask for the entries a little ahead.
    constexpr size_t kAhead = 32;
    for (size_t i = 0; i < n; ++i) {
        if (i + kAhead < n) {
            __builtin_prefetch(&store.at(dense[i + kAhead].slot));
            __builtin_prefetch(&store.ScaleAt(dense[i + kAhead].slot));
        }
        DenseShape& x = dense[i];
        const uint32_t slot = x.slot;
        const TransformData& d = store.at(slot);
        const uint32_t parent = d.parent;
        bool plain = true;
        float baseX = 0, baseY = 0;
        if (parent != TransformData::kNoParent) {
            if (parent != lastParent) {
                lastParent = parent;
                lastParentPlain = store.IsPlainRoot(parent);
                lastParentPosition = store.at(parent).localPosition;
            }
            plain = lastParentPlain;
            baseX = lastParentPosition.x;
            baseY = lastParentPosition.y;
        }
        // Worked out in registers and written field by field: a whole
        // Shape2D built aside and copied stalls on its own stores, and one
        // read back from memory waits on them.
        float cx, cy, hx, hy;
        ShapeKind2D kind;
        ShapeOf(i, d, plain, baseX, baseY, cx, cy, hx, hy, kind);
        Shape2D& shape = shapes[i];
        shape.cx = cx;
        shape.cy = cy;
        shape.hx = hx;
        shape.hy = hy;
        shape.kind = kind;
        if (x.flags & kContinuous) {
            Vec2& last = lastCentre[i];
            if (x.flags & kHasLast) {
                const Vec2 moved{cx - last.x, cy - last.y};
                // A move within the shape's own smaller half extent leaves no
                // gap a target could slip through; only longer ones are swept.
                const float reach = std::min(hx, hy);
                if (moved.x * moved.x + moved.y * moved.y > reach * reach) KeepPath(i, moved);
            } else {
                x.flags |= kHasLast;
            }
            last = {cx, cy};
        }
        const int32_t layer = store.ScaleAt(slot).layer;
        const uint8_t g = uint8_t(LayerIndex(layer) | ((x.flags & kQuiet) ? kQuietGroup : 0));
        groups[i] = g;
        probe[i >> 2] = 0;
        if (g != runGroup) {
            if (i > 0) runEnds_.push_back(uint32_t(i));
            tally_[runGroup] += runLength;
            groupHalf_[runGroup] = std::max(groupHalf_[runGroup], runHalf);
            runGroup = g;
            runBase = tally_[g];
            runLength = 0;
            runHalf = 0;
        }
        runHalf = std::max(runHalf, std::max(hx, hy));
        const uint32_t seen = runBase + runLength++;
        if (seen < kFewTargets) firstItems_[g][seen] = uint32_t(i);

        // The siblings that follow with the same parent, layer and settings
        // (a bullet batch), once the group's few first items are noted: the
        // same work as above, with every test that a run shares made once.
        if (!plain || (x.flags & kOffset) || runBase + runLength < kFewTargets) continue;
        const uint8_t flags = x.flags;  // with kHasLast as just set
        const bool box = flags & kBox, continuous = flags & kContinuous;
        // Sibling j one by one, or false when it is not one.
        auto sibling = [&](size_t j) {
            if (j + kAhead < n) {
                __builtin_prefetch(&store.at(dense[j + kAhead].slot));
                __builtin_prefetch(&store.ScaleAt(dense[j + kAhead].slot));
            }
            const DenseShape& y = dense[j];
            const TransformData& e = store.at(y.slot);
            const TransformScale& es = store.ScaleAt(y.slot);
            if ((y.flags != flags) | (e.parent != parent) | (es.layer != layer)) return false;
            const float ex = (baseX + e.localPosition.x) + 0.0f;
            const float ey = (baseY + e.localPosition.y) + 0.0f;
            const float sx = std::fabs(es.localScale.x), sy = std::fabs(es.localScale.y);
            const float ehx = y.extent.x * (box ? sx : std::max(sx, sy));
            const float ehy = box ? y.extent.y * sy : ehx;
            Shape2D& out = shapes[j];
            out.cx = ex;
            out.cy = ey;
            out.hx = ehx;
            out.hy = ehy;
            out.kind = box ? ShapeKind2D::Box : ShapeKind2D::Circle;
            if (continuous) {
                Vec2& last = lastCentre[j];
                const Vec2 moved{ex - last.x, ey - last.y};
                const float reach = std::min(ehx, ehy);
                if (moved.x * moved.x + moved.y * moved.y > reach * reach) KeepPath(j, moved);
                last = {ex, ey};
            }
            groups[j] = g;
            runHalf = std::max(runHalf, std::max(ehx, ehy));
            probe[j >> 2] = 0;
            return true;
        };
        size_t j = i + 1;
        bool more = true;
#if defined(__SSE2__)
        // One by one up to a whole block, so that each four-wide step below
        // is one block.
        for (; j < n && (j & 3) != 0; ++j)
            if (!sibling(j)) {
                more = false;
                break;
            }
        // Four siblings at a time while they last, each lane the very
        // operations of sibling(): their entries and settings turned into
        // columns, the shapes worked out side by side and turned back into
        // rows.
        if (more) {
            static_assert(offsetof(TransformData, parent) == 12 && sizeof(TransformData) == 16 &&
                          offsetof(TransformScale, layer) == 12 && sizeof(TransformScale) == 16);
            static_assert(offsetof(DenseShape, extent) == 4 && offsetof(DenseShape, flags) == 12 &&
                          sizeof(DenseShape) == 16);
            static_assert(offsetof(Shape2D, hy) == 12 && offsetof(Shape2D, kind) == 16 && sizeof(Shape2D) == 20);
            const TransformData* entries = &store.at(0);
            const TransformScale* scales = &store.ScaleAt(0);
            const ShapeKind2D kind = box ? ShapeKind2D::Box : ShapeKind2D::Circle;
            const uint32_t groupBytes = g * 0x01010101u;
            // The target to test against, its bounds as the direct pass
            // works them out (a NaN bound meets nothing, as there). One the
            // pass has not come to yet, a ship that came back after the
            // bullets say, is worked out ahead, the same way it will be.
            const uint32_t guess = guess_[g];
            const bool probing = guess < n && guess != i && !(dense[guess].flags & kContinuous);
            Shape2D target = shapes[i];
            if (probing && guess < i) {
                target = shapes[guess];
            } else if (probing) {
                const TransformData& t = store.at(dense[guess].slot);
                bool tplain = true;
                float tx = 0, ty = 0;
                if (t.parent != TransformData::kNoParent) {
                    tplain = store.IsPlainRoot(t.parent);
                    tx = store.at(t.parent).localPosition.x;
                    ty = store.at(t.parent).localPosition.y;
                }
                ShapeOf(guess, t, tplain, tx, ty, target.cx, target.cy, target.hx, target.hy, target.kind);
            }
            SiblingBlocks::Run run{*this,
                                   dense,
                                   entries,
                                   scales,
                                   shapes,
                                   groups,
                                   probe,
                                   lastCentre,
                                   n,
                                   parent,
                                   layer,
                                   flags,
                                   groupBytes,
                                   kind,
                                   baseX,
                                   baseY,
                                   probing,
                                   target.minX(),
                                   target.maxX(),
                                   target.minY(),
                                   target.maxY(),
                                   j,
                                   _mm_set1_ps(runHalf),
                                   false};
            SiblingBlocks::Walk(run, box, continuous);
            j = run.j;
            blank_[g] |= uint8_t(run.blank);
            const __m128 halves = run.halves;
            const __m128 pair = _mm_max_ps(_mm_movehl_ps(halves, halves), halves);
            runHalf = std::max(runHalf, _mm_cvtss_f32(_mm_max_ss(_mm_shuffle_ps(pair, pair, _MM_SHUFFLE(1, 1, 1, 1)), pair)));
        }
#endif
        if (more)
            while (j < n && sibling(j)) ++j;
        runLength += uint32_t(j - i - 1);
        i = j - 1;
    }
    if (n > 0) runEnds_.push_back(uint32_t(n));
    tally_[runGroup] += runLength;
    groupHalf_[runGroup] = std::max(groupHalf_[runGroup], runHalf);
    // The broadphase works on the box around each path: it stands in for
    // the shape until the pairs are found, the shape kept aside for Meet.
    for (const uint32_t i : sweptItems_) {
        const Vec2 d = moved_[i];
        const Shape2D s = shapes_[i];
        ownShapes_[i] = s;
        const float x0 = std::min(s.minX(), s.minX() - d.x), x1 = std::max(s.maxX(), s.maxX() - d.x);
        const float y0 = std::min(s.minY(), s.minY() - d.y), y1 = std::max(s.maxY(), s.maxY() - d.y);
        shapes_[i] = Shape2D::Box({(x0 + x1) * 0.5f, (y0 + y1) * 0.5f}, {(x1 - x0) * 0.5f, (y1 - y0) * 0.5f});
    }
    layerStart_[0] = 0;
    for (size_t l = 0; l < size_t(kLayerCount); ++l) {
        const size_t q = l | kQuietGroup;
        loudCount_[l] = tally_[l];
        layerStart_[l + 1] = layerStart_[l] + tally_[l] + tally_[q];
    }
}

void Physics2D::FillBlanks(uint8_t g) {
    if (!blank_[g]) return;
    blank_[g] = 0;
    const TransformStore& store = *store_;
    const uint8_t* probe = probe_.data();
    for (size_t k = 0, blocks = probe_.size(); k < blocks; ++k) {
        if (probe[k] != kProbed || group_[4 * k] != g) continue;
        // A four-wide step's siblings: a plain parent or none, no offset.
        for (size_t i = 4 * k; i < 4 * k + 4; ++i) {
            const TransformData& e = store.at(dense_[i].slot);
            float baseX = 0, baseY = 0;
            if (e.parent != TransformData::kNoParent) {
                const Vec3& at = store.at(e.parent).localPosition;
                baseX = at.x;
                baseY = at.y;
            }
            // No path was kept in a probed block: its broadphase box is the shape.
            Shape2D& out = shapes_[i];
            ShapeOf(i, e, true, baseX, baseY, out.cx, out.cy, out.hx, out.hy, out.kind);
        }
    }
}

void Physics2D::FindPairs() {
    pairs_.clear();
    passing_.clear();
    current_.clear();
    // The last step's keys have left the caches since (a frame draws in
    // between); the pairs found below look them up all through the pass.
    for (size_t at = 0; at < carried_.size(); at += 64 / sizeof(uint64_t)) __builtin_prefetch(&carried_[at], 0, 2);
    ++steps_;
    const Shape2D* broad = shapes_.data();
    FindDirectPairs(broad);
    FindGridPairs(broad);
    for (const uint32_t i : sweptItems_) shapes_[i] = ownShapes_[i];
}

// Layer a walks its colliders and meets every meeting layer that is smaller
// (ties: the later layer walks), so many bullets against a few targets cost
// one pass over the bullets. Its loud colliders meet all of the other layer,
// its quiet ones only the loud part; each of the two, and a layer meeting
// itself, goes here when what it meets is few and to the grids otherwise.
namespace {
struct Partners {
    std::array<uint8_t, Physics2D::kLayerCount> layer;
    size_t count = 0;
};
}  // namespace

template <class Visit>
void Physics2D::ForEachWalkingPair(Visit visit) const {
    // By the bits of the layers with members: a game uses a handful of the
    // 32, and every step walks these pairs twice.
    uint32_t present = 0;
    for (size_t l = 0; l < size_t(kLayerCount); ++l) present |= uint32_t(Count(l) != 0) << l;
    for (uint32_t as = present; as != 0; as &= as - 1) {
        const size_t a = size_t(__builtin_ctz(as));
        const uint32_t na = Count(a);
        for (uint32_t bs = matrix_[a] & present & ~(1u << a); bs != 0; bs &= bs - 1) {
            const size_t b = size_t(__builtin_ctz(bs));
            const uint32_t nb = Count(b);
            if (nb > na || (nb == na && b > a)) continue;
            visit(a, na, b, nb);
        }
    }
}

void Physics2D::FindDirectPairs(const Shape2D* broad) {
    // Which layers' members are wanted: all of them, or the loud ones only.
    uint32_t wantAll = 0, wantLoud = 0;
    std::array<uint32_t, kLayerCount> loudTargets{}, quietTargets{}, selfDirect{};
    bool any = false;
    ForEachWalkingPair([&](size_t a, uint32_t na, size_t b, uint32_t nb) {
        if (loudCount_[a] > 0 && nb <= kFewTargets) {
            loudTargets[a] |= 1u << b;
            wantAll |= 1u << b;
            any = true;
        }
        if (loudCount_[a] < na && loudCount_[b] > 0 && loudCount_[b] <= kFewTargets) {
            quietTargets[a] |= 1u << b;
            wantLoud |= 1u << b;
            any = true;
        }
    });
    for (size_t a = 0; a < size_t(kLayerCount); ++a) {
        const uint32_t na = Count(a);
        if (na > 0 && loudCount_[a] > 0 && ((matrix_[a] >> a) & 1u) && na <= kFewTargets) {
            selfDirect[a] = 1;
            wantAll |= 1u << a;
            any = true;
        }
    }
    direct_.fill({});
    // This step's one-target groups are the read pass's guesses for the next.
    std::array<uint32_t, kGroupCount> guess = guess_;
    guess_.fill(kNoGuess);
    if (!any) return;

    // The few layers' items, loud ones first.
    for (size_t l = 0; l < size_t(kLayerCount); ++l) {
        uint32_t count = 0;
        for (int quiet = 0; quiet < 2; ++quiet) {
            if (!((quiet ? wantAll : wantAll | wantLoud) >> l & 1u)) continue;
            const size_t g = quiet ? l | kQuietGroup : l;
            // A wanted group has at most kFewTargets items: the read pass noted them all.
            for (uint32_t k = 0, end = std::min(tally_[g], kFewTargets); k < end; ++k)
                members_[l][count++] = firstItems_[g][k];
        }
        memberCount_[l] = count;
    }

    // Per walking group, its targets side by side.
    targetMinX_.clear();
    targetMaxX_.clear();
    targetMinY_.clear();
    targetMaxY_.clear();
    targetItem_.clear();
    cellBits_.clear();
    auto add = [&](uint32_t layers, bool loudOnly) {
        for (; layers != 0; layers &= layers - 1) {
            const size_t b = size_t(__builtin_ctz(layers));
            const uint32_t count = loudOnly ? loudCount_[b] : memberCount_[b];
            for (uint32_t k = 0; k < count; ++k) {
                const uint32_t item = members_[b][k];
                const Shape2D& s = broad[item];
                targetMinX_.push_back(s.minX());
                targetMaxX_.push_back(s.maxX());
                targetMinY_.push_back(s.minY());
                targetMaxY_.push_back(s.maxY());
                targetItem_.push_back(item);
            }
        }
    };
    auto pad = [&] {
        // A NaN bound meets nothing.
        const float never = std::numeric_limits<float>::quiet_NaN();
        while (targetItem_.size() % kTargetBlock != 0) {
            targetMinX_.push_back(never);
            targetMaxX_.push_back(never);
            targetMinY_.push_back(never);
            targetMaxY_.push_back(never);
            targetItem_.push_back(0);
        }
        return uint32_t(targetItem_.size());
    };
    for (size_t a = 0; a < size_t(kLayerCount); ++a) {
        Range& loud = direct_[a];
        loud.begin = uint32_t(targetItem_.size());
        add(loudTargets[a], false);
        loud.end = uint32_t(targetItem_.size());
        loud.blockEnd = pad();
        Range& quiet = direct_[a | kQuietGroup];
        quiet.begin = uint32_t(targetItem_.size());
        add(quietTargets[a], true);
        quiet.end = uint32_t(targetItem_.size());
        quiet.blockEnd = pad();
    }

    const float* __restrict minX = targetMinX_.data();
    const float* __restrict maxX = targetMaxX_.data();
    const float* __restrict minY = targetMinY_.data();
    const float* __restrict maxY = targetMaxY_.data();
    const size_t n = group_.size();
    const uint8_t* groups = group_.data();
    auto meet = [&](uint32_t i, uint32_t item) {
        Meet(i, item);
    };
    // Items come in runs of one group (a bullet batch registers together),
    // and a run tests the same targets throughout. The read pass noted
    // where each ends.
    const uint32_t* nextEnd = runEnds_.data();
    auto runEnd = [&](size_t i) {
        while (*nextEnd <= i) ++nextEnd;
        return size_t(*nextEnd);
    };
    for (size_t i = 0; i < n;) {
        const uint8_t g = groups[i];
        const Range r = direct_[g];
        if (r.begin == r.end) {
            i = runEnd(i);
            continue;
        }
        if (r.end - r.begin != 1 || targetItem_[r.begin] != guess[g]) FillBlanks(g);
#if defined(__SSE2__)
        if (r.end - r.begin == 1) {
            // One target, the ship.
            const uint32_t item = targetItem_[r.begin];
            guess_[g] = item;
            const size_t end = runEnd(i);
            // Four items to a test: their shapes turned into columns, then
            // BoundsOverlap's four comparisons lane by lane.
            const __m128 targetMinX = _mm_set1_ps(minX[r.begin]), targetMaxX = _mm_set1_ps(maxX[r.begin]);
            const __m128 targetMinY = _mm_set1_ps(minY[r.begin]), targetMaxY = _mm_set1_ps(maxY[r.begin]);
            auto testFour = [&](size_t at) {
                const float* q = &broad[at].cx;
                __m128 cx = _mm_loadu_ps(q), cy = _mm_loadu_ps(q + 5), hx = _mm_loadu_ps(q + 10),
                       hy = _mm_loadu_ps(q + 15);
                _MM_TRANSPOSE4_PS(cx, cy, hx, hy);
                const __m128 hits = _mm_and_ps(
                    _mm_and_ps(_mm_cmple_ps(_mm_sub_ps(cx, hx), targetMaxX), _mm_cmple_ps(targetMinX, _mm_add_ps(cx, hx))),
                    _mm_and_ps(_mm_cmple_ps(_mm_sub_ps(cy, hy), targetMaxY), _mm_cmple_ps(targetMinY, _mm_add_ps(cy, hy))));
                uint32_t bits = uint32_t(_mm_movemask_ps(hits));
                while (bits != 0) {
                    meet(uint32_t(at) + uint32_t(__builtin_ctz(bits)), item);
                    bits &= bits - 1;
                }
            };
            // The four sides of the bounds in one compare, the item's far
            // sides negated so that all four read "<=".
            const __m128 target = _mm_setr_ps(maxX[r.begin], maxY[r.begin], -minX[r.begin], -minY[r.begin]);
            const __m128 sign = _mm_setr_ps(0.0f, 0.0f, -0.0f, -0.0f);
            auto testOne = [&](size_t at) {
                const Shape2D& q = broad[at];
                const __m128 centre = _mm_setr_ps(q.cx, q.cy, q.cx, q.cy);
                const __m128 half = _mm_setr_ps(q.hx, q.hy, q.hx, q.hy);
                const __m128 lo = _mm_sub_ps(centre, half), hi = _mm_add_ps(centre, half);
                // (minX, minY, -maxX, -maxY)
                const __m128 sides = _mm_xor_ps(_mm_shuffle_ps(lo, hi, _MM_SHUFFLE(1, 0, 1, 0)), sign);
                if (_mm_movemask_ps(_mm_cmple_ps(sides, target)) == 0xF) meet(uint32_t(at), item);
            };
            for (; i < end && (i & 3) != 0; ++i) testOne(i);
            if (guess[g] == item) {
                // The read pass tested against this very item: its bits
                // stand for a probed block, and sixteen blocks that meet
                // nothing pass in one compare.
                const uint8_t* probe = probe_.data();
                auto takeBlock = [&](size_t at) {
                    const uint8_t b = probe[at >> 2];
                    if (!(b & kProbed)) {
                        testFour(at);
                        return;
                    }
                    for (uint32_t bits = b & 0xFu; bits != 0; bits &= bits - 1)
                        meet(uint32_t(at) + uint32_t(__builtin_ctz(bits)), item);
                };
                const __m128i none = _mm_set1_epi8(char(kProbed));
                for (; i + 64 <= end; i += 64) {
                    const __m128i blocks = _mm_loadu_si128(reinterpret_cast<const __m128i*>(probe + (i >> 2)));
                    uint32_t busy = uint32_t(_mm_movemask_epi8(_mm_cmpeq_epi8(blocks, none))) ^ 0xFFFFu;
                    for (; busy != 0; busy &= busy - 1) takeBlock(i + 4 * size_t(__builtin_ctz(busy)));
                }
                for (; i + 4 <= end; i += 4) takeBlock(i);
            } else {
                for (; i + 4 <= end; i += 4) testFour(i);
            }
            for (; i < end; ++i) testOne(i);
            continue;
        }
#endif
        TargetCells& cells = targetCells_[g];
        if (cells.builtAt != steps_) {
            cells.builtAt = steps_;
            cells.usable = r.end - r.begin > kTargetBlock && BuildTargetCells(g, r);
        }
        auto testBlocks = [&](uint32_t i) {
            const Shape2D& q = broad[i];
            const float x0 = q.minX(), x1 = q.maxX(), y0 = q.minY(), y1 = q.maxY();
            // The bounds test of a block of targets at once, one bit per
            // target; most items meet none. The same comparisons as
            // BoundsOverlap.
            for (uint32_t t = r.begin; t < r.blockEnd; t += kTargetBlock) {
#if defined(__SSE2__)
                const __m128 hits = _mm_and_ps(
                    _mm_and_ps(_mm_cmple_ps(_mm_set1_ps(x0), _mm_loadu_ps(maxX + t)),
                               _mm_cmple_ps(_mm_loadu_ps(minX + t), _mm_set1_ps(x1))),
                    _mm_and_ps(_mm_cmple_ps(_mm_set1_ps(y0), _mm_loadu_ps(maxY + t)),
                               _mm_cmple_ps(_mm_loadu_ps(minY + t), _mm_set1_ps(y1))));
                uint32_t bits = uint32_t(_mm_movemask_ps(hits));
#else
                uint32_t bits = 0;
                for (uint32_t b = 0; b < kTargetBlock; ++b)
                    bits |= uint32_t(x0 <= maxX[t + b] && minX[t + b] <= x1 && y0 <= maxY[t + b] && minY[t + b] <= y1)
                            << b;
#endif
                while (bits != 0) {
                    const uint32_t item = targetItem_[t + uint32_t(__builtin_ctz(bits))];
                    bits &= bits - 1;
                    meet(i, item);
                }
            }
        };
        if (cells.usable) {
            // First the lookups, without a branch: the items whose cell holds
            // a target (or that are too large for the grid) are noted and
            // tested after, so the many that meet nothing cost no
            // mispredicted jump.
            const float half = cells.half, originX = cells.originX, originY = cells.originY;
            const float inverse = cells.inverse, columns = float(cells.columns), rows = float(cells.rows);
            const uint64_t* bitsAt = cellBits_.data() + cells.first;
            const uint32_t nowhere = cells.columns * cells.rows;  // a cell that is always empty
            const size_t end = runEnd(i);
            // The large target's bounds, NaN (meeting nothing) when there is none.
            const uint32_t large = cells.large;
            const float never = std::numeric_limits<float>::quiet_NaN();
            const bool hasLarge = large != kNoLarge;
            const float largeMinX = hasLarge ? minX[large] : never, largeMaxX = hasLarge ? maxX[large] : never;
            const float largeMinY = hasLarge ? minY[large] : never, largeMaxY = hasLarge ? maxY[large] : never;
            const uint32_t largeItem = hasLarge ? targetItem_[large] : 0;
            uint32_t largeMet = 0;
            while (i < end) {
                constexpr size_t kChunk = 256;
                std::array<uint32_t, kChunk> noted, inLarge;
                uint32_t count = 0, largeCount = 0;
                const size_t stop = std::min(end, i + kChunk);
#if defined(__SSE2__)
                const __m128 origin = _mm_setr_ps(originX, originY, 0, 0), scale = _mm_set1_ps(inverse);
                const __m128 size = _mm_setr_ps(columns, rows, 1, 1), zero = _mm_setzero_ps();
                const __m128 last = _mm_setr_ps(columns - 1, rows - 1, 0, 0);
                {
                    // Four items at a time, the lanes doing what the loop
                    // below does for one: their shapes turned into columns.
                    const __m128 halfs = _mm_set1_ps(half), ox = _mm_set1_ps(originX), oy = _mm_set1_ps(originY);
                    const __m128 width = _mm_set1_ps(columns), height = _mm_set1_ps(rows);
                    const __m128 lastX = _mm_set1_ps(columns - 1), lastY = _mm_set1_ps(rows - 1);
                    // Rows and columns are at most 64: a 16-bit multiply gives the cell.
                    const __m128i perRow = _mm_set1_epi32(int32_t(cells.columns));
                    const __m128i empty = _mm_set1_epi32(int32_t(nowhere));
                    const __m128 bigMinX = _mm_set1_ps(largeMinX), bigMaxX = _mm_set1_ps(largeMaxX);
                    const __m128 bigMinY = _mm_set1_ps(largeMinY), bigMaxY = _mm_set1_ps(largeMaxY);
#if defined(ZARNOTH_SIBLINGS_AVX2)
                    if (HasAvx2()) {
                        const CellLookups::Args args{broad,     bitsAt,    half,      originX,   originY,
                                                     inverse,   columns,   rows,      cells.columns, nowhere,
                                                     largeMinX, largeMaxX, largeMinY, largeMaxY};
                        i = CellLookups::Eight(args, i, stop, noted.data(), count, inLarge.data(), largeCount);
                    }
#endif
                    for (; i + 4 <= stop; i += 4) {
                        const float* q = &broad[i].cx;
                        __m128 cx = _mm_loadu_ps(q), cy = _mm_loadu_ps(q + 5), hx = _mm_loadu_ps(q + 10),
                               hy = _mm_loadu_ps(q + 15);
                        _MM_TRANSPOSE4_PS(cx, cy, hx, hy);
                        const uint32_t fits =
                            uint32_t(_mm_movemask_ps(_mm_and_ps(_mm_cmple_ps(hx, halfs), _mm_cmple_ps(hy, halfs))));
                        const __m128 fx = _mm_mul_ps(_mm_sub_ps(cx, ox), scale);
                        const __m128 fy = _mm_mul_ps(_mm_sub_ps(cy, oy), scale);
                        const __m128i inside = _mm_castps_si128(
                            _mm_and_ps(_mm_and_ps(_mm_cmpge_ps(fx, zero), _mm_cmplt_ps(fx, width)),
                                       _mm_and_ps(_mm_cmpge_ps(fy, zero), _mm_cmplt_ps(fy, height))));
                        const __m128i ix = _mm_cvttps_epi32(_mm_min_ps(_mm_max_ps(fx, zero), lastX));
                        const __m128i iy = _mm_cvttps_epi32(_mm_min_ps(_mm_max_ps(fy, zero), lastY));
                        const __m128i at = _mm_add_epi32(_mm_madd_epi16(iy, perRow), ix);
                        alignas(16) uint32_t cell[4];
                        _mm_store_si128(reinterpret_cast<__m128i*>(cell),
                                        _mm_or_si128(_mm_and_si128(inside, at), _mm_andnot_si128(inside, empty)));
                        for (uint32_t k = 0; k < 4; ++k) {
                            noted[count] = uint32_t(i) + k;
                            count += (((fits >> k) & 1u) ^ 1u) | uint32_t(bitsAt[cell[k]] != 0);
                        }
                        // The large target, by the comparisons of the blocks'
                        // test; an item that does not fit takes that test
                        // with all targets.
                        const __m128 hits = _mm_and_ps(
                            _mm_and_ps(_mm_cmple_ps(_mm_sub_ps(cx, hx), bigMaxX), _mm_cmple_ps(bigMinX, _mm_add_ps(cx, hx))),
                            _mm_and_ps(_mm_cmple_ps(_mm_sub_ps(cy, hy), bigMaxY), _mm_cmple_ps(bigMinY, _mm_add_ps(cy, hy))));
                        const uint32_t met = uint32_t(_mm_movemask_ps(hits)) & fits;
                        for (uint32_t k = 0; k < 4; ++k) {
                            inLarge[largeCount] = uint32_t(i) + k;
                            largeCount += (met >> k) & 1u;
                        }
                    }
                }
#endif
                for (; i < stop; ++i) {
                    const Shape2D& q = broad[i];
                    const uint32_t fits = uint32_t(q.hx <= half) & uint32_t(q.hy <= half);
                    // A centre outside every target's widened bounds (or not
                    // a number at all) meets none of them: it reads the empty
                    // cell.
#if defined(__SSE2__)
                    const __m128 f = _mm_mul_ps(_mm_sub_ps(_mm_setr_ps(q.cx, q.cy, 0, 0), origin), scale);
                    const uint32_t inside =
                        uint32_t((_mm_movemask_ps(_mm_and_ps(_mm_cmpge_ps(f, zero), _mm_cmplt_ps(f, size))) & 3) == 3);
                    // max takes its second operand for a NaN: the clamped
                    // lanes always convert.
                    const __m128i at = _mm_cvttps_epi32(_mm_min_ps(_mm_max_ps(f, zero), last));
                    const uint32_t ix = uint32_t(_mm_cvtsi128_si32(at));
                    const uint32_t iy = uint32_t(_mm_cvtsi128_si32(_mm_shuffle_epi32(at, _MM_SHUFFLE(1, 1, 1, 1))));
#else
                    const float fx = (q.cx - originX) * inverse, fy = (q.cy - originY) * inverse;
                    const uint32_t inside = uint32_t(fx >= 0) & uint32_t(fx < columns) & uint32_t(fy >= 0) & uint32_t(fy < rows);
                    const uint32_t ix = inside ? uint32_t(fx) : 0, iy = inside ? uint32_t(fy) : 0;
#endif
                    const uint32_t mask = 0u - inside;
                    const uint32_t cell = ((iy * cells.columns + ix) & mask) | (nowhere & ~mask);
                    noted[count] = uint32_t(i);
                    count += (fits ^ 1u) | uint32_t(bitsAt[cell] != 0);
                    inLarge[largeCount] = uint32_t(i);
                    largeCount += uint32_t(fits && q.minX() <= largeMaxX && largeMinX <= q.maxX() &&
                                           q.minY() <= largeMaxY && largeMinY <= q.maxY());
                }
                // Those that meet the large target, apart: a call inside the
                // loops above would keep their constants out of registers.
                largeMet += largeCount;
                for (uint32_t k = 0; k < largeCount; ++k) meet(inLarge[k], largeItem);
                for (uint32_t k = 0; k < count; ++k) {
                    const uint32_t item = noted[k];
                    const Shape2D& q = broad[item];
                    if (!(q.hx <= half && q.hy <= half)) {
                        testBlocks(item);
                        continue;
                    }
                    const float fx = (q.cx - originX) * inverse, fy = (q.cy - originY) * inverse;
                    uint64_t bits = bitsAt[uint32_t(fy) * cells.columns + uint32_t(fx)];
                    const float x0 = q.minX(), x1 = q.maxX(), y0 = q.minY(), y1 = q.maxY();
#if defined(__SSE2__)
                    // The blocks of four that hold one of the cell's targets,
                    // a compare each instead of a branch per side; the
                    // range starts on a whole block.
                    const __m128 qx0 = _mm_set1_ps(x0), qx1 = _mm_set1_ps(x1);
                    const __m128 qy0 = _mm_set1_ps(y0), qy1 = _mm_set1_ps(y1);
                    while (bits != 0) {
                        const uint32_t b = uint32_t(__builtin_ctzll(bits)) & ~(kTargetBlock - 1);
                        const uint32_t t = r.begin + b;
                        const __m128 hits = _mm_and_ps(
                            _mm_and_ps(_mm_cmple_ps(qx0, _mm_loadu_ps(maxX + t)), _mm_cmple_ps(_mm_loadu_ps(minX + t), qx1)),
                            _mm_and_ps(_mm_cmple_ps(qy0, _mm_loadu_ps(maxY + t)), _mm_cmple_ps(_mm_loadu_ps(minY + t), qy1)));
                        uint32_t met = uint32_t(_mm_movemask_ps(hits)) & uint32_t(bits >> b) & 0xFu;
                        bits &= ~(uint64_t(0xF) << b);
                        while (met != 0) {
                            const uint32_t k = b + uint32_t(__builtin_ctz(met));
                            ++cells.met[k];
                            meet(item, targetItem_[r.begin + k]);
                            met &= met - 1;
                        }
                    }
#endif
                    while (bits != 0) {
                        const uint32_t t = r.begin + uint32_t(__builtin_ctzll(bits));
                        bits &= bits - 1;
                        if (x0 <= maxX[t] && minX[t] <= x1 && y0 <= maxY[t] && minY[t] <= y1) {
                            ++cells.met[t - r.begin];
                            meet(item, targetItem_[t]);
                        }
                    }
                }
            }
            if (hasLarge) cells.met[large - r.begin] += largeMet;
            continue;
        }
        for (; i < n && groups[i] == g; ++i) testBlocks(uint32_t(i));
    }

    // A small layer meeting itself: a quiet item is found only from the loud
    // side, and a loud pair from its lower item.
    for (size_t a = 0; a < size_t(kLayerCount); ++a) {
        if (!selfDirect[a]) continue;
        const uint32_t* m = members_[a].data();
        const uint32_t count = memberCount_[a], loud = loudCount_[a];
        for (uint32_t k = 0; k < loud; ++k) {
            const uint32_t i = m[k];
            const Shape2D& q = broad[i];
            for (uint32_t j = 0; j < count; ++j) {
                const uint32_t other = m[j];
                if ((Quiet(other) || other > i) && BoundsOverlap(q, broad[other])) Meet(i, other);
            }
        }
    }
}

bool Physics2D::BuildTargetCells(size_t g, const Range& r) {
    const uint32_t count = r.end - r.begin;
    const double half = groupHalf_[g];
    if (count > kCellTargets || !(half <= 1.0e30)) return false;
    // Each target's widened bounds; a target with a NaN side meets nothing.
    // The widening covers the rounding of an item's own sides too.
    struct Cover {
        double x0, x1, y0, y1;
        bool meets;
    };
    std::array<Cover, kCellTargets> cover;
    double x0 = std::numeric_limits<double>::infinity(), y0 = x0, x1 = -x0, y1 = -x0;
    for (uint32_t k = 0; k < count; ++k) {
        const uint32_t t = r.begin + k;
        const double a = targetMinX_[t], b = targetMaxX_[t], c = targetMinY_[t], d = targetMaxY_[t];
        Cover& v = cover[k];
        v.meets = !(std::isnan(a) || std::isnan(b) || std::isnan(c) || std::isnan(d));
        if (!v.meets) continue;
        const double mx = half + 1.0e-5 * (std::fabs(a) + std::fabs(b) + half) + 1.0e-30;
        const double my = half + 1.0e-5 * (std::fabs(c) + std::fabs(d) + half) + 1.0e-30;
        v = {std::min(a, b) - mx, std::max(a, b) + mx, std::min(c, d) - my, std::max(c, d) + my, true};
        x0 = std::min(x0, v.x0);
        x1 = std::max(x1, v.x1);
        y0 = std::min(y0, v.y0);
        y1 = std::max(y1, v.y1);
    }
    constexpr double kLimit = 1.0e30;
    if (!(x0 > -kLimit && x1 < kLimit && y0 > -kLimit && y1 < kLimit)) return false;  // none, or boundless
    // About a thousand cells over the area, at most 64 a side, and never so
    // fine that a cell spans only a few steps of float.
    constexpr double kSide = 64;
    const double w = x1 - x0, h = y1 - y0;
    const double scale = std::max({std::fabs(x0), std::fabs(x1), std::fabs(y0), std::fabs(y1)}) + 1.0;
    const double cell = std::max({std::sqrt(w * h / 1024.0), w / (kSide - 3), h / (kSide - 3), scale * 1.0e-4});
    TargetCells& tc = targetCells_[g];
    // The last step's target that met the most items, if they were one in
    // sixteen of the group: then the four-wide test costs less than the
    // lookups of those it meets.
    {
        uint32_t most = 0, id = 0;
        for (uint32_t k = 0; k < kCellTargets; ++k)
            if (tc.met[k] > most) {
                most = tc.met[k];
                id = tc.ids[k];
            }
        tc.largeId = most > 0 && 16 * size_t(most) >= tally_[g] ? id : 0;
    }
    tc.inverse = float(1.0 / cell);
    // A cell's margin on every side keeps the rounding of an item's lookup
    // inside the grid.
    tc.originX = float(x0 - cell);
    tc.originY = float(y0 - cell);
    tc.half = float(half);
    const double inverse = tc.inverse;
    tc.columns = uint32_t(std::min(kSide, std::floor((x1 - tc.originX) * inverse) + 2.0));
    tc.rows = uint32_t(std::min(kSide, std::floor((y1 - tc.originY) * inverse) + 2.0));
    tc.first = uint32_t(cellBits_.size());
    // And one cell more, always empty, for the items outside.
    const size_t end = size_t(tc.first) + size_t(tc.columns) * tc.rows + 1;
    GrowFor(cellBits_, end);
    cellBits_.resize(end, 0);
    auto clampCell = [](double f, uint32_t size) {
        return uint32_t(std::clamp(std::floor(f), 0.0, double(size - 1)));
    };
    tc.large = kNoLarge;
    for (uint32_t k = 0; k < count; ++k) {
        const uint32_t id = denseInfo_[targetItem_[r.begin + k]].id;
        if (tc.largeId != 0 && id == tc.largeId && cover[k].meets) tc.large = r.begin + k;
        tc.ids[k] = id;
    }
    tc.met.fill(0);
    for (uint32_t k = 0; k < count; ++k) {
        const Cover& v = cover[k];
        if (!v.meets || r.begin + k == tc.large) continue;
        const uint32_t cx0 = clampCell((v.x0 - tc.originX) * inverse - 1.0e-3, tc.columns);
        const uint32_t cx1 = clampCell((v.x1 - tc.originX) * inverse + 1.0e-3, tc.columns);
        const uint32_t cy0 = clampCell((v.y0 - tc.originY) * inverse - 1.0e-3, tc.rows);
        const uint32_t cy1 = clampCell((v.y1 - tc.originY) * inverse + 1.0e-3, tc.rows);
        for (uint32_t cy = cy0; cy <= cy1; ++cy)
            for (uint32_t cx = cx0; cx <= cx1; ++cx) cellBits_[tc.first + cy * tc.columns + cx] |= uint64_t(1) << k;
    }
    return true;
}

void Physics2D::FindGridPairs(const Shape2D* broad) {
    // Which layers walk a grid: those whose loud or quiet part meets more
    // than a few, or that meet themselves with more than a few.
    std::array<Partners, kLayerCount> loudGrid, quietGrid;
    std::array<uint8_t, kLayerCount> selfGrid{};
    bool any = false;
    ForEachWalkingPair([&](size_t a, uint32_t na, size_t b, uint32_t nb) {
        if (loudCount_[a] > 0 && nb > kFewTargets) loudGrid[a].layer[loudGrid[a].count++] = uint8_t(b);
        if (loudCount_[a] < na && loudCount_[b] > kFewTargets) quietGrid[a].layer[quietGrid[a].count++] = uint8_t(b);
    });
    for (size_t a = 0; a < size_t(kLayerCount); ++a) {
        const uint32_t na = Count(a);
        if (na > 0 && loudCount_[a] > 0 && ((matrix_[a] >> a) & 1u) && na > kFewTargets) selfGrid[a] = 1;
        any = any || loudGrid[a].count > 0 || quietGrid[a].count > 0 || selfGrid[a];
    }
    if (!any) return;
    for (size_t g = 0; g < kGroupCount; ++g) FillBlanks(uint8_t(g));

    // Item indices by layer, loud ones first.
    const size_t n = group_.size();
    std::array<uint32_t, kLayerCount> loudCursor, quietCursor;
    for (size_t l = 0; l < size_t(kLayerCount); ++l) {
        loudCursor[l] = layerStart_[l];
        loudEnd_[l] = quietCursor[l] = layerStart_[l] + loudCount_[l];
    }
    byLayer_.resize(n);
    for (size_t i = 0; i < n; ++i) {
        const uint8_t g = group_[i];
        const uint8_t l = g & (kQuietGroup - 1);
        byLayer_[(g & kQuietGroup) ? quietCursor[l]++ : loudCursor[l]++] = uint32_t(i);
    }

    auto full = [&](size_t layer) -> const BroadphaseGrid& {
        if (gridBuiltAt_[layer] != steps_) {
            grids_[layer].Build(broad, byLayer_.data() + layerStart_[layer], Count(layer));
            gridBuiltAt_[layer] = steps_;
        }
        return grids_[layer];
    };
    auto loud = [&](size_t layer) -> const BroadphaseGrid& {
        if (loudEnd_[layer] == layerStart_[layer + 1]) return full(layer);
        if (loudGridBuiltAt_[layer] != steps_) {
            loudGrids_[layer].Build(broad, byLayer_.data() + layerStart_[layer], loudEnd_[layer] - layerStart_[layer]);
            loudGridBuiltAt_[layer] = steps_;
        }
        return loudGrids_[layer];
    };
    for (size_t a = 0; a < size_t(kLayerCount); ++a) {
        const uint32_t begin = layerStart_[a], mid = loudEnd_[a], end = layerStart_[a + 1];
        std::array<const BroadphaseGrid*, kLayerCount> grids;
        // The loud colliders meet everything. Within the layer a quiet one is
        // found only from the loud side, and a loud pair from its lower item.
        if (loudGrid[a].count > 0 || selfGrid[a]) {
            const size_t count = loudGrid[a].count;
            for (size_t g = 0; g < count; ++g) grids[g] = &full(loudGrid[a].layer[g]);
            const BroadphaseGrid* own = selfGrid[a] ? &full(a) : nullptr;
            for (uint32_t k = begin; k < mid; ++k) {
                uint32_t i = byLayer_[k];
                const Shape2D& q = broad[i];
                for (size_t g = 0; g < count; ++g)
                    grids[g]->Query(q, [&](uint32_t other) {
                        Meet(i, other);
                    });
                if (own)
                    own->Query(q, [&](uint32_t other) {
                        if (Quiet(other) || other > i) Meet(i, other);
                    });
            }
        }
        // The quiet ones meet only the loud ones of the other layers.
        if (quietGrid[a].count > 0) {
            const size_t count = quietGrid[a].count;
            for (size_t g = 0; g < count; ++g) grids[g] = &loud(quietGrid[a].layer[g]);
            for (uint32_t k = mid; k < end; ++k) {
                uint32_t i = byLayer_[k];
                const Shape2D& q = broad[i];
                for (size_t g = 0; g < count; ++g)
                    grids[g]->Query(q, [&](uint32_t other) {
                        Meet(i, other);
                    });
            }
        }
    }
}

void Physics2D::SortPairs() {
    const size_t n = pairs_.size();
    if (n <= 64) {
        std::sort(pairs_.begin(), pairs_.end());
        return;
    }
    uint64_t differ = 0;
    const uint64_t first = pairs_[0].key;
    for (const Pair& p : pairs_) differ |= p.key ^ first;
    GrowFor(pairsAside_, n);
    pairsAside_.resize(n);
    Pair* from = pairs_.data();
    Pair* to = pairsAside_.data();
    for (int shift = 0; shift < 64; shift += 8) {
        if (((differ >> shift) & 0xFFu) == 0) continue;
        digitCount_.fill(0);
        for (size_t k = 0; k < n; ++k) ++digitCount_[(from[k].key >> shift) & 0xFFu];
        uint32_t sum = 0;
        for (uint32_t& c : digitCount_) {
            const uint32_t here = c;
            c = sum;
            sum += here;
        }
        for (size_t k = 0; k < n; ++k) to[digitCount_[(from[k].key >> shift) & 0xFFu]++] = from[k];
        std::swap(from, to);
    }
    if (from != pairs_.data()) pairs_.swap(pairsAside_);
}

void Physics2D::Collect(uint32_t a, uint32_t b, bool passing) {
    const DenseInfo* x = &denseInfo_[a];
    const DenseInfo* y = &denseInfo_[b];
    if (x->id > y->id) {
        std::swap(a, b);
        std::swap(x, y);
    }
    const bool trigger = x->trigger || y->trigger;
    const uint64_t key = (uint64_t(x->id) << 32) | (uint64_t(y->id) << 1) | (trigger ? 1u : 0u);
    // A trigger pair that was there last step, between colliders that did
    // not register since, enters nothing and has no response: all it does is
    // go on. Only the rest are sorted.
    if (trigger && !Joined(*x) && !Joined(*y) && Carried(key)) {
        if (!passing) current_.push_back(key);
        return;
    }
    pairs_.push_back({key, a, b});
    if (passing) passing_.push_back(key);
}

void Physics2D::KeepCarried() {
    // At most half full, so that a key not there is told in a probe or two.
    int bits = 4;
    while ((size_t(1) << bits) < 2 * current_.size()) ++bits;
    const size_t size = size_t(1) << bits;
    GrowFor(carried_, size);
    carried_.assign(size, 0);
    carriedMask_ = size - 1;
    carriedShift_ = 64 - bits;
    for (const uint64_t key : current_) {
        size_t at = CarriedHome(key);
        while (carried_[at] != 0) at = (at + 1) & carriedMask_;
        carried_[at] = key;
    }
}

void Physics2D::Respond() {
    for (const Pair& pair : pairs_) {
        if (pair.key & 1u) continue;
        Collider2D* ca = proxies_[denseInfo_[pair.lo].proxy].collider;
        Collider2D* cb = proxies_[denseInfo_[pair.hi].proxy].collider;
        Rigidbody2D* ba = ca->attachedRigidbody();
        Rigidbody2D* bb = cb->attachedRigidbody();
        bool da = IsDynamic(ba), db = IsDynamic(bb);
        if (da == db) continue;
        uint32_t m = da ? pair.lo : pair.hi, s = da ? pair.hi : pair.lo;
        Collider2D* mover = da ? ca : cb;
        Rigidbody2D* body = da ? ba : bb;
        Shape2D& ms = shapes_[m];
        if (!ShapesOverlap(ms, shapes_[s])) continue;  // an earlier contact already moved it clear

        Vec2 n;
        Vec2 to = PushOut(ms, shapes_[s], n);
        Transform& t = body->transform();
        Vec3 p = t.position();
        if (&body->gameObject() == &mover->gameObject()) {
            // From the solid's edge, not by adding a delta: a resting body lands
            // on the very same coordinate every step.
            Vec2 off;
            mover->WorldShape(off);
            t.SetPosition({to.x - off.x, to.y - off.y, p.z});
        } else {
            t.SetPosition({p.x + (to.x - ms.cx), p.y + (to.y - ms.cy), p.z});
        }
        ms.cx = to.x;
        ms.cy = to.y;

        Vec2 v = body->velocity;
        float vn = Vec2::Dot(v, n);
        if (vn >= 0) continue;  // already separating
        float bounce = std::max(ca->bounciness, cb->bounciness);
        float mu = std::sqrt(std::max(0.0f, ca->friction) * std::max(0.0f, cb->friction));
        float out = -vn < restThreshold_ ? 0.0f : -vn * bounce;
        Vec2 tangent = v - n * vn;
        float drop = mu * (out - vn);
        float speed = tangent.Magnitude();
        if (speed <= drop)
            tangent = {0, 0};
        else
            tangent -= tangent * (drop / speed);
        body->velocity = tangent + n * out;
    }
}

// --- dispatch ------------------------------------------------------------------------

bool Physics2D::StillThere(const Entered& e, int side) const {
    uint32_t p = e.proxy[side];
    return p < proxies_.size() && proxies_[p].epoch == e.epoch[side];
}

void Physics2D::Deliver(const Entered& e, int side) {
    const Handle<Collider2D>& selfHandle = e.collider[side];
    const Handle<Collider2D>& otherHandle = e.collider[1 - side];
    Collider2D* self = selfHandle.Get();
    Collider2D* other = otherHandle.Get();
    if (!self || !other) return;
    ObjectHandle object = self->gameObject().handle();
    ObjectHandle otherObject = other->gameObject().handle();
    // Components added by these hooks hear about the next contact, not this one.
    size_t count = self->gameObject().components().size();
    for (size_t i = 0; i < count; ++i) {
        GameObject* o = object.Get();
        if (!o || i >= o->components().size()) return;
        other = otherHandle.Get();
        if (!other) return;
        Component* c = o->components()[i];
        if (e.trigger) {
            c->OnTriggerEnter2D(*other);
        } else {
            Collision2D info;
            info.collider = other;
            info.ownCollider = selfHandle.Get();
            info.gameObject = otherObject;
            info.normal = side == 0 ? e.normal : -e.normal;
            c->OnCollisionEnter2D(info);
        }
    }
}

void Physics2D::Dispatch() {
    dispatching_ = true;
    for (size_t k = 0; k < entered_.size(); ++k) {
        const Entered& e = entered_[k];
        if (!StillThere(e, 0) || !StillThere(e, 1)) continue;
        Deliver(e, 0);
        if (!StillThere(e, 0) || !StillThere(e, 1)) continue;
        Deliver(e, 1);
    }
    dispatching_ = false;
}

// --- queries -------------------------------------------------------------------------

template <class Test>
void Physics2D::Query(uint32_t layerMask, std::vector<Collider2D*>& out, Test&& test) const {
    out.clear();
    for (const DenseInfo& d : denseInfo_) {
        uint32_t p = d.proxy;
        Collider2D* c = proxies_[p].collider;
        if (!((layerMask >> LayerIndex(c->layer())) & 1u)) continue;
        if (test(c->WorldShape())) out.push_back(c);
    }
    std::sort(out.begin(), out.end(), [](const Collider2D* a, const Collider2D* b) { return a->id() < b->id(); });
}

void Physics2D::OverlapPoint(Vec2 point, uint32_t layerMask, std::vector<Collider2D*>& out) const {
    Query(layerMask, out, [point](const Shape2D& s) { return ShapeContainsPoint(s, point); });
}

void Physics2D::OverlapBox(Vec2 centre, Vec2 size, uint32_t layerMask, std::vector<Collider2D*>& out) const {
    Shape2D box = Shape2D::Box(centre, {std::fabs(size.x) * 0.5f, std::fabs(size.y) * 0.5f});
    Query(layerMask, out, [&box](const Shape2D& s) { return ShapesOverlap(box, s); });
}

void Physics2D::OverlapCircle(Vec2 centre, float radius, uint32_t layerMask, std::vector<Collider2D*>& out) const {
    Shape2D circle = Shape2D::Circle(centre, std::fabs(radius));
    Query(layerMask, out, [&circle](const Shape2D& s) { return ShapesOverlap(circle, s); });
}

}  // namespace engine
