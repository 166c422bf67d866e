#pragma once
// Layout of one UI element on a screen-space canvas, in canvas units (pixels
// divided by the canvas's scale factor). The element's rect is placed in its
// parent's rect by anchors (fractions of the parent rect; equal anchors pin a
// point, different ones stretch), a size added to the anchored span, a pivot
// (fraction of the element's own rect) and the anchored position of the pivot
// from the anchor point. Canvas y grows upward, like screen y.
//
// The object's transform adds to this: its local position (x, y) moves the
// element in canvas units on top of the anchored position, and its local scale
// (x, y) scales the element and everything under it about its pivot, which is
// what position and press animations tween. Rotation is not used.
#include "engine/component.h"
#include "engine/math.h"
#include "engine/screen.h"

namespace engine {

class GameObject;

// A node's rect in its own layout space plus the map from that space to
// screen pixels (p -> p * scale + offset).
struct UiFrame {
    Rect rect{};
    Vec2 scale{1, 1};
    Vec2 offset{};
    Vec2 Map(Vec2 p) const { return {p.x * scale.x + offset.x, p.y * scale.y + offset.y}; }
    // The rect in screen pixels.
    Rect ToScreen() const;
};

class UiRect : public Component {
public:
    static constexpr const char* kTypeName = "UiRect";
    static void Describe(Schema& s);

    Vec2 anchoredPosition() const { return anchoredPosition_; }
    void SetAnchoredPosition(Vec2 p) { anchoredPosition_ = p; }
    Vec2 sizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(Vec2 s) { sizeDelta_ = s; }
    Vec2 pivot() const { return pivot_; }
    void SetPivot(Vec2 p) { pivot_ = p; }
    Vec2 anchorMin() const { return anchorMin_; }
    void SetAnchorMin(Vec2 a) { anchorMin_ = a; }
    Vec2 anchorMax() const { return anchorMax_; }
    void SetAnchorMax(Vec2 a) { anchorMax_ = a; }
    // Pins both anchors to one point of the parent rect.
    void SetAnchors(Vec2 a) { anchorMin_ = anchorMax_ = a; }

    // Where the element is on screen, in pixels.
    Rect screenRect() const;
    bool ContainsScreenPoint(Vec2 p) const { return screenRect().Contains(p); }

    // The frame of `child` given its parent's. A child without a UiRect shares
    // its parent's frame.
    static UiFrame ChildFrame(const UiFrame& parent, const GameObject& child);
    // The frame of any object: through its parents up to the outermost canvas
    // (see Canvas); outside any canvas, the window itself at scale 1.
    static UiFrame FrameOf(const GameObject& object);

private:
    Vec2 anchoredPosition_{};
    Vec2 sizeDelta_{100, 100};
    Vec2 pivot_{0.5f, 0.5f};
    Vec2 anchorMin_{0.5f, 0.5f};
    Vec2 anchorMax_{0.5f, 0.5f};
};

}  // namespace engine
