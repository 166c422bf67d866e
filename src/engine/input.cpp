#include "engine/input.h"

#include "engine/active_registry.h"
#include "engine/camera.h"
#include "engine/game_object.h"
#include "engine/input_script.h"
#include "engine/log.h"
#include "engine/physics2d.h"
#include "engine/ui_button.h"
#include "engine/ui_canvas.h"
#include "engine/ui_toggle.h"
#include "engine/world.h"

namespace engine {

namespace {

void SendPointerHook(ObjectHandle target, void (Component::*hook)()) {
    // Index loop, re-resolved each time: a hook may add components or destroy the object.
    for (size_t i = 0;; ++i) {
        GameObject* o = target.Get();
        if (!o || i >= o->components().size()) return;
        Component* c = o->components()[i];
        if (c->isActiveAndEnabled()) (c->*hook)();
    }
}

// The button or toggle a press on `hit` goes to: the nearest one at or above it.
void FindHandler(GameObject* hit, UiButton*& button, UiToggle*& toggle) {
    button = nullptr;
    toggle = nullptr;
    for (GameObject* o = hit; o; o = o->parent()) {
        auto* b = o->GetComponent<UiButton>();
        if (b && b->isActiveAndEnabled()) {
            button = b;
            return;
        }
        auto* t = o->GetComponent<UiToggle>();
        if (t && t->isActiveAndEnabled()) {
            toggle = t;
            return;
        }
    }
}

}  // namespace

Input::Input() {
    events_.reserve(64);
    overlapScratch_.reserve(16);
}
Input::~Input() = default;

// --- raw events ----------------------------------------------------------------

void Input::PushPointerDown(float x, float y) { events_.push_back({kPointerDown, false, Key::None, AppEvent::Pause, {x, y}}); }
void Input::PushPointerMove(float x, float y) { events_.push_back({kPointerMove, false, Key::None, AppEvent::Pause, {x, y}}); }
void Input::PushPointerUp(float x, float y) { events_.push_back({kPointerUp, false, Key::None, AppEvent::Pause, {x, y}}); }
void Input::PushPointerUp() { events_.push_back({kPointerUp, true, Key::None, AppEvent::Pause, {}}); }
void Input::PushKeyDown(Key key) { events_.push_back({kKeyDown, false, key, AppEvent::Pause, {}}); }
void Input::PushKeyUp(Key key) { events_.push_back({kKeyUp, false, key, AppEvent::Pause, {}}); }
void Input::PushAppEvent(AppEvent e) { events_.push_back({kApp, false, Key::None, e, {}}); }
void Input::PushClickButton(std::string_view objectName) {
    names_.emplace_back(objectName);
    events_.push_back({kClickButton, false, Key::None, AppEvent::Pause, {}, uint32_t(names_.size() - 1)});
}

void Input::SetScreenSize(int width, int height) {
    screenWidth_ = width > 0 ? width : 0;
    screenHeight_ = height > 0 ? height : 0;
}

// --- frame -----------------------------------------------------------------------

void Input::BeginFrame(World& world) {
    for (auto& k : keys_) k &= kHeld;
    appEventsThisFrame_ = 0;
    uiClickedThisFrame_ = false;
    if (touch_.phase == TouchPhase::Ended) touch_ = Touch{};
    lastFramePosition_ = position_;

    if (script_) {
        float scale = 1;
        Vec2 offset{};
        if (script_->usesCanvasPixels()) CanvasPixelsToScreen(world, scale, offset);
        script_->Apply(++scriptFrame_, *this, scale, offset);
    }
    bool pointerChanged = ApplyEvents(world);

    if (pointerHeld_ && !pointerChanged) {
        Vec2 delta = position_ - lastFramePosition_;
        touch_.phase = delta == Vec2{} ? TouchPhase::Stationary : TouchPhase::Moved;
        touch_.position = position_;
        touch_.deltaPosition = delta;
    }
}

void Input::CanvasPixelsToScreen(World& world, float& scale, Vec2& offset) const {
    // The first outer canvas sets the units; every canvas of a scene shares
    // the camera's rect, so any outer one would do.
    Canvas* canvas = ActiveRegistry<Canvas>::Find(world, [](Canvas& c) { return !c.isNested(); });
    if (!canvas) return;
    UiFrame f = canvas->rootFrame();
    scale = f.scale.x;
    offset = f.offset;
}

void Input::EndFrame(World&) {
    // Names of scripted clicks are only needed until their events applied.
    if (events_.empty()) names_.clear();
}

bool Input::ApplyEvents(World& world) {
    bool pointerChanged = false;
    std::array<bool, size_t(Key::Count)> keyChanged{};
    size_t i = 0;
    for (; i < events_.size(); ++i) {
        const Event e = events_[i];  // a copy: hooks below may push more events
        bool stop = false;
        switch (e.kind) {
            case kPointerDown:
                if (pointerHeld_) {
                    position_ = e.position;
                    break;
                }
                if (pointerChanged) {
                    stop = true;
                    break;
                }
                pointerChanged = true;
                pointerHeld_ = true;
                position_ = e.position;
                touch_ = Touch{0, TouchPhase::Began, position_, {}};
                PointerPressed(world);
                break;
            case kPointerMove:
                position_ = e.position;
                if (touch_.phase == TouchPhase::Began) touch_.position = position_;
                break;
            case kPointerUp:
                if (!pointerHeld_) break;
                if (pointerChanged) {
                    stop = true;
                    break;
                }
                pointerChanged = true;
                pointerHeld_ = false;
                if (!e.here) position_ = e.position;
                touch_ = Touch{0, TouchPhase::Ended, position_, position_ - lastFramePosition_};
                PointerReleased(world);
                break;
            case kKeyDown:
            case kKeyUp: {
                auto k = size_t(e.key);
                if (k == 0 || k >= keys_.size()) break;
                bool down = e.kind == kKeyDown;
                if (bool(keys_[k] & kHeld) == down) break;  // repeats and stray releases
                if (keyChanged[k]) {
                    stop = true;
                    break;
                }
                keyChanged[k] = true;
                keys_[k] = down ? uint8_t(kHeld | kDown) : uint8_t(kUp);
                break;
            }
            case kApp:
                if (e.app == AppEvent::Pause) paused_ = true;
                if (e.app == AppEvent::Resume) paused_ = false;
                if (e.app == AppEvent::QuitRequested) quitRequested_ = true;
                appEventsThisFrame_ |= 1u << unsigned(e.app);
                appListeners_.Invoke(e.app);
                break;
            case kClickButton:
                if (e.name < names_.size()) ClickNamed(world, names_[e.name]);
                break;
        }
        if (stop) break;
    }
    events_.erase(events_.begin(), events_.begin() + std::ptrdiff_t(i));
    return pointerChanged;
}

// --- pointer on colliders and UI ------------------------------------------------

void Input::PointerPressed(World& world) {
    pressedCollider_ = ObjectHandle();
    if (Camera* cam = Camera::main(world); cam && cam->pixelRect().Contains(position_)) {
        Vec3 p = cam->ScreenToWorldPoint({position_.x, position_.y, 0});
        world.physics().OverlapPoint(p.xy(), pointerLayerMask_, overlapScratch_);
        // Listed by collider id: the first one made takes the press.
        if (!overlapScratch_.empty()) {
            pressedCollider_ = overlapScratch_.front()->gameObject().handle();
            overlapScratch_.clear();
            SendPointerHook(pressedCollider_, &Component::OnMouseDown);
        }
    }

    GameObject* hit = Canvas::Raycast(world, position_);
    UiButton* button;
    UiToggle* toggle;
    FindHandler(hit, button, toggle);
    pressedUi_ = hit ? hit->handle() : ObjectHandle();
    pressedButton_ = button ? button->HandleAs<UiButton>() : Handle<UiButton>();
    pressedToggle_ = toggle ? toggle->HandleAs<UiToggle>() : Handle<UiToggle>();
}

void Input::PointerReleased(World& world) {
    if (!pressedCollider_.IsNone()) {
        ObjectHandle target = pressedCollider_;
        pressedCollider_ = ObjectHandle();
        SendPointerHook(target, &Component::OnMouseUp);
    }

    GameObject* pressed = pressedUi_.Get();
    UiButton* pressedButton = pressedButton_.Get();
    UiToggle* pressedToggle = pressedToggle_.Get();
    pressedUi_ = ObjectHandle();
    pressedButton_ = Handle<UiButton>();
    pressedToggle_ = Handle<UiToggle>();
    if (!pressed) return;

    GameObject* hit = Canvas::Raycast(world, position_);
    UiButton* button;
    UiToggle* toggle;
    FindHandler(hit, button, toggle);
    if (button || toggle || pressedButton || pressedToggle) {
        if (button == pressedButton && toggle == pressedToggle) ClickHandler(button, toggle);
        return;
    }
    if (hit == pressed) {
        lastClickedUiName_ = hit->name();
        uiClickedThisFrame_ = true;
    }
}

bool Input::ClickHandler(UiButton* button, UiToggle* toggle) {
    Component* handler = button ? static_cast<Component*>(button) : toggle;
    bool interactable = button ? button->interactable() : toggle->interactable();
    if (!interactable || !handler->isActiveAndEnabled()) return false;
    // Named before the listeners run, so they can ask which one it was.
    lastClickedUiName_ = handler->gameObject().name();
    uiClickedThisFrame_ = true;
    return button ? button->Click() : toggle->Click();
}

void Input::ClickNamed(World& world, const std::string& name) {
    if (UiButton* b = UiButton::FindByName(world, name)) {
        ClickHandler(b, nullptr);
        return;
    }
    if (GameObject* o = world.FindByName(name))
        if (auto* t = o->GetComponent<UiToggle>(); t && t->isActiveAndEnabled()) {
            ClickHandler(nullptr, t);
            return;
        }
    Log::Warning("scripted click: no active button or toggle named \"" + name + "\"");
}

float Input::GetAxisRaw(std::string_view axis) const {
    auto held = [this](Key a, Key b) { return GetKey(a) || GetKey(b); };
    if (axis == "Horizontal") return float(held(Key::RightArrow, Key::D)) - float(held(Key::LeftArrow, Key::A));
    if (axis == "Vertical") return float(held(Key::UpArrow, Key::W)) - float(held(Key::DownArrow, Key::S));
    return 0.0f;
}

bool Input::IsPointerOverUi(World& world) const { return Canvas::Raycast(world, position_) != nullptr; }

// --- scripted input ----------------------------------------------------------------

void Input::SetScript(InputScript script) {
    script_ = std::make_unique<InputScript>(std::move(script));
    scriptFrame_ = 0;
}

void Input::ClearScript() {
    script_.reset();
    scriptFrame_ = 0;
}

bool Input::scriptFinished() const { return !script_ || script_->finished(); }

}  // namespace engine
