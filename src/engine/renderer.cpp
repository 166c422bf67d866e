#include "engine/renderer.h"

#include <algorithm>
#include <cmath>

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
    size_t n = sprite.vertices.size();
    if (scratch_.size() < n) scratch_.resize(n);
    DrawVertex* out = scratch_.data();
    const SpriteVertex* in = sprite.vertices.data();
    const bool white = IsWhite(tint);
    // A mesh is mostly of one colour (a particle's always): the tinted colour
    // is worked out again only where a vertex's differs from the one before.
    Color lastIn{};
    PackedColor lastOut = 0;
    bool haveLast = false;
    for (size_t i = 0; i < n; ++i) {
        Vec2 p = in[i].position;
        out[i].x = c.x + ex.x * p.x + ey.x * p.y;
        out[i].y = c.y + ex.y * p.x + ey.y * p.y;
        if (white) {
            out[i].color = in[i].packed;
            continue;
        }
        if (!haveLast || !(in[i].color == lastIn)) {
            haveLast = true;
            lastIn = in[i].color;
            lastOut = PackColor(MultiplyColor(lastIn, tint));
        }
        out[i].color = lastOut;
    }
    list.AddMesh(out, uint32_t(n), sprite.indices.data(), uint32_t(sprite.indices.size()));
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
// Bit for bit Quat::Normalized (a root of 1 divides nothing away, so its
// shortcut for rotations unit to the last bit gives what the divisions
// would), without that shortcut's branch: a bullet screen mixes rotations
// that are unit to the last bit with ones that are not, and the branch
// guessed wrong a third of the time.
inline Quat NormalizedWithoutBranch(const Quat& q) {
    const float n = q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w;
    const float m = std::sqrt(n);
    if (m < 1e-12f) return Quat::Identity();
    // The four divisions as one: each lane is the same IEEE quotient.
    using Lanes = float __attribute__((vector_size(16)));
    const Lanes v = Lanes{q.x, q.y, q.z, q.w} / Lanes{m, m, m, m};
    return {v[0], v[1], v[2], v[3]};
}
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

    // Entries come in runs of one (order, sprite): what the run shares is
    // looked up once, and its visible sprites go into one batch.
    const SpriteRegistry::Entry* entry = entries.data();
    const size_t count = entries.size();
    int32_t runOrder = 0;
    uint32_t runSprite = 0;  // 0: no run yet (and sprite 0 draws nothing)
    const Sprite* sprite = nullptr;
    float radius = 0, loX = 0, loY = 0, hiX = 0, hiY = 0;
    // The last parent met, and whether it is a plain root: a pool's bullets
    // share their holder, so this is asked once a run, not once a bullet.
    uint32_t parentSlot = TransformData::kNoParent;
    bool parentPlain = false;
    // The run's last cell. Sizes are compared squared, so a sprite on that
    // cell needs no root; turning sprites wobble in the last bits, and a size
    // within 1/4096 of the looked-up one keeps its cell (the atlas itself
    // reuses a cell within 1/32).
    constexpr float kSameSize = 2.0f / 4096.0f;  // on the squares
    bool haveCell = false, cellOk = false;
    float cellX2 = 0, cellY2 = 0, u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    // The open batch's quads are written straight into the list; `out` is
    // null while none is open.
    DrawVertex* out = nullptr;
    size_t written = 0;
    constexpr size_t kAhead = 32;
    for (size_t i = 0; i < count; ++i) {
        const SpriteRegistry::Entry& k = entry[i];
        if (k.sprite != runSprite || k.order != runOrder || !sprite) {
            if (out) list.EndQuads(written);
            out = nullptr;
            written = 0;
            runSprite = k.sprite;
            runOrder = k.order;
            haveCell = false;
            sprite = library.Get(k.sprite);
            if (!sprite) continue;
            radius = sprite->radius;
            loX = sprite->boundsMin.x, loY = sprite->boundsMin.y;
            hiX = sprite->boundsMax.x, hiY = sprite->boundsMax.y;
        }
        // Poses sit in creation order, entries in draw order: fetch ahead.
        if (i + kAhead < count) {
            const uint32_t ahead = entry[i + kAhead].slot;
            __builtin_prefetch(&store.at(ahead));
            __builtin_prefetch(&store.LocalRotation(ahead));
        }
        // The world pose, exactly as Transform::position()/rotation()/
        // lossyScale() give it: roots (most sprites) and children of plain
        // roots (a bullet under its pool) read in place.
        const TransformData& d = store.at(k.slot);
        float px, py, sx, sy;
        Quat q;
        if (d.parent == TransformData::kNoParent) {
            px = d.localPosition.x, py = d.localPosition.y;
            sx = d.localScale.x, sy = d.localScale.y;
            q = store.LocalRotation(k.slot);
        } else {
            if (d.parent != parentSlot) {
                parentSlot = d.parent;
                parentPlain = store.IsPlainRoot(d.parent);
            }
            if (parentPlain) {
                const Vec3& origin = store.at(d.parent).localPosition;
                px = origin.x + d.localPosition.x, py = origin.y + d.localPosition.y;
                sx = d.localScale.x, sy = d.localScale.y;
                q = NormalizedWithoutBranch(store.LocalRotation(k.slot));
            } else {
                const FlatPose pose = DeepPose(store, k.slot);
                px = pose.px, py = pose.py, sx = pose.sx, sy = pose.sy;
                q = pose.rotation;
            }
        }
        // The sprite's axes after rotation (the first two columns of its
        // matrix, x and y only), projected flat: a turn about Y narrows it
        // the way an orthographic camera sees it.
        const float fx = k.flipX() ? -sx : sx, fy = k.flipY() ? -sy : sy;
        const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z, xy = q.x * q.y, wz = q.w * q.z;
        const float axX = fx * (1 - 2 * (yy + zz)), axY = fx * (2 * (xy + wz));
        const float ayX = fy * (2 * (xy - wz)), ayY = fy * (1 - 2 * (xx + zz));
        // Off the view entirely: not drawn (bullets leave the screen by the
        // hundred). Which ones do is no pattern a branch could learn, so the
        // quad is worked out and written regardless, and only counted when
        // in view.
        const float reach = radius * (std::fabs(axX) + std::fabs(axY) + std::fabs(ayX) + std::fabs(ayY));
        const bool visible =
            !((px + reach < minX) | (px - reach > maxX) | (py + reach < minY) | (py - reach > maxY));
        const Vec2 c{px * scaleX + offsetX, py * scaleY + offsetY};
        const Vec2 ex{axX * scaleX, axY * scaleY};
        const Vec2 ey{ayX * scaleX, ayY * scaleY};
        const float sx2 = ex.x * ex.x + ex.y * ex.y, sy2 = ey.x * ey.x + ey.y * ey.y;
        // Only a sprite in view looks up (and so may paint) a cell.
        if (visible & (!haveCell | !(std::fabs(sx2 - cellX2) <= cellX2 * kSameSize) |
                       !(std::fabs(sy2 - cellY2) <= cellY2 * kSameSize))) {
            haveCell = true;
            cellX2 = sx2;
            cellY2 = sy2;
            SpriteAtlas::Cell cell;
            cellOk = atlas_.Find(*sprite, std::sqrt(sx2), std::sqrt(sy2), cell);
            u0 = cell.u0, v0 = cell.v0, u1 = cell.u1, v1 = cell.v1;
        }
        // While no batch is open, cellOk may be left from an earlier run:
        // only a sprite in view goes past here then, and it has looked up.
        if (!cellOk || !out) {
            if (!visible) continue;
            if (!cellOk) {
                if (out) list.EndQuads(written);
                out = nullptr;
                written = 0;
                list.BeginShape(k.order, k.sprite, view.pixels);
                EmitMesh(*sprite, c, ex, ey, registry.tint(k.id), list);
                continue;
            }
            list.BeginShape(k.order, k.sprite, view.pixels, true);
            // Room for every entry left, so the slot past the last counted
            // quad is always there to write into.
            out = list.BeginQuads(count - i);
        }
        // The bounds box's corners: c + ex * x + ey * y, the x terms shared.
        const float l0 = c.x + ex.x * loX, l1 = c.y + ex.y * loX;
        const float h0 = c.x + ex.x * hiX, h1 = c.y + ex.y * hiX;
        const float bx = ey.x * loY, by = ey.y * loY, tx = ey.x * hiY, ty = ey.y * hiY;
        const PackedColor color = k.color;
        DrawVertex* corner = out + 4 * written;
        corner[0] = {l0 + bx, l1 + by, color, u0, v1};
        corner[1] = {h0 + bx, h1 + by, color, u1, v1};
        corner[2] = {h0 + tx, h1 + ty, color, u1, v0};
        corner[3] = {l0 + tx, l1 + ty, color, u0, v0};
        written += visible;
    }
    if (out) list.EndQuads(written);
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

void Renderer::DrawUi(GameObject& o, const UiFrame& frame, Color tint, int32_t layer, Rect clip,
                      const SpriteLibrary* library, DrawList& list) {
    if (!o.activeInHierarchy()) return;
    for (Component* comp : o.components()) {
        if (!comp->isActiveAndEnabled()) continue;
        if (auto* b = dynamic_cast<UiButton*>(comp)) {
            if (!b->interactable())
                tint = MultiplyColor(tint, kDisabledTint);
            else if (b == pressedButton_)
                tint = MultiplyColor(tint, kPressedTint);
        } else if (auto* t = dynamic_cast<UiToggle*>(comp)) {
            if (!t->interactable()) tint = MultiplyColor(tint, kDisabledTint);
        }
    }
    Rect rect = frame.ToScreen();
    for (Component* comp : o.components()) {
        if (!comp->isActiveAndEnabled()) continue;
        if (auto* img = dynamic_cast<UiImage*>(comp)) {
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
        } else if (auto* text = dynamic_cast<UiText*>(comp)) {
            if (text->text().empty()) continue;
            float size = float(text->fontSize()) * std::fabs(frame.scale.y);
            list.AddText(layer, text->text(), rect, size, PackColor(MultiplyColor(text->color(), tint)),
                         TextAlign(uint8_t(text->alignment())), text->wrap(), clip);
        } else if (auto* toggle = dynamic_cast<UiToggle*>(comp)) {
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
