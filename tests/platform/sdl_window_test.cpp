// Opening the window where there may be no display at all.
#include "platform/sdl/sdl_window.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/log.h"

namespace {

bool DisplayNamed() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"})
        if (const char* v = std::getenv(name); v && *v) return true;
    return false;
}

// With nothing to show a window on, SDL would quietly fall back to an
// offscreen driver; the app must hear "no window" instead and run headless.
TEST(SdlWindowNoDisplay, OpenFailsSoftWithAReason) {
    if (DisplayNamed()) GTEST_SKIP() << "a display is named here";
    engine::LogCapture log;
    platform::SdlWindow window;
    EXPECT_FALSE(window.Open());
    EXPECT_FALSE(window.isOpen());
    EXPECT_NE(window.error().find("no window"), std::string::npos) << window.error();
    EXPECT_EQ(window.drawableWidth(), 0);
}

}  // namespace
