/*
 * Maps the view to canvas units and finds the UI object under a screen point. Raycast goes through
 * the enabled canvases in the registry and walks the tree of each root one, starting from
 * rootFrame. That frame is computed on each call from the main camera's pixel rect or, without a
 * camera, the whole screen.
 */
#include "engine/ui_canvas.h"

#include "engine/active_registry.h"
#include "engine/camera.h"
#include "engine/canvas_scaler.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/schema.h"
#include "engine/ui_button.h"
#include "engine/ui_image.h"
#include "engine/ui_text.h"
#include "engine/ui_toggle.h"
#include "engine/world.h"

namespace engine {

void Canvas::Describe(Schema& s) { s.Field("sortingOrder", &Canvas::sortingOrder_); }

void Canvas::OnEnable() { ActiveRegistry<Canvas>::Add(*this); }
void Canvas::OnDisable() { ActiveRegistry<Canvas>::Remove(*this); }

Rect Canvas::viewRect() const {
    World& w = gameObject().world();
    if (Camera* cam = Camera::main(w)) return cam->pixelRect();
    return {0, 0, float(w.input().screenWidth()), float(w.input().screenHeight())};
}

float Canvas::scaleFactor() const {
    const CanvasScaler* scaler = gameObject().GetComponent<CanvasScaler>();
    if (!scaler || !scaler->enabled()) return 1.0f;
    Rect v = viewRect();
    return scaler->ScaleFactorFor(v.width, v.height);
}

UiFrame Canvas::rootFrame() const {
    Rect v = viewRect();
    float s = scaleFactor();
    // The negated test catches NaN as well as zero and negatives; the divisions below need a
    // positive scale.
    if (!(s > 0)) s = 1.0f;
    UiFrame f;
    // A 1920x1080 view at scale 2 gives a 960x540 root rect.
    f.rect = {0, 0, v.width / s, v.height / s};
    f.scale = {s, s};
    f.offset = {v.x, v.y};
    return f;
}

bool Canvas::isNested() const {
    for (const GameObject* o = gameObject().parent(); o; o = o->parent())
        if (o->GetComponent<Canvas>()) return true;
    return false;
}

bool IsUiRaycastTarget(const GameObject& o) {
    for (Component* c : o.components()) {
        if (!c->isActiveAndEnabled()) continue;
        if (auto* img = dynamic_cast<UiImage*>(c)) {
            if (img->raycastTarget()) return true;
        } else if (auto* text = dynamic_cast<UiText*>(c)) {
            if (text->raycastTarget()) return true;
        } else if (dynamic_cast<UiButton*>(c) || dynamic_cast<UiToggle*>(c)) {
            return true;
        }
    }
    return false;
}

namespace {
// Pre-order, so the last hit is the one drawn on top.
void Walk(GameObject& o, const UiFrame& frame, Vec2 p, GameObject*& hit) {
    if (!o.activeInHierarchy()) return;
    if (IsUiRaycastTarget(o) && frame.ToScreen().Contains(p)) hit = &o;
    // Children are walked even when the point misses this object, so one that sticks out of its
    // parent can still be hit.
    for (int i = 0; i < o.childCount(); ++i)
        if (GameObject* child = o.GetChild(i)) Walk(*child, UiRect::ChildFrame(frame, *child), p, hit);
}
}  // namespace

GameObject* Canvas::Raycast(World& world, Vec2 p) {
    GameObject* best = nullptr;
    const Canvas* bestCanvas = nullptr;
    ActiveRegistry<Canvas>::Find(world, [&](Canvas& c) {
        // A nested canvas is reached through its root's walk, so its own sorting order plays no
        // part here.
        if (c.isNested()) return false;
        // Registry order is creation order, so a tie in sorting order goes to the later canvas.
        if (bestCanvas && c.sortingOrder_ < bestCanvas->sortingOrder_) return false;
        GameObject* hit = nullptr;
        Walk(c.gameObject(), c.rootFrame(), p, hit);
        // A canvas without a hit leaves bestCanvas alone: a miss at order 10 does not block a hit
        // at order 5.
        if (hit) {
            best = hit;
            bestCanvas = &c;
        }
        return false;
    });
    return best;
}

}  // namespace engine
