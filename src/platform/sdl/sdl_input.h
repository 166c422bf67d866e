#pragma once
// Turns SDL's events into the engine's raw input, once a frame before the
// world's frame runs.
//
// - The left mouse button is pointer 0; so is the first finger on a touch
//   screen (further fingers are ignored while it is down). Mouse events SDL
//   makes up from touches are dropped, so a tap counts once.
// - Positions become engine screen pixels: drawable pixels (high-DPI scaled
//   from window units), y up from the bottom, at the centre of the pixel
//   under the pointer.
// - Keys map by physical position (scancode), so WASD stays where it is on
//   any keyboard layout; key repeats are dropped.
// - SDL_QUIT (and the system ending the app) is the quit event; minimising,
//   hiding or losing focus pauses, and getting all of it back resumes.
// - A resize hands the new drawable size to the engine's screen.
#include <cstdint>

#include "engine/input.h"

union SDL_Event;

namespace engine {
class World;
}

namespace platform {

class SdlWindow;

class SdlInput {
public:
    explicit SdlInput(SdlWindow& window) : window_(window) {}

    // Drains SDL's queue into world.input(). Call before world.Frame.
    void Pump(engine::World& world);
    // One event, as Pump handles it (exposed for tests of single events).
    void Handle(engine::World& world, const SDL_Event& event);

    // SDL_QUIT has been seen (the engine's quit request follows next frame).
    bool quitSeen() const { return quitSeen_; }
    // Whether the app is paused by the window's state.
    bool paused() const { return paused_; }

    // The engine key for an SDL scancode (Key::None when it has none).
    static engine::Key MapScancode(int scancode);

private:
    void FlushMove(engine::World& world);
    void SetPauseReasons(engine::World& world, bool minimized, bool focused);
    engine::Vec2 FromWindow(float x, float y) const;
    engine::Vec2 FromNormalized(float x, float y) const;

    SdlWindow& window_;
    bool quitSeen_ = false;
    bool minimized_ = false;
    bool focused_ = true;
    bool paused_ = false;
    bool mouseDown_ = false;
    bool fingerDown_ = false;
    int64_t finger_ = 0;
    bool movePending_ = false;
    engine::Vec2 move_{};
};

}  // namespace platform
