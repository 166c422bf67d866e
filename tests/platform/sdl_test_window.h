#pragma once
// Shared by the SDL window tests: a world with the window's size fed to it,
// and a skip (not a failure) where there is no display to open a window on.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/log.h"
#include "engine/world.h"
#include "platform/sdl/sdl_window.h"

namespace sdl_test {

struct Image {
    std::vector<uint8_t> rgba;
    int width = 0, height = 0;
    // Top row first, as in the PNG.
    const uint8_t* at(int x, int y) const { return &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4]; }
    uint32_t rgb(int x, int y) const {
        const uint8_t* p = at(x, y);
        return uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
    }
};

inline constexpr uint32_t kBlack = 0x000000, kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF;
// Packed for the draw list (r | g << 8 | b << 16 | a << 24).
inline constexpr uint32_t kPackedBlack = 0xFF000000u, kPackedRed = 0xFF0000FFu, kPackedGreen = 0xFF00FF00u,
                          kPackedBlue = 0xFFFF0000u, kPackedWhite = 0xFFFFFFFFu;

// Keeps SDL's video system up from the first window to the end of the run.
// Otherwise every test reconnects to the display, and each shutdown unloads
// the window system's libraries with their never-freed caches inside, which
// the leak checker then reports against no known module.
inline void HoldVideo() {
    static const bool held = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
    (void)held;
}

// SDL would turn SIGINT and SIGTERM into quit events; a test run must still
// stop when it is told to.
inline void KeepSignals() { SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1"); }

class WindowTest : public ::testing::Test {
protected:
    // Opens the window (or skips the test) before anything else.
    void OpenWindow(platform::SdlWindow::Options options = {}) {
        KeepSignals();
        if (!window.Open(options)) GTEST_SKIP() << "no display here: " << window.error();
        HoldVideo();
        window.FeedScreenSize(world);
    }
    // Lets the window system settle (map, expose, focus) and drops what it said.
    void DrainEvents() {
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }

    engine::LogCapture log;
    engine::World world;
    platform::SdlWindow window;
};

}  // namespace sdl_test
