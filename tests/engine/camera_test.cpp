/*
 * Checks how Camera converts between world, viewport and screen points, and which camera
 * Camera::main() picks. Tests create cameras in a World and set the window size through its input
 * or through Screen, which share one value. Expected numbers rest on the default view, 5 units
 * from centre to top with an aspect of 0.5625, fitted into the window and centred. Screen and
 * viewport y run upwards.
 */
#include <gtest/gtest.h>

#include "engine/camera.h"
#include "engine/input.h"
#include "engine/world.h"

using namespace engine;

namespace {

class CameraTest : public ::testing::Test {
protected:
    Camera* MakeCamera(Vec3 at, const char* tag = Camera::kMainCameraTag) {
        GameObject* o = world.CreateObject("Main Camera");
        o->SetTag(tag);
        o->transform().SetPosition(at);
        return o->AddComponent<Camera>();
    }
    World world;
};

struct WindowCase {
    int width, height;
    Rect view;  // where a 0.5625 view must land
};

}  // namespace

TEST_F(CameraTest, ViewIsLetterboxedAndItsCentreMapsBothWays) {
    Camera* cam = MakeCamera({3, -2, -10});
    // The view takes the largest 0.5625 rectangle that fits. In a 1000x1000 window it is 1000 high
    // and 562.5 wide, and the 437.5 left over is split into bars of 218.75. At 1080x2400 the width
    // decides: 1080 / 0.5625 = 1920, leaving 240 above and below.
    const WindowCase cases[] = {
        {1080, 1920, {0, 0, 1080, 1920}},        // exact fit
        {1000, 1000, {218.75f, 0, 562.5f, 1000}}, // bars left and right
        {1080, 2400, {0, 240, 1080, 1920}},      // bars top and bottom
        {1920, 1080, {656.25f, 0, 607.5f, 1080}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        world.input().SetScreenSize(c.width, c.height);
        EXPECT_EQ(cam->screenWidth(), c.width);
        EXPECT_EQ(cam->screenHeight(), c.height);
        EXPECT_EQ(cam->pixelRect(), c.view);
        // The z of a screen point is the distance from the camera: 0 - (-10) = 10. Passing the
        // same 10 back is what returns z = 0.
        Vec3 centre = cam->WorldToScreenPoint({3, -2, 0});
        EXPECT_EQ(centre, Vec3(c.width * 0.5f, c.height * 0.5f, 10));
        EXPECT_EQ(cam->ScreenToWorldPoint({c.width * 0.5f, c.height * 0.5f, 10}), Vec3(3, -2, 0));
    }
}

TEST_F(CameraTest, ViewportCornersAreTheEdgesOfTheView) {
    Camera* cam = MakeCamera({1, 2, 0});
    cam->SetOrthographicSize(8);
    world.input().SetScreenSize(1000, 1000);
    // Half the view's width in world units: 4.5 for a half-height of 8.
    const float hw = 8 * 0.5625f;
    struct Corner {
        Vec3 viewport, world, screen;
    } corners[] = {
        {{0, 0, 0}, {1 - hw, 2 - 8, 0}, {218.75f, 0, 0}},
        {{1, 0, 0}, {1 + hw, 2 - 8, 0}, {781.25f, 0, 0}},
        {{0, 1, 0}, {1 - hw, 2 + 8, 0}, {218.75f, 1000, 0}},
        {{1, 1, 0}, {1 + hw, 2 + 8, 0}, {781.25f, 1000, 0}},
    };
    for (const auto& c : corners) {
        EXPECT_EQ(cam->ViewportToWorldPoint(c.viewport), c.world);
        EXPECT_EQ(cam->WorldToViewportPoint(c.world), c.viewport);
        EXPECT_EQ(cam->ViewportToScreenPoint(c.viewport), c.screen);
        EXPECT_EQ(cam->WorldToScreenPoint(c.world), c.screen);
    }
    // Off-centre points survive the round trip through the screen.
    for (Vec3 p : {Vec3{-2.3f, 7.1f, 0}, Vec3{4.4f, -5.9f, 0}, Vec3{0.01f, 2, 0}}) {
        Vec3 back = cam->ScreenToWorldPoint(cam->WorldToScreenPoint(p));
        EXPECT_NEAR(back.x, p.x, 1e-5f);
        EXPECT_NEAR(back.y, p.y, 1e-5f);
    }
    // A press in the bar lies outside the view.
    Vec3 inBar = cam->ScreenToViewportPoint({100, 500, 0});
    // The view starts at x = 218.75, so a press at 100 maps to (100 - 218.75) / 562.5, about
    // -0.21.
    EXPECT_LT(inBar.x, 0);
}

TEST_F(CameraTest, UnsetAspectFillsTheWindow) {
    Camera* cam = MakeCamera({});
    // An aspect of 0 means the window's own, here 800 / 400 = 2. With a half-height of 5 the top
    // right corner is then at (10, 5).
    cam->SetAspect(0);
    world.input().SetScreenSize(800, 400);
    EXPECT_EQ(cam->pixelRect(), (Rect{0, 0, 800, 400}));
    EXPECT_EQ(cam->effectiveAspect(), 2.0f);
    EXPECT_EQ(cam->ViewportToWorldPoint({1, 1, 0}), Vec3(10, 5, 0));
}

TEST_F(CameraTest, MainPrefersTheTaggedActiveCamera) {
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* plain = MakeCamera({}, "Untagged");
    EXPECT_EQ(Camera::main(), plain);
    Camera* tagged = MakeCamera({});
    Camera* laterTagged = MakeCamera({});
    // Of two tagged cameras the one created first wins. The steps below take candidates away by
    // deactivating the object and by disabling the component, until the untagged camera is the
    // fallback.
    EXPECT_EQ(Camera::main(), tagged);
    tagged->gameObject().SetActive(false);
    EXPECT_EQ(Camera::main(), laterTagged);
    laterTagged->SetEnabled(false);
    EXPECT_EQ(Camera::main(), plain);
    tagged->gameObject().SetActive(true);
    EXPECT_EQ(Camera::main(), tagged);
    world.DestroyImmediate(&tagged->gameObject());
    world.DestroyImmediate(&plain->gameObject());
    // laterTagged still exists but is disabled, so it does not count.
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(CameraTest, ScreenSizeIsSharedThroughTheWorld) {
    Screen::SetSize(640, 480);
    EXPECT_EQ(Screen::width(), 640);
    EXPECT_EQ(Screen::height(), 480);
    EXPECT_EQ(world.input().screenWidth(), 640);
    // A window reported at no size leaves an empty view rather than dividing by zero.
    Camera* cam = MakeCamera({5, 5, 0});
    Screen::SetSize(0, 0);
    EXPECT_EQ(cam->pixelRect(), Rect{});
    // With no view to map through, the point comes out at the camera's own position.
    EXPECT_EQ(cam->ScreenToWorldPoint({0, 0, 0}), Vec3(5, 5, 0));
}
