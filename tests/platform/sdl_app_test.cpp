// The windowed app loop: frames present what the world's render hook built,
// and quitting ends either kind of run.
#include "platform/sdl/sdl_app.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "engine/input.h"
#include "sdl_test_window.h"

namespace {

using platform::SdlApp;

class SdlAppTest : public ::testing::Test {
protected:
    void SetUp() override {
        sdl_test::KeepSignals();
        if (!app.Open()) GTEST_SKIP() << "no display here: " << app.error();
        sdl_test::HoldVideo();
        SDL_PumpEvents();
        // Events queued while the window opened are dropped, so that they cannot reach the frames
        // a test counts.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        // What the engine's renderer would do: a fresh list every frame.
        world.onRender = [this] {
            engine::DrawList& list = app.drawList();
            list.Clear();
            list.screenWidth = world.input().screenWidth();
            list.screenHeight = world.input().screenHeight();
            list.AddClear(sdl_test::kPackedBlack);
            list.AddRect(0, engine::Rect{0, 0, 50, 50}, world.time().frameCount() % 2 ? sdl_test::kPackedRed
                                                                                        : sdl_test::kPackedGreen);
        };
    }
    // Only queues the event; it takes effect when a later run reads the queue.
    void Quit() {
        SDL_Event e{};
        e.type = SDL_QUIT;
        SDL_PushEvent(&e);
    }
    engine::LogCapture log;
    engine::World world;
    // Declared after world because it is built on it, and so destroyed first.
    SdlApp app{world};
};

TEST_F(SdlAppTest, FixedFramesPresentWhatTheWorldBuilt) {
    EXPECT_EQ(world.input().screenWidth(), app.window().drawableWidth());
    EXPECT_EQ(app.RunFrames(3, 1.0f / 60), 3);
    EXPECT_EQ(app.renderer().stats().frames, 3u);
    sdl_test::Image img;
    ASSERT_TRUE(app.renderer().ReadPixels(img.rgba, img.width, img.height));
    // The hook picked the colour from the frame count's parity, so the count left by the run tells
    // which colour the last frame must show.
    uint32_t expected = world.time().frameCount() % 2 ? sdl_test::kRed : sdl_test::kGreen;
    // The rect covers the bottom 50 pixels, and image rows count from the top, so height - 10 is
    // inside it. Column 60 is past its right edge.
    EXPECT_EQ(img.rgb(10, img.height - 10), expected);
    EXPECT_EQ(img.rgb(60, img.height - 10), sdl_test::kBlack);
}

TEST_F(SdlAppTest, QuitEndsAFixedRunEarly) {
    EXPECT_EQ(app.RunFrames(2, 1.0f / 60), 2);
    Quit();
    // The frame that meets the quit is still run and counted; the other 99 are not.
    EXPECT_EQ(app.RunFrames(100, 1.0f / 60), 1);
    EXPECT_TRUE(world.input().quitRequested());
}

TEST_F(SdlAppTest, QuitEndsARealtimeRun) {
    // Queued before the run, since nothing else here would end the realtime loop.
    Quit();
    EXPECT_EQ(app.RunRealtime(), 1);
}

}  // namespace
