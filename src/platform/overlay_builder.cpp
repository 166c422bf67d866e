/*
 * Builds small UI trees out of engine components, each new object a child of the one passed in,
 * starting from a root that Canvas makes. Box and Text both take their place through Stretch, and
 * Button is a Box with a Text inside, so one layout rule serves them. No state is kept between
 * calls.
 */
#include "platform/overlay_builder.h"

#include "engine/canvas_scaler.h"
#include "engine/game_object.h"
#include "engine/ui_button.h"
#include "engine/ui_canvas.h"
#include "engine/ui_image.h"
#include "engine/ui_rect.h"
#include "engine/world.h"

namespace platform {
namespace {
// A zero size delta adds nothing to the anchored area, so the rect follows its parent at any size:
// anchors 0.25 and 0.75 on an axis cover the middle half of it.
engine::UiRect* Stretch(engine::GameObject& object, engine::Vec2 anchorMin, engine::Vec2 anchorMax) {
    auto* rect = object.AddComponent<engine::UiRect>();
    rect->SetAnchorMin(anchorMin);
    rect->SetAnchorMax(anchorMax);
    rect->SetSizeDelta({0, 0});
    return rect;
}
}  // namespace

engine::GameObject* OverlayBuilder::Canvas(engine::World& world, const std::string& name, int sortingOrder) {
    engine::GameObject* root = world.CreateObject(name);
    root->AddComponent<engine::Canvas>()->SetSortingOrder(sortingOrder);
    auto* scaler = root->AddComponent<engine::CanvasScaler>();
    scaler->SetReferenceResolution({1080, 1920});
    // Width and height weigh equally against the 1080 x 1920 portrait reference.
    scaler->SetMatchWidthOrHeight(0.5f);
    world.DontDestroyOnLoad(root);
    return root;
}

engine::GameObject* OverlayBuilder::Box(engine::GameObject& parent, const std::string& name, engine::Vec2 anchorMin,
                                        engine::Vec2 anchorMax, engine::Color color) {
    engine::GameObject* box = parent.world().CreateObject(name, &parent);
    Stretch(*box, anchorMin, anchorMax);
    box->AddComponent<engine::UiImage>()->SetColor(color);
    return box;
}

engine::UiText* OverlayBuilder::Text(engine::GameObject& parent, const std::string& name, const std::string& text,
                                     int fontSize, engine::Vec2 anchorMin, engine::Vec2 anchorMax,
                                     engine::TextAlignment alignment) {
    engine::GameObject* object = parent.world().CreateObject(name, &parent);
    Stretch(*object, anchorMin, anchorMax);
    auto* label = object->AddComponent<engine::UiText>();
    label->SetText(text);
    label->SetFontSize(fontSize);
    label->SetColor({1, 1, 1, 1});
    label->SetAlignment(alignment);
    // A button's label covers its whole box, so a label that took raycasts would stand between the
    // click and the button.
    label->SetRaycastTarget(false);
    return label;
}

engine::UiButton* OverlayBuilder::Button(engine::GameObject& parent, const std::string& name, const std::string& label,
                                         engine::Vec2 anchorMin, engine::Vec2 anchorMax, engine::Color color) {
    engine::GameObject* box = Box(parent, name, anchorMin, anchorMax, color);
    auto* button = box->AddComponent<engine::UiButton>();
    // The label fills the box, but its font size stays 56 however small the box is.
    Text(*box, "Label", label, 56, {0, 0}, {1, 1});
    return button;
}

}  // namespace platform
