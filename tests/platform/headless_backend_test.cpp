/*
 * Runs whole World frames through the headless backend and probes the resulting pixels, then feeds
 * hand-made triangles, rects and text straight to the software rasterizer. In the backend tests
 * world.Frame builds and presents a draw list, the backend keeps it as the last frame, and
 * Rasterize or SavePng turns that list into pixels, so a frame has to run first. ScreenPixel
 * counts rows from the bottom as the engine does, while PixelAt and the raw buffer start at the
 * top row. Tests that must see glyphs skip themselves when no font is available.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/camera.h"
#include "engine/draw_list.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/sprite_library.h"
#include "engine/sprite_renderer.h"
#include "engine/ui_canvas.h"
#include "engine/ui_rect.h"
#include "engine/ui_text.h"
#include "engine/world.h"
#include "platform/headless/headless_backend.h"
#include "platform/headless/software_rasterizer.h"

using namespace engine;
using platform::HeadlessBackend;
using platform::SoftwareRasterizer;

namespace {

// Packed colours hold alpha in the top byte, then blue, green and red downwards: 0x40 = 64 is the
// blue here, and 0xFF0000FF in the probes is opaque red.
constexpr PackedColor kBackground = 0xFF401010u;  // (16, 16, 64)
constexpr PackedColor kBlack = 0xFF000000u;

// A real frame through the headless backend: a camera, a red 1x1 sprite at
// its centre, the shipped font.
struct DrawHeadlessTest : ::testing::Test {
    void SetUp() override {
        // Corners at plus and minus 0.5 make the square one world unit wide and centred on its
        // object. The ship is never moved, so the square sits in the middle of the view.
        library.LoadText("square", R"({"shapes": [{"polygon": [[-0.5, -0.5], [0.5, -0.5], [0.5, 0.5], [-0.5, 0.5]],
                                        "color": "#FF0000"}]})",
                         "square.json");
        GameObject* cam = world.CreateObject("camera");
        cam->SetTag(Camera::kMainCameraTag);
        camera = cam->AddComponent<Camera>();
        // The background goes in as an unpacked colour and is probed as the packed constant, so
        // unpacking and packing again must give back exactly the same bytes.
        camera->SetBackgroundColor(UnpackColor(kBackground));
        GameObject* ship = world.CreateObject("ship");
        ship->AddComponent<SpriteRenderer>()->SetSprite("square");
    }
    World world;
    SpriteLibrary library;
    // Members are destroyed in reverse order: the backend goes before the world it was built on,
    // and the scope before the library whose address it took. Keep this order when adding members.
    SpriteLibraryScope scope{&library};
    HeadlessBackend backend{world};
    Camera* camera = nullptr;
};

TEST_F(DrawHeadlessTest, DrawLandsAtTheScreenCentrePixel) {
    world.Frame(0.02f);
    EXPECT_EQ(backend.framesPresented(), 1u);
    // The one batch is the sprite; the camera's background does not add to the count.
    EXPECT_EQ(backend.lastFrame().batchCount(), 1u);
    const SoftwareRasterizer& img = backend.Rasterize();
    ASSERT_EQ(img.width(), 1080);
    ASSERT_EQ(img.height(), 1920);
    // 192 pixels a unit: the square covers 444..635 x 864..1055.
    EXPECT_EQ(img.ScreenPixel(540, 960), 0xFF0000FFu);
    // The corner probes pin the extent. The 1920 pixels of height are 10 units at 192 each, so the
    // square reaches 96 pixels either way from (540, 960): 444 up to but not including 636, and
    // 864 up to but not including 1056.
    EXPECT_EQ(img.ScreenPixel(444, 864), 0xFF0000FFu);
    EXPECT_EQ(img.ScreenPixel(635, 1055), 0xFF0000FFu);
    EXPECT_EQ(img.ScreenPixel(443, 960), kBackground);
    EXPECT_EQ(img.ScreenPixel(636, 960), kBackground);
    EXPECT_EQ(img.ScreenPixel(540, 1056), kBackground);
    EXPECT_EQ(img.ScreenPixel(0, 0), kBackground);
}

TEST_F(DrawHeadlessTest, LetterboxedViewKeepsTheCentreAndBlackBars) {
    world.input().SetScreenSize(1600, 1200);
    world.Frame(0.02f);
    const SoftwareRasterizer& img = backend.Rasterize();
    ASSERT_EQ(img.width(), 1600);
    Rect view = camera->pixelRect();  // 675 wide, centred
    EXPECT_EQ(img.ScreenPixel(800, 600), 0xFF0000FFu);
    // The view runs from x 462.5 to 1137.5, so its edges cut through the middle of a pixel.
    // Probing two pixels to either side stays clear of that rounding.
    EXPECT_EQ(img.ScreenPixel(int(view.x) + 2, 600), kBackground);
    EXPECT_EQ(img.ScreenPixel(int(view.x) - 2, 600), kBlack);
    EXPECT_EQ(img.ScreenPixel(int(view.xMax()) + 2, 600), kBlack);

    // A sprite across the view's right edge is cut at it.
    GameObject* edge = world.CreateObject("edge");
    // At 120 pixels a unit this square spans x 1077.5 to 1197.5, while the view ends at 1137.5.
    // The outer probe at 1139 would therefore be red if the sprite were not cut.
    edge->transform().SetPosition({camera->orthographicHalfWidth(), 0, 0});
    edge->AddComponent<SpriteRenderer>()->SetSprite("square");
    world.Frame(0.02f);
    // The return value can be dropped because img already refers to the rasterizer that is drawn
    // into again. Without this call the probes would still see the previous frame.
    backend.Rasterize();
    EXPECT_EQ(img.ScreenPixel(int(view.xMax()) - 2, 600), 0xFF0000FFu);
    EXPECT_EQ(img.ScreenPixel(int(view.xMax()) + 2, 600), kBlack);
}

TEST_F(DrawHeadlessTest, SavesAPngTopRowFirst) {
    world.Frame(0.02f);
    auto path = std::filesystem::temp_directory_path() / "zarnoth_headless_test.png";
    std::string error;
    // No Rasterize call is needed before this; a presented frame is enough for SavePng.
    ASSERT_TRUE(backend.SavePng(path.string(), error)) << error;
    // Binary mode matters because the signature holds a carriage return and line feeds, which text
    // mode may translate on some platforms.
    std::ifstream in(path, std::ios::binary);
    // Zeroed, so a file shorter than eight bytes fails the comparison instead of comparing
    // leftover memory.
    char sig[8] = {};
    in.read(sig, 8);
    EXPECT_EQ(std::string(sig, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    std::filesystem::remove(path);

    // The folder does not exist, so the write must fail with false and a message that names the
    // path.
    EXPECT_FALSE(backend.SavePng("/no/such/folder/frame.png", error));
    EXPECT_NE(error.find("/no/such/folder/frame.png"), std::string::npos) << error;
}

TEST_F(DrawHeadlessTest, TheLastFrameIsTheOnePresented) {
    world.Frame(0.02f);
    const DrawList& first = backend.lastFrame();
    // The count is copied now because first refers to the backend's own list, which the next frame
    // may change.
    size_t vertices = first.vertices().size();
    world.CreateObject("another")->AddComponent<SpriteRenderer>()->SetSprite("square");
    world.Frame(0.02f);
    // Two equal squares give exactly twice the vertices of one. A list that kept growing from
    // frame to frame would hold three times as many.
    EXPECT_EQ(backend.lastFrame().vertices().size(), 2 * vertices);
    EXPECT_EQ(backend.framesPresented(), 2u);
}

// --- the rasterizer alone ------------------------------------------------

DrawVertex V(float x, float y, PackedColor c) { return {x, y, c}; }

TEST(Raster, SharedEdgesAreFilledOnceAndPixelCentresDecide) {
    SoftwareRasterizer r;
    r.Resize(16, 16);
    // A half-transparent quad from two triangles: any pixel blended twice
    // along the diagonal would come out brighter.
    PackedColor half = PackColor({1, 1, 1, 0.5f});
    DrawVertex a = V(2, 2, half), b = V(12, 2, half), c = V(12, 12, half), d = V(2, 12, half);
    r.DrawTriangle(a, b, c);
    r.DrawTriangle(a, c, d);
    PackedColor inside = r.ScreenPixel(5, 5);
    // Half of 255 rounds to 128, and over black that is also the blended value. A pixel covered by
    // both triangles would reach about 192.
    EXPECT_EQ(inside & 0xFF, 128u);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            // A pixel belongs to the quad when its centre does: pixel 2 has its centre at 2.5 and
            // is in, pixel 12 has its at 12.5 and is out. That leaves a block of 10 x 10.
            bool in = x >= 2 && x < 12 && y >= 2 && y < 12;
            ASSERT_EQ(r.ScreenPixel(x, y), in ? inside : kBlack) << x << "," << y;
        }

    // A sliver that covers no pixel centre draws nothing; one through the
    // centres of a row draws that row.
    r.Resize(8, 8);
    // The sliver lies between y 1.1 and 1.4 at most, and the centres of row 1 are at 1.5.
    r.DrawTriangle(V(0, 1.1f, 0xFFFFFFFFu), V(8, 1.1f, 0xFFFFFFFFu), V(8, 1.4f, 0xFFFFFFFFu));
    for (int x = 0; x < 8; ++x) EXPECT_EQ(r.ScreenPixel(x, 1), kBlack);
    // At y 1.5 this triangle still reaches from x 0 to 4, so the centre (0.5, 1.5) is inside. Row
    // 2 has its centres at 2.5, above the tip.
    r.DrawTriangle(V(0, 1, 0xFFFFFFFFu), V(8, 1, 0xFFFFFFFFu), V(0, 2, 0xFFFFFFFFu));
    EXPECT_EQ(r.ScreenPixel(0, 1), 0xFFFFFFFFu);
    EXPECT_EQ(r.ScreenPixel(0, 2), kBlack);
}

TEST(Raster, BlendsStraightAlphaAndInterpolatesColour) {
    SoftwareRasterizer r;
    r.Resize(4, 4);
    r.Fill(0xFF0000FFu);  // red
    PackedColor blue = PackColor({0, 0, 1, 0.25f});
    r.DrawTriangle(V(0, 0, blue), V(4, 0, blue), V(0, 4, blue));
    // An alpha of 0.25 becomes 64 of 255: blue ends at 64 = 0x40 and red at 255 - 64 = 191 = 0xBF.
    // The alpha of the target stays full.
    EXPECT_EQ(r.ScreenPixel(0, 0), 0xFF4000BFu) << "75% red, 25% blue, opaque";

    r.Resize(100, 1);
    // Two triangles make a quad from y -1 to 3 around a target one row high, so the parts outside
    // must be dropped. The row itself gets an even ramp from black at x 0 to white at x 100.
    r.DrawTriangle(V(0, -1, 0xFF000000u), V(100, -1, 0xFFFFFFFFu), V(100, 3, 0xFFFFFFFFu));
    r.DrawTriangle(V(0, -1, 0xFF000000u), V(100, 3, 0xFFFFFFFFu), V(0, 3, 0xFF000000u));
    uint32_t left = r.ScreenPixel(10, 0) & 0xFF, right = r.ScreenPixel(90, 0) & 0xFF;
    // Pixel 10 is sampled at its centre: 10.5 / 100 * 255 is about 26.8. The tolerance of one
    // leaves room for rounding.
    EXPECT_NEAR(left, 27, 1);
    EXPECT_NEAR(right, 232, 1);
}

TEST(Raster, ClipRectsAndClearRectsFollowPixelCentres) {
    SoftwareRasterizer r;
    r.Resize(10, 10);
    r.Fill(0xFF00FF00u, {2.5f, 0, 5, 10});  // centres 2.5..7.5: columns 2..6
    // Both sides of the filled rect fall exactly on pixel centres. Column 2 at 2.5 is filled and
    // column 7 at 7.5 is not, so the near edge counts as inside and the far edge as outside.
    EXPECT_EQ(r.ScreenPixel(1, 5), kBlack);
    EXPECT_EQ(r.ScreenPixel(2, 5), 0xFF00FF00u);
    EXPECT_EQ(r.ScreenPixel(6, 5), 0xFF00FF00u);
    EXPECT_EQ(r.ScreenPixel(7, 5), kBlack);
    r.DrawTriangle(V(0, 0, 0xFFFFFFFFu), V(10, 0, 0xFFFFFFFFu), V(0, 10, 0xFFFFFFFFu), {0, 0, 3, 3});
    EXPECT_EQ(r.ScreenPixel(2, 2), 0xFFFFFFFFu);
    // The centre (3.5, 2.5) is well inside the triangle, so the clip at x 3 alone keeps the
    // earlier green here.
    EXPECT_EQ(r.ScreenPixel(3, 2), 0xFF00FF00u);
    EXPECT_EQ(r.ScreenPixel(2, 3), 0xFF00FF00u);
}

TEST(Raster, FlipsYSoTheFirstRowIsTheTop) {
    DrawList list;
    list.screenWidth = 4;
    list.screenHeight = 3;
    list.AddRect(0, {0, 0, 4, 1}, 0xFFFFFFFFu);  // the bottom row, y up
    SoftwareRasterizer r;
    r.Render(list);
    EXPECT_EQ(r.PixelAt(0, 2), 0xFFFFFFFFu);
    EXPECT_EQ(r.PixelAt(0, 0), kBlack);
    // Rows are 4 pixels of 4 bytes each, so row 2 starts at byte 32, and the first byte of a pixel
    // is its red.
    EXPECT_EQ(r.pixels()[(2 * 4) * 4 + 0], 255) << "row 2 of the buffer is the screen's bottom";
}

// Pixels of a colour inside and outside a rect (y up).
struct TextCount {
    int inside = 0, outside = 0;
};
// Any pixel that is not exactly black counts as ink, faint glyph edges included, so this works
// only on pictures with a black background.
TextCount CountText(const SoftwareRasterizer& r, Rect rect) {
    TextCount n;
    for (int y = 0; y < r.height(); ++y)
        for (int x = 0; x < r.width(); ++x) {
            if (r.ScreenPixel(x, y) == kBlack) continue;
            // The rect is half open, so neighbouring rects never count a pixel twice. An empty
            // rect puts all ink outside.
            bool in = float(x) >= rect.x && float(x) < rect.xMax() && float(y) >= rect.y && float(y) < rect.yMax();
            ++(in ? n.inside : n.outside);
        }
    return n;
}

TEST(Raster, TextStaysInsideItsRectForEveryAlignment) {
    SoftwareRasterizer r;
    if (!r.fontAvailable()) GTEST_SKIP() << "no font at " << r.fontPath();
    Rect box{40, 30, 220, 60};
    // The cast relies on the alignments being numbered 0 to 8; renumbering the enum changes what
    // this loop covers.
    for (int a = 0; a < 9; ++a) {
        DrawList list;
        list.screenWidth = 300;
        list.screenHeight = 120;
        list.AddText(0, "Score 42", box, 24, 0xFFFFFFFFu, TextAlign(a));
        r.Render(list);
        TextCount n = CountText(r, box);
        // Without a minimum of ink, a renderer that drew nothing would pass the check for stray
        // pixels.
        EXPECT_GT(n.inside, 50) << "alignment " << a;
        EXPECT_EQ(n.outside, 0) << "alignment " << a;
    }
    // Centred text sits around the centre; right-aligned text to the right.
    DrawList list;
    list.screenWidth = 300;
    list.screenHeight = 120;
    list.AddText(0, "Score 42", box, 24, 0xFFFFFFFFu, TextAlign::MiddleRight);
    r.Render(list);
    // The box spans x 40 to 260, so its left half ends at 150. Right-aligned text stays clear of
    // it while it is at most 110 pixels wide.
    EXPECT_EQ(CountText(r, {40, 30, 110, 60}).inside, 0) << "nothing in the left half";
    EXPECT_GT(r.MeasureText("Score 42", 24), 60);
    EXPECT_LT(r.MeasureText("Score 42", 24), 130);
}

TEST(Raster, TextHonoursClipAndWraps) {
    SoftwareRasterizer r;
    if (!r.fontAvailable()) GTEST_SKIP() << "no font at " << r.fontPath();
    DrawList list;
    list.screenWidth = 200;
    list.screenHeight = 200;
    // The rect would let the text run to x 200, but the clip ends at 60. Ink from column 60 on
    // would mean that the clip was ignored.
    list.AddText(0, "clipped text here", {0, 100, 200, 40}, 24, 0xFFFFFFFFu, TextAlign::UpperLeft, false,
                 {0, 0, 60, 200});
    r.Render(list);
    EXPECT_GT(CountText(r, {0, 100, 60, 40}).inside, 20);
    EXPECT_EQ(CountText(r, {0, 100, 60, 40}).outside, 0);

    DrawList wrapped;
    wrapped.screenWidth = 200;
    wrapped.screenHeight = 200;
    // Two words that do not fit on one 100-pixel line go on two.
    wrapped.AddText(0, "wrapping words", {0, 0, 100, 200}, 20, 0xFFFFFFFFu, TextAlign::UpperLeft, true);
    r.Render(wrapped);
    // The text starts at the rect's top, y 200. This band begins 25 pixels lower, which leaves
    // room for the first line and finds ink from a later one.
    EXPECT_GT(CountText(r, {0, 140, 100, 35}).inside, 10) << "a second line below the first";
    EXPECT_EQ(CountText(r, {0, 0, 100, 200}).outside, 0);
}

TEST(Raster, MissingFontWarnsOnceAndDrawsNoText) {
    SoftwareRasterizer r;
    r.SetFontPath("/no/such/font.ttf");
    // The capture has to exist before the first Render, where the font is missed.
    LogCapture log;
    DrawList list;
    list.screenWidth = 50;
    list.screenHeight = 50;
    list.AddText(0, "hello", {0, 0, 50, 50}, 16, 0xFFFFFFFFu, TextAlign::UpperLeft);
    r.Render(list);
    // Rendered a second time on purpose: the warning must not repeat with every frame.
    r.Render(list);
    EXPECT_EQ(log.Count(LogType::Warning), 1);
    EXPECT_TRUE(log.Contains("/no/such/font.ttf"));
    // The rect is empty, so any ink at all would be counted as outside.
    EXPECT_EQ(CountText(r, {0, 0, 0, 0}).outside, 0);
    EXPECT_EQ(r.MeasureText("hello", 16), 0);
}

TEST(DrawHeadless, UiTextReachesThePng) {
    World world;
    SpriteLibrary library;
    SpriteLibraryScope scope(&library);
    HeadlessBackend backend(world);
    if (!backend.rasterizer().fontAvailable()) GTEST_SKIP() << "no font";
    // No camera is created here, so the picture stays black around the glyphs, as CountText needs.
    world.input().SetScreenSize(400, 300);
    GameObject* canvas = world.CreateObject("canvas");
    canvas->AddComponent<Canvas>();
    GameObject* label = world.CreateObject("label", canvas);
    label->AddComponent<UiRect>()->SetSizeDelta({200, 60});
    auto* text = label->AddComponent<UiText>();
    text->SetText("Game Over");
    text->SetFontSize(28);
    text->SetColor({1, 1, 1, 1});
    text->SetAlignment(TextAlignment::MiddleCenter);
    world.Frame(0.02f);
    const SoftwareRasterizer& img = backend.Rasterize();
    // The label's own screen rect is the expected box. It uses the same bottom-up pixels as
    // ScreenPixel, so no conversion is needed.
    TextCount n = CountText(img, label->GetComponent<UiRect>()->screenRect());
    EXPECT_GT(n.inside, 100);
    EXPECT_EQ(n.outside, 0);
}

}  // namespace
