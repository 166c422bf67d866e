// The SDL renderer draws a hand-built DrawList into a real window (under a
// virtual X server in CI); the probes read back what was presented.
#include "platform/sdl/sdl_renderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/camera.h"
#include "engine/draw_list.h"
#include "engine/game_object.h"
#include "platform/sdl/sdl_input.h"
#include "sdl_test_window.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace {

using engine::DrawList;
using engine::DrawText;
using engine::Rect;
using engine::TextAlign;
using platform::SdlRenderer;
using sdl_test::Image;

// Fills the whole struct that AddText takes, so tests can set size, colour, alignment and wrapping
// in one expression.
DrawText Text(std::string s, Rect rect, float size, uint32_t color, TextAlign align = TextAlign::UpperLeft,
              bool wrap = false) {
    DrawText t;
    t.text = std::move(s);
    t.rect = rect;
    t.fontSize = size;
    t.color = color;
    t.align = align;
    t.wrap = wrap;
    return t;
}

struct Box {
    // The box starts inside out, so the first pixel found sets all four sides by min and max, and
    // a box that met no pixel stays empty.
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;  // inclusive, image rows
    bool empty() const { return x1 < x0; }
};

// Where anything brighter than the dark background was drawn, in rows
// [fromY, toY) and columns [fromX, toX).
Box Ink(const Image& img, int fromY = 0, int toY = -1, int fromX = 0, int toX = -1) {
    // A negative end means the full height or width.
    Box b;
    if (toY < 0) toY = img.height;
    if (toX < 0) toX = img.width;
    for (int y = fromY; y < toY; ++y)
        for (int x = fromX; x < toX; ++x) {
            const uint8_t* p = img.at(x, y);
            // The limit is a channel sum of 288. White gives 765 and passes; faint glyph edges do
            // not, and neither would pure red with 255, so this finds light text only.
            if (p[0] + p[1] + p[2] > 3 * 96) {
                b.x0 = std::min(b.x0, x);
                b.x1 = std::max(b.x1, x);
                b.y0 = std::min(b.y0, y);
                b.y1 = std::max(b.y1, y);
            }
        }
    return b;
}

// Every TEST_P runs twice, once for each value of the parameter, which asks the window for SDL's
// software renderer or leaves the choice at its default.
class SdlRendererTest : public sdl_test::WindowTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        platform::SdlWindow::Options o;
        o.software = GetParam();
        o.vsync = false;  // many frames in a row; nobody watches them
        OpenWindow(o);
        if (IsSkipped()) return;
        DrainEvents();
        // Needs the open window, and as a member of the derived class it is destroyed before the
        // base's window.
        renderer = std::make_unique<SdlRenderer>(window);
        // The list carries the screen size it is laid out for. Matching the drawable makes one
        // engine pixel one image pixel.
        list.screenWidth = window.drawableWidth();
        list.screenHeight = window.drawableHeight();
    }
    // Presents first and reads back afterwards, so the image holds the frame that the list
    // describes at this moment.
    Image Show() {
        renderer->Present(list);
        Image img;
        EXPECT_TRUE(renderer->ReadPixels(img.rgba, img.width, img.height));
        return img;
    }
    std::unique_ptr<SdlRenderer> renderer;
    DrawList list;
};

TEST_P(SdlRendererTest, RectsLandWhereTheEngineSaysWithYFlipped) {
    ASSERT_EQ(window.drawableWidth(), 540);
    ASSERT_EQ(window.drawableHeight(), 960);
    EXPECT_EQ(world.input().screenWidth(), 540);
    EXPECT_EQ(world.input().screenHeight(), 960);

    list.AddClear(sdl_test::kPackedBlack);
    list.AddRect(0, Rect{10, 20, 100, 50}, sdl_test::kPackedRed);    // near the bottom-left
    list.AddRect(1, Rect{400, 900, 140, 60}, sdl_test::kPackedBlue);  // the top-right corner
    Image img = Show();
    ASSERT_EQ(img.width, 540);
    ASSERT_EQ(img.height, 960);
    // Engine y 20..70 is image rows 890..939.
    EXPECT_EQ(img.rgb(10, 939), sdl_test::kRed);
    // The far corner: the last column is 10 + 100 - 1 = 109, and engine y 70 flips to row 960 - 70
    // = 890.
    EXPECT_EQ(img.rgb(109, 890), sdl_test::kRed);
    EXPECT_EQ(img.rgb(60, 915), sdl_test::kRed);
    // One pixel beyond each of the four sides must still be background, so a rect that is off by
    // one in any direction fails.
    EXPECT_EQ(img.rgb(9, 915), sdl_test::kBlack);
    EXPECT_EQ(img.rgb(110, 915), sdl_test::kBlack);
    EXPECT_EQ(img.rgb(60, 940), sdl_test::kBlack);
    EXPECT_EQ(img.rgb(60, 889), sdl_test::kBlack);
    // Columns 400 to 539 and rows 0 to 59 belong to the blue rect, which touches the window's top
    // and right edges.
    EXPECT_EQ(img.rgb(539, 0), sdl_test::kBlue);
    EXPECT_EQ(img.rgb(400, 59), sdl_test::kBlue);
    EXPECT_EQ(img.rgb(399, 30), sdl_test::kBlack);
    EXPECT_EQ(img.rgb(450, 60), sdl_test::kBlack);
    // One geometry call per batch, whatever the batching made of the rects.
    EXPECT_EQ(renderer->stats().geometryCalls, list.batchCount());
}

TEST_P(SdlRendererTest, HalfTransparentGeometryBlendsOverWhatIsThere) {
    list.AddClear(0xFF0000FFu);                               // red
    // The top byte 0x80 is an alpha of 128 of 255, so blue ends at 128 and the red beneath keeps
    // 127. The tolerance allows for the renderer's own rounding.
    list.AddRect(0, Rect{0, 0, 540, 960}, 0x80FF0000u);       // blue at about half
    Image img = Show();
    const uint8_t* p = img.at(270, 480);
    EXPECT_NEAR(p[0], 127, 2);
    EXPECT_EQ(p[1], 0);
    EXPECT_NEAR(p[2], 128, 2);
}

TEST_P(SdlRendererTest, ClipRectsAreFlippedAndOnlyCoverTheirCommand) {
    list.AddClear(sdl_test::kPackedBlack);
    // A clip in the lower half, then an unclipped rect after it.
    list.AddRect(0, Rect{0, 0, 540, 960}, sdl_test::kPackedRed, Rect{100, 100, 200, 300});
    // Lies wholly outside the clip before it, so it would vanish if that clip stayed in force.
    list.AddRect(1, Rect{500, 900, 40, 60}, sdl_test::kPackedGreen);
    // A clip thinner than a pixel hides everything rather than nothing.
    list.AddRect(2, Rect{0, 0, 540, 960}, sdl_test::kPackedBlue, Rect{10, 10, 0.2f, 100});
    // The thinly clipped blue rect comes last and covers the window, so every probe below would
    // read blue if its clip were dropped.
    Image img = Show();
    // Clip engine y 100..400 is image rows 560..859.
    EXPECT_EQ(img.rgb(100, 560), sdl_test::kRed);
    // The flip turns the clip's top, y 400, into row 960 - 400 = 560 and its bottom, y 100, into
    // last row 859. The probes sit on two opposite corners and just past each side.
    EXPECT_EQ(img.rgb(299, 859), sdl_test::kRed);
    EXPECT_EQ(img.rgb(200, 559), sdl_test::kBlack);
    EXPECT_EQ(img.rgb(200, 860), sdl_test::kBlack);
    EXPECT_EQ(img.rgb(99, 700), sdl_test::kBlack);
    EXPECT_EQ(img.rgb(300, 700), sdl_test::kBlack);
    EXPECT_EQ(img.rgb(520, 30), sdl_test::kGreen);
}

TEST_P(SdlRendererTest, ScreenshotWritesThePresentedFrameAsPng) {
    list.AddClear(sdl_test::kPackedBlack);
    list.AddRect(0, Rect{10, 20, 100, 50}, sdl_test::kPackedRed);
    Image img = Show();
    // The parameter is part of the name, so that the two variants never share a file, even when
    // they run side by side.
    auto path = std::filesystem::temp_directory_path() / ("zarnoth_sdl_shot_" + std::to_string(GetParam()) + ".png");
    ASSERT_TRUE(renderer->Screenshot(path.string()));
    int w = 0, h = 0, n = 0;
    // The final 4 asks for RGBA whatever the file holds, which gives the same layout as img.rgba.
    // The buffer belongs to the caller until stbi_image_free.
    unsigned char* png = stbi_load(path.string().c_str(), &w, &h, &n, 4);
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(w, img.width);
    EXPECT_EQ(h, img.height);
    // PNG loses nothing, so the decoded bytes must match the read-back exactly.
    EXPECT_TRUE(std::equal(img.rgba.begin(), img.rgba.end(), png));
    stbi_image_free(png);
    std::filesystem::remove(path);
}

// The letterboxed view sits inside windows of other shapes; a rect at the
// view's bottom-left corner must end at the bottom-left of the view in the
// picture, with bars beside it.
TEST_P(SdlRendererTest, LetterboxedViewKeepsItsCornersInThePicture) {
    struct Case {
        int width, height;
    };
    auto* cameraObject = world.CreateObject("Main Camera");
    cameraObject->SetTag(engine::Camera::kMainCameraTag);
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    platform::SdlInput input(window);
    // One window is too wide and one too tall. At 800 x 960 the view is 540 wide and starts at x
    // 130; at 540 x 1000 it is 960 high and starts at y 20.
    for (Case c : {Case{800, 960}, Case{540, 1000}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        window.Resize(c.width, c.height);
        // The window system answers a resize in its own time.
        for (int i = 0; i < 100 && (world.input().screenWidth() != c.width || world.input().screenHeight() != c.height); ++i) {
            // At most 100 waits of 10 ms, about a second. The loop ends as soon as the world
            // reports the new size, which it learns through Pump.
            SDL_Delay(10);
            input.Pump(world);
        }
        ASSERT_EQ(world.input().screenWidth(), c.width);
        ASSERT_EQ(world.input().screenHeight(), c.height);
        Rect view = camera->pixelRect();
        // The ratio 0.5625 is 9 / 16, width to height.
        EXPECT_EQ(view, engine::LetterboxRect(c.width, c.height, 0.5625f));

        list.Clear();
        // SetUp stored the size of the window as it was opened; the flip needs the new height.
        list.screenWidth = c.width;
        list.screenHeight = c.height;
        list.AddClear(sdl_test::kPackedBlack);
        list.AddRect(0, view, sdl_test::kPackedBlue);
        list.AddRect(1, Rect{view.x, view.y, 40, 40}, sdl_test::kPackedRed);
        Image img = Show();
        ASSERT_EQ(img.width, c.width);
        ASSERT_EQ(img.height, c.height);
        // Engine y counts from the bottom, image rows from the top: with a height of 1000 and
        // view.y 20, the view's lowest row is 1000 - 1 - 20 = 979.
        int left = int(view.x), bottomRow = c.height - 1 - int(view.y);
        EXPECT_EQ(img.rgb(left, bottomRow), sdl_test::kRed);
        // The square is 40 pixels wide, so offset 39 is its last pixel and 40 already shows the
        // view's blue.
        EXPECT_EQ(img.rgb(left + 39, bottomRow - 39), sdl_test::kRed);
        EXPECT_EQ(img.rgb(left + 40, bottomRow), sdl_test::kBlue);
        EXPECT_EQ(img.rgb(left, bottomRow - 40), sdl_test::kBlue);
        // The bars: left of the view, or below it.
        if (left > 0) {
            // Reached by the wide window, where column 129 is the last of the left bar.
            EXPECT_EQ(img.rgb(left - 1, bottomRow), sdl_test::kBlack);
        }
        // In the wide window the view ends on the image's last row, and the guard keeps the probe
        // from reading beyond it. The tall window checks row 980.
        if (bottomRow < c.height - 1) {
            EXPECT_EQ(img.rgb(left, bottomRow + 1), sdl_test::kBlack);
        }
    }
}

struct TextCase {
    TextAlign align;
    int row, column;  // 0..2: upper/middle/lower, left/centre/right
};

TEST_P(SdlRendererTest, TextSitsOnTheFontBaselineAlignedInItsRect) {
    if (!renderer->hasFont()) GTEST_SKIP() << "no font";
    const int size = 32;
    const int ascent = renderer->FontAscent(size), skip = renderer->FontLineSkip(size);
    const int width = renderer->TextWidth("Hello", size);
    // Checks that the measurements are plausible first, since every position below is worked out
    // from them.
    ASSERT_GT(ascent, 20);
    ASSERT_GE(skip, ascent);
    ASSERT_GT(width, 40);
    for (TextCase c : {TextCase{TextAlign::UpperLeft, 0, 0}, TextCase{TextAlign::MiddleCenter, 1, 1},
                       TextCase{TextAlign::LowerRight, 2, 2}, TextCase{TextAlign::UpperRight, 0, 2},
                       TextCase{TextAlign::LowerLeft, 2, 0}}) {
        SCOPED_TRACE(int(c.align));
        // The odd height puts the rect's centre at y 350.5, on half a pixel, so the middle case
        // also tests the rounding.
        const Rect rect{40, 300, 300, 101};
        list.Clear();
        list.AddClear(sdl_test::kPackedBlack);
        list.AddText(0, Text("Hello", rect, float(size), sdl_test::kPackedWhite, c.align));
        Image img = Show();
        Box ink = Ink(img);
        ASSERT_FALSE(ink.empty());

        // The top edge of the line, y up: the rect's top, its centre plus half a line skip, or its
        // bottom plus a whole one. Placement uses the line skip and not the height of the ink.
        float top = c.row == 0 ? rect.yMax() : c.row == 1 ? rect.center().y + skip * 0.5f : rect.y + float(skip);
        // Flips to image rows and rounds halves up. With a skip of 38 the middle case has its top
        // at 350.5 + 19 = 369.5, and 960 - 369.5 = 590.5 becomes row 591.
        int topRow = int(std::floor(960 - top + 0.5f));
        // The same three choices across, based on the measured width. Centring may land on half a
        // pixel, which the next line rounds in the same way.
        float x = c.column == 0 ? rect.x : c.column == 1 ? rect.x + (rect.width - float(width)) * 0.5f : rect.xMax() - float(width);
        int left = int(std::floor(x + 0.5f));
        // "Hello" has no descender: its ink ends on the baseline.
        EXPECT_EQ(ink.y1 + 1, topRow + ascent);
        EXPECT_GE(ink.y0, topRow);
        EXPECT_GE(ink.x0, left);
        EXPECT_LE(ink.x0, left + 4);  // the H's side bearing
        EXPECT_LE(ink.x1, left + width);
        // Allows for the blank space that the last letter's advance leaves at its right.
        EXPECT_GE(ink.x1, left + width - 5);
    }
}

TEST_P(SdlRendererTest, LinesStepByTheLineSkipAndWrapInsideTheRect) {
    if (!renderer->hasFont()) GTEST_SKIP() << "no font";
    const int size = 20, skip = renderer->FontLineSkip(size), ascent = renderer->FontAscent(size);
    const Rect box{20, 500, 150, 400};
    list.AddClear(sdl_test::kPackedBlack);
    // Both texts share the same rows but keep to their own side of column 300, so Ink can look at
    // each of them alone.
    list.AddText(0, Text("HHH\nHHH\n\nHHH", Rect{300, 500, 200, 400}, float(size), sdl_test::kPackedWhite));
    DrawText wrapped = Text("the quick brown fox jumps over the lazy dog", box, float(size), sdl_test::kPackedWhite,
                            TextAlign::UpperLeft, true);
    list.AddText(0, wrapped);
    Image img = Show();

    // Explicit breaks, an empty line among them: baselines one line skip apart.
    const int topRow = 960 - 900;
    for (int line : {0, 1, 3}) {
        int from = topRow + line * skip;
        Box b = Ink(img, from, from + skip, 300);
        ASSERT_FALSE(b.empty()) << line;
        EXPECT_EQ(b.y1 + 1, from + ascent) << line;
    }
    EXPECT_TRUE(Ink(img, topRow + 2 * skip, topRow + 3 * skip, 300).empty());

    // The wrapped text stays inside its box and takes several lines.
    Box wrappedInk = Ink(img, 0, -1, 0, 300);
    ASSERT_FALSE(wrappedInk.empty());
    EXPECT_GE(wrappedInk.x0, 20);
    // The box ends at 20 + 150 = 170, and the ink's last column is inclusive.
    EXPECT_LT(wrappedInk.x1, 170);
    EXPECT_GE(wrappedInk.y0, topRow);
    // Two lines cannot be taller than two line skips, so this proves at least three.
    EXPECT_GT(wrappedInk.y1 - wrappedInk.y0, 2 * skip);
}

TEST_P(SdlRendererTest, SteadyTextMakesNoNewTexturesAndTheCacheStaysBounded) {
    if (!renderer->hasFont()) GTEST_SKIP() << "no font";
    list.AddClear(sdl_test::kPackedBlack);
    list.AddText(0, Text("Score 100", Rect{0, 800, 300, 50}, 24, sdl_test::kPackedWhite));
    list.AddText(0, Text("Lives 3", Rect{0, 700, 300, 50}, 24, sdl_test::kPackedWhite));
    for (int i = 0; i < 5; ++i) renderer->Present(list);
    // Five frames made two textures in total, so each was made once and then reused.
    EXPECT_EQ(renderer->stats().textTexturesMade, 2u);
    // Unlike the textures made, the draws are those of the last frame alone; a running total would
    // be 10.
    EXPECT_EQ(renderer->stats().textDraws, 2u);

    // Another colour or size is another texture.
    list.AddText(0, Text("Lives 3", Rect{0, 600, 300, 50}, 24, sdl_test::kPackedRed));
    list.AddText(0, Text("Lives 3", Rect{0, 500, 300, 50}, 30, sdl_test::kPackedWhite));
    renderer->Present(list);
    // The two from before plus one for the colour and one for the size. The same words alone do
    // not make a match.
    EXPECT_EQ(renderer->stats().textTexturesMade, 4u);

    // Far more distinct texts than the cache holds: the oldest go, the
    // recent ones stay.
    const size_t n = SdlRenderer::kTextCacheCapacity + 20;
    for (size_t i = 0; i < n; ++i) {
        DrawList one;
        one.screenWidth = list.screenWidth;
        one.screenHeight = list.screenHeight;
        one.AddText(0, Text("t" + std::to_string(i), Rect{0, 0, 100, 30}, 12, sdl_test::kPackedWhite));
        renderer->Present(one);
    }
    EXPECT_LE(renderer->cachedTexts(), SdlRenderer::kTextCacheCapacity);
    // Taken after the flood, so that the checks below count only what the next two frames add.
    uint64_t made = renderer->stats().textTexturesMade;
    DrawList again;
    again.screenWidth = list.screenWidth;
    again.screenHeight = list.screenHeight;
    // The most recent text of the flood must still be cached.
    again.AddText(0, Text("t" + std::to_string(n - 1), Rect{0, 0, 100, 30}, 12, sdl_test::kPackedWhite));
    renderer->Present(again);
    EXPECT_EQ(renderer->stats().textTexturesMade, made);
    again.AddText(0, Text("Score 100", Rect{0, 800, 300, 50}, 24, sdl_test::kPackedWhite));
    renderer->Present(again);
    // "Score 100" was last shown before the flood, so it was dropped and has to be made again. The
    // text beside it is still reused, hence exactly one more.
    EXPECT_EQ(renderer->stats().textTexturesMade, made + 1);
}

// Names the two runs in the test output: false is Default and true is Software.
INSTANTIATE_TEST_SUITE_P(Sdl, SdlRendererTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Software" : "Default"; });

}  // namespace
