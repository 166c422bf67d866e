#pragma once
// The input model: pointer 0, keys, axes and the application's pause, resume
// and quit events. Backends (and InputScript in tests) push raw events at any
// time; the world applies them at the very start of each frame, so every hook
// of a frame sees the same state. States stay readable after the frame ends,
// until the next one begins.
//
// A press and its release never land in the same frame: events apply in order
// until one would undo a change made earlier in the same frame (a release
// after a press, a press after a release, of the pointer or of one key); that
// event and every later one wait for the next frame. So a quick tap always
// shows one frame of Began and then one of Ended.
//
// When the pointer goes down, the topmost collider under it (through the main
// camera) gets OnMouseDown on its object's enabled components, and the same
// object gets OnMouseUp on release wherever the pointer is then. Presses and
// releases over the retained UI click buttons and toggles and report the name
// of the UI object clicked (see LastClickedUiName).
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/handle.h"
#include "engine/math.h"
#include "engine/screen.h"
#include "engine/ui_event.h"

namespace engine {

class World;
class InputScript;
class Collider2D;
class UiButton;
class UiToggle;

// Escape doubles as the phone's back key.
enum class Key : uint8_t {
    None,
    Escape,
    Return,
    Space,
    Backspace,
    Tab,
    LeftShift,
    RightShift,
    LeftControl,
    RightControl,
    LeftAlt,
    RightAlt,
    LeftArrow,
    RightArrow,
    UpArrow,
    DownArrow,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Count,
};
inline constexpr Key kBackKey = Key::Escape;

enum class TouchPhase : uint8_t { None, Began, Moved, Stationary, Ended };

struct Touch {
    int fingerId = 0;
    TouchPhase phase = TouchPhase::None;
    Vec2 position{};
    Vec2 deltaPosition{};  // since the previous frame
};

enum class AppEvent : uint8_t { Pause, Resume, QuitRequested };

class Input {
public:
    Input();
    ~Input();
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    // --- frame (called by World) ------------------------------------------
    void BeginFrame(World& world);
    void EndFrame(World& world);

    // --- raw events (backends, tests) ---------------------------------------
    // Screen pixels, y up from the bottom of the window.
    void PushPointerDown(float x, float y);
    void PushPointerMove(float x, float y);
    void PushPointerUp(float x, float y);
    void PushPointerUp();  // where the pointer is
    void PushKeyDown(Key key);
    void PushKeyUp(Key key);
    void PushAppEvent(AppEvent e);
    // Clicks the active button with that object name, as a release over it
    // would (only when it is interactable). Queued like any event.
    void PushClickButton(std::string_view objectName);

    // --- screen ---------------------------------------------------------------
    int screenWidth() const { return screenWidth_; }
    int screenHeight() const { return screenHeight_; }
    void SetScreenSize(int width, int height);

    // --- pointer --------------------------------------------------------------
    // 1 from the frame the pointer went down to the frame it was released.
    int touchCount() const { return touch_.phase == TouchPhase::None ? 0 : 1; }
    // Pointer 0; any other index reads as no touch.
    Touch GetTouch(int index) const { return index == 0 ? touch_ : Touch{}; }
    const Touch& pointer() const { return touch_; }
    // Where the pointer was last seen, pressed or not (the mouse hovers).
    Vec2 pointerPosition() const { return position_; }
    // The mouse is pointer 0; only button 0 exists.
    bool GetMouseButtonDown(int button) const { return button == 0 && touch_.phase == TouchPhase::Began; }
    bool GetMouseButton(int button) const { return button == 0 && pointerHeld_; }
    bool GetMouseButtonUp(int button) const { return button == 0 && touch_.phase == TouchPhase::Ended; }

    // --- keys -----------------------------------------------------------------
    bool GetKeyDown(Key key) const { return Flag(key, kDown); }
    bool GetKey(Key key) const { return Flag(key, kHeld); }
    bool GetKeyUp(Key key) const { return Flag(key, kUp); }
    // "Horizontal": left/A -1, right/D +1; "Vertical": down/S -1, up/W +1.
    // Raw: -1, 0 or 1. Any other name reads 0.
    float GetAxisRaw(std::string_view axis) const;
    float GetAxis(std::string_view axis) const { return GetAxisRaw(axis); }

    // --- application events -----------------------------------------------
    bool paused() const { return paused_; }
    bool AppEventThisFrame(AppEvent e) const { return (appEventsThisFrame_ >> unsigned(e)) & 1u; }
    // Sticky until the app clears it.
    bool quitRequested() const { return quitRequested_; }
    void ClearQuitRequest() { quitRequested_ = false; }
    // Called during BeginFrame, in the order the events arrived.
    int AddAppListener(std::function<void(AppEvent)> listener) { return appListeners_.AddListener(std::move(listener)); }
    void RemoveAppListener(int id) { appListeners_.RemoveListener(id); }

    // --- retained UI ----------------------------------------------------------
    // The name of the last UI object clicked: the button or toggle a click went
    // to, else the topmost UI object pressed and released on. Empty until then.
    const std::string& LastClickedUiName() const { return lastClickedUiName_; }
    // Whether a UI click happened in this frame.
    bool uiClickedThisFrame() const { return uiClickedThisFrame_; }
    // Whether the pointer is over a UI object now.
    bool IsPointerOverUi(World& world) const;

    // --- colliders --------------------------------------------------------------
    // Layers whose colliders take pointer presses (all by default).
    uint32_t pointerLayerMask() const { return pointerLayerMask_; }
    void SetPointerLayerMask(uint32_t mask) { pointerLayerMask_ = mask; }

    // --- scripted input ---------------------------------------------------------
    // The script's frame 1 is the next frame to run.
    void SetScript(InputScript script);
    void ClearScript();
    bool hasScript() const { return script_ != nullptr; }
    // True once every action of the script has been applied.
    bool scriptFinished() const;

private:
    enum EventKind : uint8_t { kPointerDown, kPointerMove, kPointerUp, kKeyDown, kKeyUp, kApp, kClickButton };
    struct Event {
        EventKind kind;
        bool here = false;  // a release where the pointer is when it applies
        Key key = Key::None;
        AppEvent app = AppEvent::Pause;
        Vec2 position{};
        uint32_t name = 0;  // index into names_
    };
    enum : uint8_t { kHeld = 1, kDown = 2, kUp = 4 };
    bool Flag(Key key, uint8_t bit) const {
        auto i = size_t(key);
        return i < keys_.size() && (keys_[i] & bit) != 0;
    }
    // Returns whether the pointer went down or up.
    bool ApplyEvents(World& world);
    void PointerPressed(World& world);
    void PointerReleased(World& world);
    bool ClickHandler(UiButton* button, UiToggle* toggle);
    void ClickNamed(World& world, const std::string& name);
    // Scripts in canvas pixels: screen = offset + canvas pixel * scale.
    void CanvasPixelsToScreen(World& world, float& scale, Vec2& offset) const;

    int screenWidth_ = Screen::kDefaultWidth;
    int screenHeight_ = Screen::kDefaultHeight;

    std::vector<Event> events_;
    std::vector<std::string> names_;

    Touch touch_{};
    Vec2 position_{};
    Vec2 lastFramePosition_{};
    bool pointerHeld_ = false;
    std::array<uint8_t, size_t(Key::Count)> keys_{};

    bool paused_ = false;
    bool quitRequested_ = false;
    uint32_t appEventsThisFrame_ = 0;
    UiEvent<AppEvent> appListeners_;

    uint32_t pointerLayerMask_ = ~0u;
    std::vector<Collider2D*> overlapScratch_;
    ObjectHandle pressedCollider_;
    ObjectHandle pressedUi_;
    Handle<UiButton> pressedButton_;
    Handle<UiToggle> pressedToggle_;
    std::string lastClickedUiName_;
    bool uiClickedThisFrame_ = false;

    std::unique_ptr<InputScript> script_;
    uint64_t scriptFrame_ = 0;
};

}  // namespace engine
