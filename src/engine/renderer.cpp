#include "engine/renderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/active_registry.h"
#include "engine/camera.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/particle_system.h"
#include "engine/scrolling_background.h"
#include "engine/sprite_library.h"
#include "engine/sprite_registry.h"
#include "engine/sprite_renderer.h"
#include "engine/ui_button.h"
#include "engine/ui_canvas.h"
#include "engine/ui_image.h"
#include "engine/ui_rect.h"
#include "engine/ui_text.h"
#include "engine/ui_toggle.h"
#include "engine/world.h"

namespace engine {

bool IntersectClip(Rect clip, Rect r, Rect& out) {
    if (!(r.width > 0) || !(r.height > 0)) return false;
    if (clip.width == 0) {
        out = r;
        return true;
    }
    float x0 = std::max(clip.x, r.x), y0 = std::max(clip.y, r.y);
    float x1 = std::min(clip.xMax(), r.xMax()), y1 = std::min(clip.yMax(), r.yMax());
    if (!(x1 > x0) || !(y1 > y0)) return false;
    out = {x0, y0, x1 - x0, y1 - y0};
    return true;
}

namespace {

constexpr Color kWhite{1, 1, 1, 1};

bool IsWhite(Color c) { return c.r == 1 && c.g == 1 && c.b == 1 && c.a == 1; }

// A thick segment as one quad.
void AddLine(DrawList& list, Vec2 a, Vec2 b, float width, PackedColor color) {
    Vec2 d = (b - a).Normalized();
    Vec2 n{-d.y * width * 0.5f, d.x * width * 0.5f};
    const DrawVertex v[4] = {{a.x + n.x, a.y + n.y, color},
                             {a.x - n.x, a.y - n.y, color},
                             {b.x - n.x, b.y - n.y, color},
                             {b.x + n.x, b.y + n.y, color}};
    static constexpr uint32_t kQuad[6] = {0, 1, 2, 0, 2, 3};
    list.AddMesh(v, 4, kQuad, 6);
}

void AddQuad(DrawList& list, Rect r, PackedColor color) {
    const DrawVertex v[4] = {{r.x, r.y, color},
                             {r.xMax(), r.y, color},
                             {r.xMax(), r.yMax(), color},
                             {r.x, r.yMax(), color}};
    static constexpr uint32_t kQuad[6] = {0, 1, 2, 0, 2, 3};
    list.AddMesh(v, 4, kQuad, 6);
}

}  // namespace

void Renderer::EmitMesh(const Sprite& sprite, Vec2 c, Vec2 ex, Vec2 ey, Color tint, DrawList& list) {
    const auto n = uint32_t(sprite.vertices.size());
    DrawVertex* out = list.BeginMesh(n);
    const SpriteVertex* in = sprite.vertices.data();
    // Untextured: the whole vertex is written, its atlas place 0 too.
    if (IsWhite(tint)) {
        for (uint32_t i = 0; i < n; ++i) {
            const Vec2 p = in[i].position;
            out[i] = {c.x + ex.x * p.x + ey.x * p.y, c.y + ex.y * p.x + ey.y * p.y, in[i].packed, 0, 0};
        }
    } else if (n > 0) {
        // A mesh is mostly of one colour (a particle's always): the tinted
        // colour is worked out again only where a vertex's differs from the
        // one before. Compared by its bits: equal bits are an equal colour,
        // and the few equal colours of other bits (a zero's sign) tint alike.
        Color lastIn = in[0].color;
        PackedColor lastOut = PackColor(MultiplyColor(lastIn, tint));
        for (uint32_t i = 0; i < n; ++i) {
            const Vec2 p = in[i].position;
            if (std::memcmp(&in[i].color, &lastIn, sizeof lastIn) != 0) {
                lastIn = in[i].color;
                lastOut = PackColor(MultiplyColor(lastIn, tint));
            }
            out[i] = {c.x + ex.x * p.x + ey.x * p.y, c.y + ex.y * p.x + ey.y * p.y, lastOut, 0, 0};
        }
    }
    list.EndMesh(n, sprite.indices.data(), uint32_t(sprite.indices.size()));
}

void Renderer::Build(World& world, DrawList& list) {
    list.Clear();
    list.screenWidth = world.input().screenWidth();
    list.screenHeight = world.input().screenHeight();
    const SpriteLibrary* library = SpriteLibrary::active();

    Camera* cam = Camera::main(world);
    if (cam) {
        Rect px = cam->pixelRect();
        bool full = px.x == 0 && px.y == 0 && px.width == float(list.screenWidth) &&
                    px.height == float(list.screenHeight);
        if (full) {
            list.AddClear(PackColor(cam->backgroundColor()));
        } else {
            list.AddClear(0xFF000000u);
            list.AddClear(PackColor(cam->backgroundColor()), px);
        }
        View view;
        view.pixels = px;
        float hw = cam->orthographicHalfWidth(), hh = cam->orthographicSize();
        Vec3 cp = cam->transform().position();
        if (hw > 0 && hh > 0 && px.width > 0 && px.height > 0) {
            view.scale = {px.width / (2 * hw), px.height / (2 * hh)};
            Vec2 mid = px.center();
            view.offset = {mid.x - view.scale.x * cp.x, mid.y - view.scale.y * cp.y};
            view.worldMin = {cp.x - hw, cp.y - hh};
            view.worldMax = {cp.x + hw, cp.y + hh};
            DrawBackgrounds(world, library, view, list);
            if (library) DrawSprites(world, *library, view, list);
            DrawParticles(world, library, view, list);
        }
    } else {
        list.AddClear(0xFF000000u);
    }
    DrawCanvases(world, library, list);
}

void Renderer::DrawBackgrounds(World& world, const SpriteLibrary* library, const View& view, DrawList& list) {
    backgrounds_.clear();
    ScrollingBackground::Gather(world, backgrounds_);
    // Ties go by creation; a plain sort with a total order needs no scratch
    // buffer, where a stable one would allocate every frame.
    std::sort(backgrounds_.begin(), backgrounds_.end(), [](const ScrollingBackground* a, const ScrollingBackground* b) {
        return a->sortingOrder != b->sortingOrder ? a->sortingOrder < b->sortingOrder
                                                  : a->gameObject().serial() < b->gameObject().serial();
    });
    for (ScrollingBackground* bg : backgrounds_) {
        Vec2 tile = bg->tileSize;
        if (!(tile.x > 0) || !(tile.y > 0)) continue;
        const Sprite* sprite = library && !bg->sprite.empty() ? library->Find(bg->sprite) : nullptr;
        if (!bg->sprite.empty() && !sprite) continue;
        if (!sprite && bg->bands.empty()) continue;
        Vec3 origin = bg->transform().position();
        // The tiles repeat, so only the offset's part within one period counts.
        origin.x -= std::fmod(bg->textureOffset.x * tile.x, tile.x);
        float baseY = origin.y - bg->offset() - std::fmod(bg->textureOffset.y * tile.y, bg->period());
        // Tiles centred on the object, stepping a tile at a time, until the view is covered.
        auto firstX = int(std::floor((view.worldMin.x - origin.x) / tile.x + 0.5f));
        auto lastX = int(std::ceil((view.worldMax.x - origin.x) / tile.x - 0.5f));
        auto firstY = int(std::floor((view.worldMin.y - baseY) / tile.y + 0.5f));
        auto lastY = int(std::ceil((view.worldMax.y - baseY) / tile.y - 0.5f));
        if (lastX - firstX > 256 || lastY - firstY > 256) continue;  // a tile far too small to tile the view with
        list.BeginShape(bg->sortingOrder, sprite ? sprite->id : 0, view.pixels);
        for (int ty = firstY; ty <= lastY; ++ty) {
            for (int tx = firstX; tx <= lastX; ++tx) {
                Vec2 cw{origin.x + float(tx) * tile.x, baseY + float(ty) * tile.y};
                Vec2 c{cw.x * view.scale.x + view.offset.x, cw.y * view.scale.y + view.offset.y};
                if (sprite) {
                    Vec2 ex{view.scale.x * tile.x / sprite->size.x, 0};
                    Vec2 ey{0, view.scale.y * tile.y / sprite->size.y};
                    EmitMesh(*sprite, c, ex, ey, bg->color, list);
                } else {
                    auto n = int(bg->bands.size());
                    Color band = bg->bands[size_t(((ty % n) + n) % n)];
                    float w = tile.x * view.scale.x, h = tile.y * view.scale.y;
                    AddQuad(list, {c.x - w * 0.5f, c.y - h * 0.5f, w, h}, PackColor(MultiplyColor(band, bg->color)));
                }
            }
        }
    }
}

namespace {
// What drawing needs of an entry's world pose: position and scale in x and
// y, and the rotation.
struct FlatPose {
    float px, py, sx, sy;
    Quat rotation;
};
// A child deeper than under a plain root, the general way (what
// Transform::position()/rotation()/lossyScale() give): out of the loop, as
// few sprites are.
[[gnu::noinline]] FlatPose DeepPose(const TransformStore& store, uint32_t slot) {
    const Vec3 p = store.Position(slot), s = store.LossyScale(slot);
    return {p.x, p.y, s.x, s.y, store.Rotation(slot)};
}
// A block of one run's sprites, each quantity an array of its own, so that
// the arithmetic between gathering the poses and writing the quads runs four
// or eight sprites to an instruction.
constexpr size_t kBlock = 16;
struct SpriteBlock {
    // Gathered, a row of four to a sprite, each row written whole: the world
    // position and the scale with flips (x, y, fx, fy), and the rotation
    // (x, y, z, w). The arithmetic turns them into columns.
    alignas(32) float pose[kBlock][4];
    alignas(32) float turn[kBlock][4];
    // Nonzero for a child of a plain root, whose world rotation is its local
    // one normalised.
    alignas(32) int32_t normalize[kBlock];
    // 1 for a renderer, 0 for a hole or a lane past the block's entries.
    alignas(32) int32_t live[kBlock];
    // Worked out: in view (and live) or not, the centre and axes in pixels,
    // their lengths squared, and the bounds box's corners.
    alignas(32) int32_t visible[kBlock];
    alignas(32) float cx[kBlock], cy[kBlock], exx[kBlock], exy[kBlock], eyx[kBlock], eyy[kBlock];
    alignas(32) float sx2[kBlock], sy2[kBlock];
    alignas(32) float x0[kBlock], y0[kBlock], x1[kBlock], y1[kBlock], x2[kBlock], y2[kBlock], x3[kBlock], y3[kBlock];
};

// What a run's sprites share in the block's arithmetic.
struct RunShape {
    float radius, loX, loY, hiX, hiY;
};

// Lanes of floats, and of their bits, four or eight at a time: each
// operation is lane by lane the same IEEE operation as on one float, and
// nothing fuses a multiply with an add, so either width gives the same bits.
// The helpers take vectors by reference: an eight-lane vector by value would
// be passed one way where the processor has such vectors and another where
// it has not.
using F4 = float __attribute__((vector_size(16)));
using I4 = int32_t __attribute__((vector_size(16)));
#if defined(__SSE2__)
using F8 = float __attribute__((vector_size(32)));
using I8 = int32_t __attribute__((vector_size(32)));
#endif
template <class F>
inline void LoadInto(F& v, const void* p) {
    std::memcpy(&v, p, sizeof v);
}
template <class F>
inline void StoreFrom(void* p, const F& v) {
    std::memcpy(p, &v, sizeof v);
}
// Whether any lane of a mask (all ones or all zeros in each) is set.
#if defined(__SSE2__)
inline bool Any(const I4& mask) { return _mm_movemask_ps(__m128(mask)) != 0; }
inline bool Any(const I8& mask) {
    return _mm_movemask_ps(__m128(__builtin_shufflevector(mask, mask, 0, 1, 2, 3) |
                                  __builtin_shufflevector(mask, mask, 4, 5, 6, 7))) != 0;
}
#else
inline bool Any(const I4& mask) {
    using U2 = uint64_t __attribute__((vector_size(16)));
    const U2 halves = U2(mask);
    return (halves[0] | halves[1]) != 0;
}
#endif
inline void SqrtInto(F4& out, const F4& v) {
#if defined(__SSE2__)
    out = F4(_mm_sqrt_ps(__m128(v)));
#else
    out = F4{std::sqrt(v[0]), std::sqrt(v[1]), std::sqrt(v[2]), std::sqrt(v[3])};
#endif
}
#if defined(__SSE2__)
inline void SqrtInto(F8& out, const F8& v) {
    const F4 lo = F4(_mm_sqrt_ps(__m128(__builtin_shufflevector(v, v, 0, 1, 2, 3))));
    const F4 hi = F4(_mm_sqrt_ps(__m128(__builtin_shufflevector(v, v, 4, 5, 6, 7))));
    out = __builtin_shufflevector(lo, hi, 0, 1, 2, 3, 4, 5, 6, 7);
}
#endif

// Four rows of a block from `rows` as four columns; with eight lanes, rows
// 0-3 fill the low halves and rows 4-7 the high ones.
inline void Columns(const float (*rows)[4], F4& c0, F4& c1, F4& c2, F4& c3) {
    F4 r0, r1, r2, r3;
    LoadInto(r0, rows[0]), LoadInto(r1, rows[1]), LoadInto(r2, rows[2]), LoadInto(r3, rows[3]);
    const F4 a01 = __builtin_shufflevector(r0, r1, 0, 4, 1, 5), a23 = __builtin_shufflevector(r2, r3, 0, 4, 1, 5);
    const F4 b01 = __builtin_shufflevector(r0, r1, 2, 6, 3, 7), b23 = __builtin_shufflevector(r2, r3, 2, 6, 3, 7);
    c0 = __builtin_shufflevector(a01, a23, 0, 1, 4, 5), c1 = __builtin_shufflevector(a01, a23, 2, 3, 6, 7);
    c2 = __builtin_shufflevector(b01, b23, 0, 1, 4, 5), c3 = __builtin_shufflevector(b01, b23, 2, 3, 6, 7);
}
#if defined(__SSE2__)
inline void Columns(const float (*rows)[4], F8& c0, F8& c1, F8& c2, F8& c3) {
    F4 r[8];
    for (int k = 0; k < 8; ++k) LoadInto(r[k], rows[k]);
    const F8 r0 = __builtin_shufflevector(r[0], r[4], 0, 1, 2, 3, 4, 5, 6, 7);
    const F8 r1 = __builtin_shufflevector(r[1], r[5], 0, 1, 2, 3, 4, 5, 6, 7);
    const F8 r2 = __builtin_shufflevector(r[2], r[6], 0, 1, 2, 3, 4, 5, 6, 7);
    const F8 r3 = __builtin_shufflevector(r[3], r[7], 0, 1, 2, 3, 4, 5, 6, 7);
    const F8 a01 = __builtin_shufflevector(r0, r1, 0, 8, 1, 9, 4, 12, 5, 13);
    const F8 a23 = __builtin_shufflevector(r2, r3, 0, 8, 1, 9, 4, 12, 5, 13);
    const F8 b01 = __builtin_shufflevector(r0, r1, 2, 10, 3, 11, 6, 14, 7, 15);
    const F8 b23 = __builtin_shufflevector(r2, r3, 2, 10, 3, 11, 6, 14, 7, 15);
    c0 = __builtin_shufflevector(a01, a23, 0, 1, 8, 9, 4, 5, 12, 13);
    c1 = __builtin_shufflevector(a01, a23, 2, 3, 10, 11, 6, 7, 14, 15);
    c2 = __builtin_shufflevector(b01, b23, 0, 1, 8, 9, 4, 5, 12, 13);
    c3 = __builtin_shufflevector(b01, b23, 2, 3, 10, 11, 6, 7, 14, 15);
}
#endif

// Sixteen bytes as four floats.
inline F4 LoadRow(const void* p) {
#if defined(__SSE2__)
    return F4(_mm_loadu_ps(static_cast<const float*>(p)));
#else
    F4 v;
    std::memcpy(&v, p, sizeof v);
    return v;
#endif
}
constexpr F4 kIdentityTurn{0, 0, 0, 1};
// The sign bits a row's flips turn, by the entry's flip flags.
static_assert(SpriteRegistry::Entry::kFlipX == 1 && SpriteRegistry::Entry::kFlipY == 2);
constexpr int32_t kSign = int32_t(0x80000000u);
constexpr I4 kFlipSigns[4] = {{0, 0, 0, 0}, {0, 0, kSign, 0}, {0, 0, 0, kSign}, {0, 0, kSign, kSign}};

// What the lanes of a block share: the run's shape and the view.
struct BlockView {
    RunShape run;
    float scaleX, scaleY, offsetX, offsetY, minX, minY, maxX, maxY;
};

// Everything between the gathered poses and the quads for the lanes from
// `t`, as many as F holds. Each lane gives bit for bit what the same
// formulas give one sprite at a time: Quat::Normalized for a child of a
// plain root (a rotation unit to the last bit has a root of 1, and dividing
// by it changes nothing), the axes, the cull and the corners. Which lanes
// share a vector decides only which skip a step that would change nothing
// for them.
template <class F, class I>
[[gnu::always_inline]] inline void WorkOutLanes(SpriteBlock& b, size_t t, const BlockView& v) {
    const F one = F{} + 1.0f, two = F{} + 2.0f, zero = F{}, radius = F{} + v.run.radius;
    F px, py, fx, fy, qx, qy, qz, qw;
    Columns(b.pose + t, px, py, fx, fy);
    Columns(b.turn + t, qx, qy, qz, qw);
    F x = qx, y = qy, z = qz, w = qw;
    I normalize;
    LoadInto(normalize, b.normalize + t);
    const I norm = normalize != 0;
    // Roots keep their rotation: a vector of them needs no division at all.
    if (Any(norm)) {
        // A lane that keeps its rotation divides by 1, which changes nothing.
        F root;
        SqrtInto(root, qx * qx + qy * qy + qz * qz + qw * qw);
        const F m = F((norm & I(root)) | (~norm & I(one)));
        const I tiny = m < (F{} + 1e-12f);
        // A bullet turns about z alone: a zero divided by a root neither
        // tiny nor NaN is that zero, sign and all, so only z and w divide.
        if (!Any((qx != zero) | (qy != zero) | (m != m) | tiny)) {
            // Unit to the last bit (two in three of them): nothing to divide.
            if (Any(m != one)) z = qz / m, w = qw / m;
        } else {
            x = qx / m, y = qy / m, z = qz / m, w = qw / m;
            if (Any(tiny)) {
                x = F(~tiny & I(x)), y = F(~tiny & I(y)), z = F(~tiny & I(z));
                w = F((tiny & I(one)) | (~tiny & I(w)));
            }
        }
    }
    // The sprite's axes after rotation (the first two columns of its
    // matrix, x and y only), projected flat: a turn about Y narrows it
    // the way an orthographic camera sees it.
    const F xx = x * x, yy = y * y, zz = z * z, xy = x * y, wz = w * z;
    const F axX = fx * (one - two * (yy + zz)), axY = fx * (two * (xy + wz));
    const F ayX = fy * (two * (xy - wz)), ayY = fy * (one - two * (xx + zz));
    // Off the view entirely: not drawn (bullets leave the screen by the hundred).
    const I magnitude = I{} + 0x7FFFFFFF;
    const F reach = radius * (F(I(axX) & magnitude) + F(I(axY) & magnitude) + F(I(ayX) & magnitude) +
                              F(I(ayY) & magnitude));
    const I off = (px + reach < (F{} + v.minX)) | (px - reach > (F{} + v.maxX)) | (py + reach < (F{} + v.minY)) |
                  (py - reach > (F{} + v.maxY));
    I live;
    LoadInto(live, b.live + t);
    StoreFrom(b.visible + t, I(~off & live));
    const F sX = F{} + v.scaleX, sY = F{} + v.scaleY;
    const F cx = px * sX + (F{} + v.offsetX), cy = py * sY + (F{} + v.offsetY);
    const F exx = axX * sX, exy = axY * sY, eyx = ayX * sX, eyy = ayY * sY;
    StoreFrom(b.cx + t, cx), StoreFrom(b.cy + t, cy);
    StoreFrom(b.exx + t, exx), StoreFrom(b.exy + t, exy), StoreFrom(b.eyx + t, eyx), StoreFrom(b.eyy + t, eyy);
    StoreFrom(b.sx2 + t, F(exx * exx + exy * exy));
    StoreFrom(b.sy2 + t, F(eyx * eyx + eyy * eyy));
    // The bounds box's corners: c + ex * x + ey * y, the x terms shared.
    const F loX = F{} + v.run.loX, loY = F{} + v.run.loY, hiX = F{} + v.run.hiX, hiY = F{} + v.run.hiY;
    const F l0 = cx + exx * loX, l1 = cy + exy * loX;
    const F h0 = cx + exx * hiX, h1 = cy + exy * hiX;
    const F bx = eyx * loY, by = eyy * loY, tx = eyx * hiY, ty = eyy * hiY;
    StoreFrom(b.x0 + t, F(l0 + bx)), StoreFrom(b.y0 + t, F(l1 + by));
    StoreFrom(b.x1 + t, F(h0 + bx)), StoreFrom(b.y1 + t, F(h1 + by));
    StoreFrom(b.x2 + t, F(h0 + tx)), StoreFrom(b.y2 + t, F(h1 + ty));
    StoreFrom(b.x3 + t, F(l0 + tx)), StoreFrom(b.y3 + t, F(l1 + ty));
}

// The block's first `n` lanes (a multiple of four): eight at a time where
// the processor has eight-lane vectors, four at a time otherwise.
#if defined(__SSE2__)
__attribute__((target_clones("avx2", "default"))) void WorkOutBlock(SpriteBlock& b, size_t n, const BlockView& v) {
    size_t t = 0;
    for (; t + 8 <= n; t += 8) WorkOutLanes<F8, I8>(b, t, v);
    if (t < n) WorkOutLanes<F4, I4>(b, t, v);
}
#else
void WorkOutBlock(SpriteBlock& b, size_t n, const BlockView& v) {
    for (size_t t = 0; t < n; t += 4) WorkOutLanes<F4, I4>(b, t, v);
}
#endif
}  // namespace

void Renderer::DrawSprites(World& world, const SpriteLibrary& library, const View& view, DrawList& list) {
    SpriteRegistry& registry = world.sprites();
    const std::vector<SpriteRegistry::Entry>& entries = registry.InDrawOrder(library);
    // A reloaded sprite, another library or a new view scale leaves every
    // cell the wrong picture or the wrong size; a full atlas starts over.
    if (atlas_.full() || atlasLibrary_ != library.generation() || atlasLibraryPtr_ != &library ||
        !(atlasViewScale_ == view.scale)) {
        atlas_.Clear();
        atlasLibrary_ = library.generation();
        atlasLibraryPtr_ = &library;
        atlasViewScale_ = view.scale;
    }
    list.atlas = &atlas_;
    const TransformStore& store = world.transforms();
    const float scaleX = view.scale.x, scaleY = view.scale.y, offsetX = view.offset.x, offsetY = view.offset.y;
    const float minX = view.worldMin.x, minY = view.worldMin.y, maxX = view.worldMax.x, maxY = view.worldMax.y;

    const SpriteRegistry::Entry* entry = entries.data();
    const size_t count = entries.size();
    // The last parent met, and whether it is a plain root: a pool's bullets
    // share their holder, so this is asked once a run, not once a bullet.
    uint32_t parentSlot = TransformData::kNoParent;
    bool parentPlain = false;
    F4 parentAt{};
    SpriteBlock block;
    // The block's sprites in view, by lane, in draw order.
    uint8_t shown[kBlock];
    constexpr size_t kAhead = 32;
    // Entries come in runs of one (order, sprite): what the run shares is
    // looked up once, and its visible sprites go into one batch.
    for (size_t runStart = 0; runStart < count;) {
        const int32_t runOrder = entry[runStart].order;
        const uint32_t runSprite = entry[runStart].sprite;
        const Sprite* sprite = library.Get(runSprite);
        if (!sprite) {
            while (runStart < count && entry[runStart].sprite == runSprite && entry[runStart].order == runOrder)
                ++runStart;
            continue;
        }
        const BlockView blockView{
            {sprite->radius, sprite->boundsMin.x, sprite->boundsMin.y, sprite->boundsMax.x, sprite->boundsMax.y},
            scaleX, scaleY, offsetX, offsetY, minX, minY, maxX, maxY};
        // The run's last cell. Sizes are compared squared, so a sprite on
        // that cell needs no root; turning sprites wobble in the last bits,
        // and a size within 1/4096 of the looked-up one keeps its cell (the
        // atlas itself reuses a cell within 1/32).
        constexpr float kSameSize = 2.0f / 4096.0f;  // on the squares
        bool haveCell = false, cellOk = false;
        float cellX2 = 0, cellY2 = 0, u0 = 0, v0 = 0, u1 = 0, v1 = 0;
        // The open batch's quads are written straight into the list; `out`
        // is null while none is open.
        DrawVertex* out = nullptr;
        size_t written = 0;
        size_t first = runStart;
        for (size_t n;; first += n) {
            // The world poses, exactly as Transform::position()/rotation()/
            // lossyScale() give them: roots (most sprites) and children of
            // plain roots (a bullet under its pool) read in place. The block
            // ends where the run does, found as its entries are read.
            for (n = 0; n < kBlock && first + n < count; ++n) {
                const size_t t = n, i = first + n;
                const SpriteRegistry::Entry& k = entry[i];
                if (k.sprite != runSprite || k.order != runOrder) break;
                // Poses sit in creation order, entries in draw order: fetch ahead.
                if (i + kAhead < count) {
                    const uint32_t ahead = entry[i + kAhead].slot;
                    __builtin_prefetch(&store.at(ahead));
                    __builtin_prefetch(&store.ScaleAt(ahead));
                    __builtin_prefetch(&store.LocalRotation(ahead));
                }
                const TransformData& d = store.at(k.slot);
                F4 pose, turn;
                int32_t normalize = 0;
                block.live[t] = k.id != SpriteRegistry::kNone;
                if (k.id == SpriteRegistry::kNone) {
                    // A hole: nothing to draw, and no pose to read.
                    pose = F4{};
                    turn = kIdentityTurn;
                } else if (const F4 at = LoadRow(&d),                // x, y, z and the parent
                           scale = LoadRow(&store.ScaleAt(k.slot));  // and the layer
                           d.parent == TransformData::kNoParent) {
                    pose = __builtin_shufflevector(at, scale, 0, 1, 4, 5);
                    turn = LoadRow(&store.LocalRotation(k.slot));
                } else {
                    if (d.parent != parentSlot) {
                        parentSlot = d.parent;
                        parentPlain = store.IsPlainRoot(d.parent);
                        parentAt = F4{store.at(d.parent).localPosition.x, store.at(d.parent).localPosition.y, 0, 0};
                    }
                    if (parentPlain) {
                        // Only x and y are kept of the sum.
                        pose = __builtin_shufflevector(parentAt + at, scale, 0, 1, 4, 5);
                        turn = LoadRow(&store.LocalRotation(k.slot));
                        normalize = 1;
                    } else {
                        const FlatPose p = DeepPose(store, k.slot);
                        pose = F4{p.px, p.py, p.sx, p.sy};
                        turn = F4{p.rotation.x, p.rotation.y, p.rotation.z, p.rotation.w};
                    }
                }
                // A flip is the scale's sign turned, as negating it would.
                constexpr uint8_t kFlips = SpriteRegistry::Entry::kFlipX | SpriteRegistry::Entry::kFlipY;
                pose = F4(I4(pose) ^ kFlipSigns[k.flags & kFlips]);
#if defined(__SSE2__)
                // Kept in a vector register up to the write: left alone, the
                // compiler carries it in general ones and writes it in halves,
                // which the whole-row read of the arithmetic would have to
                // wait for.
                asm("" : "+x"(turn));
#endif
                StoreFrom(block.pose[t], pose);
                StoreFrom(block.turn[t], turn);
                block.normalize[t] = normalize;
            }
            if (n == 0) break;
            const size_t lanes = (n + 3) & ~size_t(3);
            for (size_t t = n; t < lanes; ++t) {
                StoreFrom(block.pose[t], F4{});
                StoreFrom(block.turn[t], kIdentityTurn);
                block.normalize[t] = 0;
                block.live[t] = 0;
            }
            WorkOutBlock(block, lanes, blockView);

            // Which sprites are in view is no pattern a branch could learn:
            // their lanes are listed without a branch, and only they are
            // looked at again. Bullets that flew off the view (in a fight,
            // a third of them or more) cost nothing past here.
            size_t shownCount = 0;
            for (size_t t = 0; t < n; ++t) {
                shown[shownCount] = uint8_t(t);
                shownCount += size_t(block.visible[t]);
            }
            // Most often every sprite in view keeps the run's cell and the
            // batch is open: the quads go out with nothing asked of each.
            bool sameCell = haveCell & cellOk & (out != nullptr);
            for (size_t j = 0; j < shownCount; ++j) {
                const size_t t = shown[j];
                sameCell &= (std::fabs(block.sx2[t] - cellX2) <= cellX2 * kSameSize) &
                            (std::fabs(block.sy2[t] - cellY2) <= cellY2 * kSameSize);
            }
            if (sameCell) {
                DrawVertex* corner = out + 4 * written;
                for (size_t j = 0; j < shownCount; ++j, corner += 4) {
                    const size_t t = shown[j];
                    const PackedColor color = entry[first + t].color;
                    corner[0] = {block.x0[t], block.y0[t], color, u0, v1};
                    corner[1] = {block.x1[t], block.y1[t], color, u1, v1};
                    corner[2] = {block.x2[t], block.y2[t], color, u1, v0};
                    corner[3] = {block.x3[t], block.y3[t], color, u0, v0};
                }
                written += shownCount;
                continue;
            }
            for (size_t j = 0; j < shownCount; ++j) {
                const size_t t = shown[j];
                const size_t i = first + t;
                const SpriteRegistry::Entry& k = entry[i];
                const float sx2 = block.sx2[t], sy2 = block.sy2[t];
                // Only a sprite in view looks up (and so may paint) a cell.
                if (!haveCell | !(std::fabs(sx2 - cellX2) <= cellX2 * kSameSize) |
                    !(std::fabs(sy2 - cellY2) <= cellY2 * kSameSize)) {
                    haveCell = true;
                    cellX2 = sx2;
                    cellY2 = sy2;
                    SpriteAtlas::Cell cell;
                    cellOk = atlas_.Find(*sprite, std::sqrt(sx2), std::sqrt(sy2), cell);
                    u0 = cell.u0, v0 = cell.v0, u1 = cell.u1, v1 = cell.v1;
                }
                if (!cellOk) {
                    if (out) list.EndQuads(written);
                    out = nullptr;
                    written = 0;
                    list.BeginShape(k.order, k.sprite, view.pixels);
                    EmitMesh(*sprite, {block.cx[t], block.cy[t]}, {block.exx[t], block.exy[t]},
                             {block.eyx[t], block.eyy[t]}, registry.tint(k.id), list);
                    continue;
                }
                if (!out) {
                    list.BeginShape(k.order, k.sprite, view.pixels, true);
                    // Room for every entry left, so no later quad of the run
                    // can outgrow it.
                    out = list.BeginQuads(count - i);
                }
                const PackedColor color = k.color;
                DrawVertex* corner = out + 4 * written;
                corner[0] = {block.x0[t], block.y0[t], color, u0, v1};
                corner[1] = {block.x1[t], block.y1[t], color, u1, v1};
                corner[2] = {block.x2[t], block.y2[t], color, u1, v0};
                corner[3] = {block.x3[t], block.y3[t], color, u0, v0};
                ++written;
            }
        }
        if (out) list.EndQuads(written);
        runStart = first;
    }
}

void Renderer::DrawParticles(World& world, const SpriteLibrary* library, const View& view, DrawList& list) {
    particles_.clear();
    ParticleSystem::Gather(world, particles_);
    std::sort(particles_.begin(), particles_.end(), [](const ParticleSystem* a, const ParticleSystem* b) {
        return a->sortingOrder != b->sortingOrder ? a->sortingOrder < b->sortingOrder
                                                  : a->gameObject().serial() < b->gameObject().serial();
    });
    for (ParticleSystem* ps : particles_) {
        if (ps->particleCount() == 0) continue;
        const Sprite* sprite = library ? library->Find(ps->sprite) : nullptr;
        list.BeginShape(ps->sortingOrder, sprite ? sprite->id : 0, view.pixels);
        float unit = sprite ? std::max(sprite->size.x, sprite->size.y) : 1.0f;
        const Particle* p = ps->particles();
        for (int i = 0; i < ps->particleCount(); ++i) {
            float life = p[i].age / p[i].lifetime;
            float size = ps->SizeAt(life);
            Color color = ps->ColorAt(life);
            Vec2 c{p[i].position.x * view.scale.x + view.offset.x, p[i].position.y * view.scale.y + view.offset.y};
            if (sprite) {
                float s = size / unit;
                EmitMesh(*sprite, c, {s * view.scale.x, 0}, {0, s * view.scale.y}, color, list);
            } else {
                float w = size * view.scale.x, h = size * view.scale.y;
                AddQuad(list, {c.x - w * 0.5f, c.y - h * 0.5f, w, h}, PackColor(color));
            }
        }
    }
}

void Renderer::DrawCanvases(World& world, const SpriteLibrary* library, DrawList& list) {
    canvases_.clear();
    ActiveRegistry<Canvas>::Find(world, [&](Canvas& c) {
        if (!c.isNested()) canvases_.push_back(&c);
        return false;
    });
    if (canvases_.empty()) return;
    std::sort(canvases_.begin(), canvases_.end(), [](const Canvas* a, const Canvas* b) {
        return a->sortingOrder() != b->sortingOrder() ? a->sortingOrder() < b->sortingOrder()
                                                      : a->gameObject().serial() < b->gameObject().serial();
    });
    // The button under a held pointer looks pressed.
    pressedButton_ = nullptr;
    const Input& in = world.input();
    if (in.GetMouseButton(0))
        if (GameObject* hit = Canvas::Raycast(world, in.pointerPosition()))
            pressedButton_ = hit->GetComponentInParent<UiButton>();
    for (Canvas* c : canvases_) {
        int32_t layer = kUiLayer + std::clamp(c->sortingOrder(), -(1 << 20), 1 << 20);
        DrawUi(c->gameObject(), c->rootFrame(), kWhite, layer, c->viewRect(), library, list);
    }
}

namespace {
// The UI classes are final, so a component's own type record tells them
// apart: no dynamic_cast for every component of every UI object each frame.
template <class T>
T* AsUi(Component* c) {
    static_assert(std::is_final_v<T>);
    return &c->type() == &TypeOf<T>() ? static_cast<T*>(c) : nullptr;
}
}  // namespace

void Renderer::DrawUi(GameObject& o, const UiFrame& frame, Color tint, int32_t layer, Rect clip,
                      const SpriteLibrary* library, DrawList& list) {
    if (!o.activeInHierarchy()) return;
    for (Component* comp : o.components()) {
        if (!comp->isActiveAndEnabled()) continue;
        if (auto* b = AsUi<UiButton>(comp)) {
            if (!b->interactable())
                tint = MultiplyColor(tint, kDisabledTint);
            else if (b == pressedButton_)
                tint = MultiplyColor(tint, kPressedTint);
        } else if (auto* t = AsUi<UiToggle>(comp)) {
            if (!t->interactable()) tint = MultiplyColor(tint, kDisabledTint);
        }
    }
    Rect rect = frame.ToScreen();
    for (Component* comp : o.components()) {
        if (!comp->isActiveAndEnabled()) continue;
        if (auto* img = AsUi<UiImage>(comp)) {
            Rect filled = rect;
            filled.width *= img->fillAmount();
            Rect drawn;
            if (!IntersectClip(clip, filled, drawn)) continue;
            Color color = MultiplyColor(img->color(), tint);
            const Sprite* sprite = library && !img->sprite().empty() ? library->Find(img->sprite()) : nullptr;
            if (sprite) {
                // The whole sprite stretched over the rect; a fill cuts it by clipping.
                list.BeginShape(layer, sprite->id, drawn);
                EmitMesh(*sprite, rect.center(), {rect.width / sprite->size.x, 0}, {0, rect.height / sprite->size.y},
                         color, list);
            } else {
                list.BeginShape(layer, 0, clip);
                AddQuad(list, filled, PackColor(color));
            }
        } else if (auto* text = AsUi<UiText>(comp)) {
            if (text->text().empty()) continue;
            float size = float(text->fontSize()) * std::fabs(frame.scale.y);
            list.AddText(layer, text->text(), rect, size, PackColor(MultiplyColor(text->color(), tint)),
                         TextAlign(uint8_t(text->alignment())), text->wrap(), clip);
        } else if (auto* toggle = AsUi<UiToggle>(comp)) {
            // A square box at the left of the rect, and a check when on.
            float side = std::min(rect.width, rect.height);
            if (!(side > 0)) continue;
            Rect box{rect.x, rect.y + (rect.height - side) * 0.5f, side, side};
            float border = std::max(1.0f, side * 0.08f);
            list.BeginShape(layer, 0, clip);
            AddQuad(list, box, PackColor(MultiplyColor(kToggleBorder, tint)));
            AddQuad(list, {box.x + border, box.y + border, side - 2 * border, side - 2 * border},
                    PackColor(MultiplyColor(kToggleBox, tint)));
            if (toggle->isOn()) {
                auto at = [&](float fx, float fy) { return Vec2{box.x + fx * side, box.y + fy * side}; };
                PackedColor check = PackColor(MultiplyColor(kToggleCheck, tint));
                float w = side * 0.14f;
                AddLine(list, at(0.2f, 0.52f), at(0.42f, 0.28f), w, check);
                AddLine(list, at(0.42f, 0.28f), at(0.8f, 0.74f), w, check);
            }
        }
    }
    for (int i = 0; i < o.childCount(); ++i)
        if (GameObject* child = o.GetChild(i))
            DrawUi(*child, UiRect::ChildFrame(frame, *child), tint, layer, clip, library, list);
}

}  // namespace engine
