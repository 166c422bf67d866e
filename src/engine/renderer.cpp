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
    bool white = IsWhite(tint);
    for (size_t i = 0; i < n; ++i) {
        Vec2 p = in[i].position;
        out[i].x = c.x + ex.x * p.x + ey.x * p.y;
        out[i].y = c.y + ex.y * p.x + ey.y * p.y;
        out[i].color = white ? in[i].packed : PackColor(MultiplyColor(in[i].color, tint));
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
// An entry's world pose read straight from the store: roots (most sprites)
// and children of plain roots (a bullet under its pool) without walking the
// parent chain; anything deeper the general way. Each path gives exactly
// what Transform::position()/rotation()/lossyScale() give.
struct WorldPose {
    Vec3 position;
    Quat rotation;
    Vec3 scale;
};
inline WorldPose PoseOf(const TransformStore& store, uint32_t slot) {
    const TransformData& d = store.at(slot);
    if (d.parent == TransformData::kNoParent) return {d.localPosition, store.LocalRotation(slot), d.localScale};
    if (store.IsPlainRoot(d.parent))
        return {store.at(d.parent).localPosition + d.localPosition, store.LocalRotation(slot).Normalized(),
                d.localScale};
    return {store.Position(slot), store.Rotation(slot), store.LossyScale(slot)};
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
    list.ReserveQuads(entries.size());
    const TransformStore& store = world.transforms();
    const Sprite* sprite = nullptr;
    // The last cell found: runs of one sprite at one size skip the lookup.
    uint32_t cellSprite = 0;
    float cellX = 0, cellY = 0;
    bool cellOk = false;
    SpriteAtlas::Cell cell;
    bool shapeOpen = false;
    int32_t shapeOrder = 0;
    uint32_t shapeSprite = 0;
    for (const SpriteRegistry::Entry& k : entries) {
        if (k.sprite == 0) continue;
        if (!sprite || sprite->id != k.sprite) sprite = library.Get(k.sprite);
        const WorldPose pose = PoseOf(store, k.slot);
        const Vec3 pos = pose.position;
        // The sprite's axes after rotation, projected flat: a turn about Y
        // narrows it the way an orthographic camera sees it.
        Vec3 ax = pose.rotation * Vec3{pose.scale.x * (k.flipX() ? -1.0f : 1.0f), 0, 0};
        Vec3 ay = pose.rotation * Vec3{0, pose.scale.y * (k.flipY() ? -1.0f : 1.0f), 0};
        // Off the view entirely: skip it (bullets leave the screen by the hundred).
        float reach = sprite->radius * (std::fabs(ax.x) + std::fabs(ax.y) + std::fabs(ay.x) + std::fabs(ay.y));
        if (pos.x + reach < view.worldMin.x || pos.x - reach > view.worldMax.x || pos.y + reach < view.worldMin.y ||
            pos.y - reach > view.worldMax.y)
            continue;
        Vec2 c{pos.x * view.scale.x + view.offset.x, pos.y * view.scale.y + view.offset.y};
        Vec2 ex{ax.x * view.scale.x, ax.y * view.scale.y};
        Vec2 ey{ay.x * view.scale.x, ay.y * view.scale.y};
        float sx = std::sqrt(ex.x * ex.x + ex.y * ex.y), sy = std::sqrt(ey.x * ey.x + ey.y * ey.y);
        if (k.sprite != cellSprite || sx != cellX || sy != cellY) {
            cellSprite = k.sprite;
            cellX = sx;
            cellY = sy;
            cellOk = atlas_.Find(*sprite, sx, sy, cell);
        }
        if (!cellOk) {
            list.BeginShape(k.order, k.sprite, view.pixels);
            EmitMesh(*sprite, c, ex, ey, registry.tint(k.id), list);
            shapeOpen = false;
            continue;
        }
        // Runs of one sprite in one order stay in the batch already open.
        if (!shapeOpen || k.order != shapeOrder || k.sprite != shapeSprite) {
            list.BeginShape(k.order, k.sprite, view.pixels, true);
            shapeOpen = true;
            shapeOrder = k.order;
            shapeSprite = k.sprite;
        }
        const PackedColor color = k.color;
        const Vec2 lo = sprite->boundsMin, hi = sprite->boundsMax;
        auto at = [&](float x, float y, float u, float v) {
            return DrawVertex{c.x + ex.x * x + ey.x * y, c.y + ex.y * x + ey.y * y, color, u, v};
        };
        const DrawVertex quad[4] = {at(lo.x, lo.y, cell.u0, cell.v1), at(hi.x, lo.y, cell.u1, cell.v1),
                                    at(hi.x, hi.y, cell.u1, cell.v0), at(lo.x, hi.y, cell.u0, cell.v0)};
        list.AddQuad(quad);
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
