/*
 * Drains SDL's event queue into the engine's input once a frame. Pump polls and passes each event
 * to Handle, which forwards presses, releases, keys and app events at once but parks pointer
 * motion in move_. The parked position goes out before the next event that is not a motion, or at
 * the end of Pump, so order is kept while a burst of motions costs one push. Mouse and touch share
 * one pointer: mouseDown_ and fingerDown_ are never both set, and finger_ identifies the touch
 * that holds it. Pausing merges the minimised and focus states and reports changes only.
 */
#include "platform/sdl/sdl_input.h"

#include <SDL2/SDL.h>

#include "engine/world.h"
#include "platform/sdl/sdl_window.h"

namespace platform {

using engine::Key;

// The ranges work by offset, so Key must number its letters, Alpha1 to Alpha9 and F1 to F12 in the
// same unbroken order as SDL. For C the offset from SDL_SCANCODE_A is 2, which gives Key::A + 2.
Key SdlInput::MapScancode(int scancode) {
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z)
        return Key(int(Key::A) + (scancode - SDL_SCANCODE_A));
    // SDL orders the digit row 1..9 then 0.
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9)
        return Key(int(Key::Alpha1) + (scancode - SDL_SCANCODE_1));
    if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F12)
        return Key(int(Key::F1) + (scancode - SDL_SCANCODE_F1));
    switch (scancode) {
        case SDL_SCANCODE_0: return Key::Alpha0;
        case SDL_SCANCODE_ESCAPE: return Key::Escape;
        case SDL_SCANCODE_AC_BACK: return Key::Escape;  // the phone's back key
        case SDL_SCANCODE_RETURN: return Key::Return;
        case SDL_SCANCODE_KP_ENTER: return Key::Return;
        case SDL_SCANCODE_SPACE: return Key::Space;
        case SDL_SCANCODE_BACKSPACE: return Key::Backspace;
        case SDL_SCANCODE_TAB: return Key::Tab;
        case SDL_SCANCODE_LSHIFT: return Key::LeftShift;
        case SDL_SCANCODE_RSHIFT: return Key::RightShift;
        case SDL_SCANCODE_LCTRL: return Key::LeftControl;
        case SDL_SCANCODE_RCTRL: return Key::RightControl;
        case SDL_SCANCODE_LALT: return Key::LeftAlt;
        case SDL_SCANCODE_RALT: return Key::RightAlt;
        case SDL_SCANCODE_LEFT: return Key::LeftArrow;
        case SDL_SCANCODE_RIGHT: return Key::RightArrow;
        case SDL_SCANCODE_UP: return Key::UpArrow;
        case SDL_SCANCODE_DOWN: return Key::DownArrow;
        default: return Key::None;
    }
}

// In an 800x600 window with a 1600x1200 drawable both scales are 2, so (10, 0) becomes (21, 1199):
// half a unit is added first, then the scale is applied and y flipped.
engine::Vec2 SdlInput::FromWindow(float x, float y) const {
    float ww = float(window_.windowWidth()), wh = float(window_.windowHeight());
    float dw = float(window_.drawableWidth()), dh = float(window_.drawableHeight());
    // A window without a size gets a scale of 1, which avoids a division by zero.
    float sx = ww > 0 ? dw / ww : 1, sy = wh > 0 ? dh / wh : 1;
    return {(x + 0.5f) * sx, dh - (y + 0.5f) * sy};
}

// Touch positions arrive as fractions of the window, so the drawable size alone scales them. With
// a height of 1200, y = 0.25 from the top becomes 900 from the bottom.
engine::Vec2 SdlInput::FromNormalized(float x, float y) const {
    float dw = float(window_.drawableWidth()), dh = float(window_.drawableHeight());
    return {x * dw, dh - y * dh};
}

void SdlInput::FlushMove(engine::World& world) {
    if (!movePending_) return;
    movePending_ = false;
    world.input().PushPointerMove(move_.x, move_.y);
}

// Either reason alone pauses, and both must clear to resume. Minimising and then losing focus
// pushes one Pause; restoring the window pushes nothing while focus is still away, and regaining
// focus then pushes Resume.
void SdlInput::SetPauseReasons(engine::World& world, bool minimized, bool focused) {
    minimized_ = minimized;
    focused_ = focused;
    bool paused = minimized_ || !focused_;
    if (paused == paused_) return;
    paused_ = paused;
    world.input().PushAppEvent(paused ? engine::AppEvent::Pause : engine::AppEvent::Resume);
}

void SdlInput::Pump(engine::World& world) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) Handle(world, e);
    // A motion at the end of the queue has no later event to push it out, so it is sent here to
    // reach this frame.
    FlushMove(world);
}

void SdlInput::Handle(engine::World& world, const SDL_Event& e) {
    engine::Input& in = world.input();
    // Motions between two presses collapse to the last one; a press or
    // release always sees the move before it.
    if (e.type != SDL_MOUSEMOTION && e.type != SDL_FINGERMOTION) FlushMove(world);
    switch (e.type) {
        case SDL_QUIT:
        case SDL_APP_TERMINATING:
            // Both event types may arrive, or one may repeat; the flag lets a single request
            // through and is never cleared.
            if (!quitSeen_) in.PushAppEvent(engine::AppEvent::QuitRequested);
            quitSeen_ = true;
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            // Going to the background shares the minimised flag. Passing focused_ back leaves the
            // other reason untouched.
            SetPauseReasons(world, true, focused_);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            SetPauseReasons(world, false, focused_);
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN:
                    SetPauseReasons(world, true, focused_);
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_MAXIMIZED:
                    SetPauseReasons(world, false, focused_);
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    // A press held while the window lost focus never gets its
                    // release; end it where the pointer is.
                    if (mouseDown_ || fingerDown_) in.PushPointerUp();
                    // With both flags clear, a release that does arrive later is ignored, so the
                    // engine does not get a second up for the same press.
                    mouseDown_ = fingerDown_ = false;
                    SetPauseReasons(world, minimized_, false);
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    SetPauseReasons(world, minimized_, true);
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESIZED:
                    // SDL can send both events for one resize, so this pair may run twice in a row
                    // and has to tolerate that.
                    window_.RefreshSize();
                    window_.FeedScreenSize(world);
                    break;
                default:
                    break;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            // A mouse press during a touch is ignored, and its release is too, because mouseDown_
            // stays false.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || fingerDown_) break;
            mouseDown_ = true;
            {
                engine::Vec2 p = FromWindow(float(e.button.x), float(e.button.y));
                in.PushPointerDown(p.x, p.y);
            }
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseDown_) break;
            mouseDown_ = false;
            {
                engine::Vec2 p = FromWindow(float(e.button.x), float(e.button.y));
                in.PushPointerUp(p.x, p.y);
            }
            break;
        case SDL_MOUSEMOTION:
            // No button needs to be held here, so hovering also moves the pointer; a finger on the
            // screen takes precedence.
            if (e.motion.which == SDL_TOUCH_MOUSEID || fingerDown_) break;
            move_ = FromWindow(float(e.motion.x), float(e.motion.y));
            movePending_ = true;
            break;
        case SDL_FINGERDOWN:
            if (fingerDown_ || mouseDown_) break;
            fingerDown_ = true;
            // Later finger events must match this id. The value means something only while
            // fingerDown_ is set.
            finger_ = int64_t(e.tfinger.fingerId);
            {
                engine::Vec2 p = FromNormalized(e.tfinger.x, e.tfinger.y);
                in.PushPointerDown(p.x, p.y);
            }
            break;
        case SDL_FINGERMOTION:
            if (!fingerDown_ || int64_t(e.tfinger.fingerId) != finger_) break;
            move_ = FromNormalized(e.tfinger.x, e.tfinger.y);
            movePending_ = true;
            break;
        case SDL_FINGERUP:
            if (!fingerDown_ || int64_t(e.tfinger.fingerId) != finger_) break;
            fingerDown_ = false;
            {
                engine::Vec2 p = FromNormalized(e.tfinger.x, e.tfinger.y);
                in.PushPointerUp(p.x, p.y);
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (e.key.repeat) break;
            Key k = MapScancode(int(e.key.keysym.scancode));
            if (k == Key::None) break;
            if (e.type == SDL_KEYDOWN)
                in.PushKeyDown(k);
            else
                in.PushKeyUp(k);
            break;
        }
        default:
            break;
    }
}

}  // namespace platform
