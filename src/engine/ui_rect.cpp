/*
 * Turns anchors, pivots and transforms into screen rects. Each lookup climbs to the outermost
 * canvas, or to the window, and then composes frames back down to the object; nothing is cached,
 * so a change to a parent shows in the next call.
 */
#include "engine/ui_rect.h"

#include <algorithm>

#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/schema.h"
#include "engine/ui_canvas.h"
#include "engine/world.h"

namespace engine {

void UiRect::Describe(Schema& s) {
    s.Field("anchoredPosition", &UiRect::anchoredPosition_)
        .Field("sizeDelta", &UiRect::sizeDelta_)
        .Field("pivot", &UiRect::pivot_)
        .Field("anchorMin", &UiRect::anchorMin_)
        .Field("anchorMax", &UiRect::anchorMax_);
}

Rect UiFrame::ToScreen() const {
    Vec2 a = Map({rect.x, rect.y});
    Vec2 b = Map({rect.x + rect.width, rect.y + rect.height});
    // A negative scale swaps the mapped corners, so they are sorted to keep width and height from
    // going negative.
    float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    return {x0, y0, std::max(a.x, b.x) - x0, std::max(a.y, b.y) - y0};
}

UiFrame UiRect::ChildFrame(const UiFrame& parent, const GameObject& child) {
    const UiRect* r = child.GetComponent<UiRect>();
    if (!r) return parent;
    const Rect& p = parent.rect;
    Vec2 aMin{p.x + r->anchorMin_.x * p.width, p.y + r->anchorMin_.y * p.height};
    Vec2 aMax{p.x + r->anchorMax_.x * p.width, p.y + r->anchorMax_.y * p.height};
    Vec2 span = aMax - aMin;
    Vec2 size = span + r->sizeDelta_;
    Vec3 local = child.transform().localPosition();
    // With a 200x100 parent at the origin and the default fields, the anchor point and pivot are
    // (100, 50) and the rect is (50, 0, 100, 100).
    Vec2 pivotPos{aMin.x + span.x * r->pivot_.x + r->anchoredPosition_.x + local.x,
                  aMin.y + span.y * r->pivot_.y + r->anchoredPosition_.y + local.y};
    UiFrame f;
    f.rect = {pivotPos.x - size.x * r->pivot_.x, pivotPos.y - size.y * r->pivot_.y, size.x, size.y};
    // Scaling about the pivot: q -> parent.Map(pivot + (q - pivot) * s).
    Vec3 s = child.transform().localScale();
    f.scale = {parent.scale.x * s.x, parent.scale.y * s.y};
    // The offset keeps the pivot still: at scale 2 under an identity parent, pivot x 100 gives
    // offset -100, and 100 * 2 - 100 is 100 again.
    f.offset = {parent.offset.x + parent.scale.x * (pivotPos.x - pivotPos.x * s.x),
                parent.offset.y + parent.scale.y * (pivotPos.y - pivotPos.y * s.y)};
    return f;
}

namespace {
// The object must be the root or lie below it, since the parent is dereferenced on the way up.
UiFrame FrameBelow(const GameObject& o, const GameObject& root) {
    if (&o == &root) return root.GetComponent<Canvas>()->rootFrame();
    return UiRect::ChildFrame(FrameBelow(*o.parent(), root), o);
}
}  // namespace

UiFrame UiRect::FrameOf(const GameObject& object) {
    const GameObject* root = nullptr;
    // The walk goes on past the first canvas, so the outermost one wins.
    for (const GameObject* o = &object; o; o = o->parent())
        if (o->GetComponent<Canvas>()) root = o;
    if (root) return FrameBelow(object, *root);
    // Outside any canvas: lay out against the whole window.
    const Input& in = object.world().input();
    UiFrame window;
    window.rect = {0, 0, float(in.screenWidth()), float(in.screenHeight())};
    auto below = [&](auto& self, const GameObject& o) -> UiFrame {
        return o.parent() ? ChildFrame(self(self, *o.parent()), o) : ChildFrame(window, o);
    };
    return below(below, object);
}

Rect UiRect::screenRect() const { return FrameOf(gameObject()).ToScreen(); }

}  // namespace engine
