#pragma once
// The root of a retained UI tree, drawn over the game view in screen pixels.
// The canvas covers the main camera's pixel rect (the letterboxed game view),
// or the whole window when there is no camera, so the UI lines up with the
// world however the window is shaped. A CanvasScaler on the same object sets
// how many pixels one canvas unit takes; without one it is 1.
//
// A canvas inside another canvas is only a grouping node of the outer one.
// Outer canvases stack by sorting order, then by creation order; inside one,
// later in hierarchy order (depth first) is on top.
#include "engine/component.h"
#include "engine/screen.h"
#include "engine/ui_rect.h"

namespace engine {

class World;

class Canvas : public Component {
public:
    static constexpr const char* kTypeName = "Canvas";
    static void Describe(Schema& s);

    int sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }

    // Pixels covered by the canvas.
    Rect viewRect() const;
    // Screen pixels per canvas unit.
    float scaleFactor() const;
    // The canvas's own frame: its rect is the view in canvas units.
    UiFrame rootFrame() const;
    // Whether another canvas lies above this one in the tree.
    bool isNested() const;

    // The topmost UI object under a screen point across every outer canvas:
    // an active object with an enabled image or text that is a raycast target,
    // or an enabled button or toggle. nullptr when the point hits no UI.
    static GameObject* Raycast(World& world, Vec2 screenPoint);

    void OnEnable() override;
    void OnDisable() override;

private:
    int sortingOrder_ = 0;
};

// Whether clicks and hovers can land on this object.
bool IsUiRaycastTarget(const GameObject& object);

}  // namespace engine
