/*
 * Checks how Input turns events pushed between frames into the state that a game reads during a
 * frame. A push only queues; world.Frame takes the queue up, and leaves for a later frame an event
 * that would hide a press or release of the same pointer or key. Most tests push, run a frame and
 * read the state back, while others play an InputScript. InputProbe and Pressable record what
 * components in the world see and which mouse hooks they receive.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/camera.h"
#include "engine/collider2d.h"
#include "engine/input.h"
#include "engine/input_script.h"
#include "engine/log.h"
#include "engine/world.h"

using namespace engine;

namespace {

struct InputTest : ::testing::Test {
    Input& input() { return world.input(); }
    World world;
};

TEST_F(InputTest, PointerPhasesFollowThePressAcrossFrames) {
    struct Step {
        const char* push;  // what the backend reports before the frame
        Vec2 at;
        TouchPhase phase;
        int touches;
        Vec2 delta;
    };
    // The rows run in order on one Input, so each depends on those before it. The move to (13, 24)
    // gives a delta of (3, 4) from the press at (10, 20); repeating that position counts as
    // Stationary; the release at (15, 24) brings its own last delta of (2, 0).
    const Step steps[] = {
        {"move", {5, 5}, TouchPhase::None, 0, {}},  // hovering is not a touch
        {"down", {10, 20}, TouchPhase::Began, 1, {}},
        {"", {}, TouchPhase::Stationary, 1, {}},
        {"move", {13, 24}, TouchPhase::Moved, 1, {3, 4}},
        {"move", {13, 24}, TouchPhase::Stationary, 1, {}},
        {"up", {15, 24}, TouchPhase::Ended, 1, {2, 0}},
        {"", {}, TouchPhase::None, 0, {}},
    };
    for (const auto& s : steps) {
        std::string what = s.push;
        SCOPED_TRACE(what);
        if (what == "down") input().PushPointerDown(s.at.x, s.at.y);
        if (what == "move") input().PushPointerMove(s.at.x, s.at.y);
        if (what == "up") input().PushPointerUp(s.at.x, s.at.y);
        world.Frame(0.02f);
        EXPECT_EQ(input().pointer().phase, s.phase);
        EXPECT_EQ(input().touchCount(), s.touches);
        EXPECT_EQ(input().GetTouch(0).deltaPosition, s.delta);
        EXPECT_EQ(input().GetMouseButtonDown(0), s.phase == TouchPhase::Began);
        EXPECT_EQ(input().GetMouseButtonUp(0), s.phase == TouchPhase::Ended);
        // A row without a push has no position of its own to compare.
        if (!what.empty()) {
            EXPECT_EQ(input().pointerPosition(), s.at);
        }
    }
    // There is one pointer, so a second touch reads as none.
    EXPECT_EQ(input().GetTouch(1).phase, TouchPhase::None);
}

TEST_F(InputTest, AQuickTapStillShowsBeganThenEnded) {
    input().PushPointerDown(1, 1);
    input().PushPointerMove(2, 2);
    input().PushPointerUp(3, 3);
    input().PushPointerDown(4, 4);
    // Four events take three frames. The press and the move share the first, so Began is already
    // at (2, 2); the release has to wait for the second, and the next press for the third.
    world.Frame(0.02f);
    EXPECT_EQ(input().pointer().phase, TouchPhase::Began);
    EXPECT_EQ(input().pointer().position, Vec2(2, 2));
    world.Frame(0.02f);
    EXPECT_EQ(input().pointer().phase, TouchPhase::Ended);
    EXPECT_EQ(input().pointer().position, Vec2(3, 3));
    world.Frame(0.02f);
    EXPECT_EQ(input().pointer().phase, TouchPhase::Began);
    EXPECT_EQ(input().pointer().position, Vec2(4, 4));
}

TEST_F(InputTest, KeyDownAndUpLastOneFrame) {
    input().PushKeyDown(Key::Escape);
    world.Frame(0.02f);
    EXPECT_TRUE(input().GetKeyDown(kBackKey));
    EXPECT_TRUE(input().GetKey(Key::Escape));
    input().PushKeyDown(Key::Escape);  // auto-repeat while held
    world.Frame(0.02f);
    EXPECT_FALSE(input().GetKeyDown(Key::Escape));
    EXPECT_TRUE(input().GetKey(Key::Escape));
    input().PushKeyUp(Key::Escape);
    input().PushKeyDown(Key::Escape);  // pressed again at once: waits a frame
    // Only the release is taken up here, so the key reads as up for this one frame. Taking both
    // would leave the key held with no sign of the release.
    world.Frame(0.02f);
    EXPECT_TRUE(input().GetKeyUp(Key::Escape));
    EXPECT_FALSE(input().GetKey(Key::Escape));
    world.Frame(0.02f);
    EXPECT_FALSE(input().GetKeyUp(Key::Escape));
    EXPECT_TRUE(input().GetKeyDown(Key::Escape));
    // Other keys are untouched, and a stray release is ignored.
    input().PushKeyUp(Key::Space);
    world.Frame(0.02f);
    // Space was never down, so its release has nothing to end.
    EXPECT_FALSE(input().GetKeyUp(Key::Space));
    EXPECT_FALSE(input().GetKey(Key::Return));
}

TEST_F(InputTest, AxesFromArrowsAndWasd) {
    struct Case {
        std::vector<Key> held;
        float horizontal, vertical;
    };
    // Opposite keys cancel out, and two keys for the same direction still give 1, not 2.
    const Case cases[] = {
        {{}, 0, 0},
        {{Key::LeftArrow}, -1, 0},
        {{Key::D}, 1, 0},
        {{Key::A, Key::RightArrow}, 0, 0},
        {{Key::UpArrow, Key::W}, 0, 1},
        {{Key::S, Key::LeftArrow}, -1, -1},
    };
    for (const auto& c : cases) {
        for (Key k : c.held) input().PushKeyDown(k);
        world.Frame(0.02f);
        EXPECT_EQ(input().GetAxisRaw("Horizontal"), c.horizontal);
        EXPECT_EQ(input().GetAxis("Vertical"), c.vertical);
        // The release needs a frame of its own, or the next case would start with these keys still
        // held.
        for (Key k : c.held) input().PushKeyUp(k);
        world.Frame(0.02f);
    }
    EXPECT_EQ(input().GetAxis("Mouse X"), 0);
}

TEST_F(InputTest, ApplicationEventsReachListenersAtTheStartOfTheFrame) {
    std::vector<AppEvent> heard;
    int id = input().AddAppListener([&](AppEvent e) { heard.push_back(e); });
    input().PushAppEvent(AppEvent::Pause);
    EXPECT_TRUE(heard.empty());  // never inside the push
    world.Frame(0.02f);
    EXPECT_TRUE(input().paused());
    EXPECT_TRUE(input().AppEventThisFrame(AppEvent::Pause));
    input().PushAppEvent(AppEvent::Resume);
    input().PushAppEvent(AppEvent::QuitRequested);
    // Both events arrive in this one frame and in the order pushed; they are not spread over
    // frames as a press and its release are.
    world.Frame(0.02f);
    EXPECT_FALSE(input().paused());
    EXPECT_FALSE(input().AppEventThisFrame(AppEvent::Pause));
    EXPECT_EQ(heard, (std::vector<AppEvent>{AppEvent::Pause, AppEvent::Resume, AppEvent::QuitRequested}));
    world.Frame(0.02f);
    EXPECT_TRUE(input().quitRequested());  // sticky until the app handles it
    input().ClearQuitRequest();
    EXPECT_FALSE(input().quitRequested());
    input().RemoveAppListener(id);
    input().PushAppEvent(AppEvent::Pause);
    world.Frame(0.02f);
    // The Pause pushed after the listener was removed is not heard.
    EXPECT_EQ(heard.size(), 3u);
}

// Records what the game would see in its per-frame hook.
struct InputProbe : Component {
    static constexpr const char* kTypeName = "InputProbe";
    struct Seen {
        uint64_t frame;
        TouchPhase phase;
        Vec2 position;
        bool space;
    };
    std::vector<Seen> seen;
    void Update() override {
        Input& in = gameObject().world().input();
        // Update runs after the frame's input has been taken up, so each entry holds the state of
        // its own frame.
        seen.push_back({gameObject().world().time().frameCount(), in.pointer().phase, in.pointer().position,
                        in.GetKeyDown(Key::Space)});
    }
};

TEST_F(InputTest, ScriptFramesCountLikeFrameCount) {
    auto* probe = world.CreateObject("probe")->AddComponent<InputProbe>();
    InputScript script;
    // Frames count from 1. The drag presses in frame 3, makes three moves of (10, 20) each in
    // frames 4 to 6 and releases in frame 7. The tap presses in frame 9 and releases in frame 10.
    script.KeyPress(2, Key::Space).Drag(3, {0, 0}, {30, 60}, 3).Tap(9, 7, 7);
    input().SetScript(std::move(script));
    for (int i = 0; i < 11; ++i) world.Frame(0.02f);
    EXPECT_TRUE(input().scriptFinished());
    using P = TouchPhase;
    const std::vector<std::pair<P, Vec2>> want = {
        {P::None, {}},          {P::None, {}},        {P::Began, {0, 0}},   {P::Moved, {10, 20}},
        {P::Moved, {20, 40}},   {P::Moved, {30, 60}}, {P::Ended, {30, 60}}, {P::None, {}},
        {P::Began, {7, 7}},     {P::Ended, {7, 7}},   {P::None, {}},
    };
    ASSERT_EQ(probe->seen.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(probe->seen[i].frame, i + 1);
        EXPECT_EQ(probe->seen[i].phase, want[i].first);
        // Outside a touch the expected position is only a filler, so it is not compared.
        if (want[i].first != P::None) {
            EXPECT_EQ(probe->seen[i].position, want[i].second);
        }
        EXPECT_EQ(probe->seen[i].space, i + 1 == 2);
    }
}

// Counts pointer hooks per object.
struct Pressable : Component {
    static constexpr const char* kTypeName = "Pressable";
    // Whoever adds the component must set this before any press, as the hooks use it without a
    // check.
    std::vector<std::string>* log = nullptr;
    void OnMouseDown() override { log->push_back(gameObject().name() + ".down"); }
    void OnMouseUp() override { log->push_back(gameObject().name() + ".up"); }
};

struct InputPressTest : InputTest {
    void SetUp() override {
        // Presses are pushed in screen pixels and colliders sit in world units, so the tests need
        // a main camera to link the two. Half of 1920 pixels over 5 units gives the 192 per unit.
        GameObject* cam = world.CreateObject("camera");
        cam->SetTag(Camera::kMainCameraTag);
        cam->AddComponent<Camera>();  // orthographic size 5 on a 1080x1920 window: 192 px per unit
    }
    GameObject* MakeTarget(const std::string& name, Vec2 at, int layer = 0) {
        GameObject* o = world.CreateObject(name);
        o->SetLayer(layer);
        o->transform().SetPosition(Vec3(at));
        // One unit square, so it reaches 96 pixels to each side of its centre; an object at the
        // origin is centred on (540, 960).
        o->AddComponent<BoxCollider2D>()->SetSize({1, 1});
        o->AddComponent<Pressable>()->log = &log;
        return o;
    }
    std::vector<std::string> log;
};

TEST_F(InputPressTest, PressOnAColliderAndReleaseOffIt) {
    MakeTarget("ship", {0, 0});
    MakeTarget("rock", {2, 0});
    world.Frame(0.02f);
    InputScript script;
    script.PointerDown(1, 540, 960)            // on the ship
        .PointerMove(2, 540 + 192 * 2, 960)    // over the rock
        .PointerMove(3, 10, 10)                // off everything
        .PointerUp(4, 10, 10)
        .Tap(6, 10, 10);                       // on nothing
    input().SetScript(std::move(script));
    for (int i = 0; i < 8; ++i) world.Frame(0.02f);
    // The release goes to the object that took the press, wherever the pointer is by then. Moving
    // over the rock with the button held sends it nothing.
    EXPECT_EQ(log, (std::vector<std::string>{"ship.down", "ship.up"}));
}

TEST_F(InputPressTest, FirstColliderTakesThePressAndMaskedLayersAreSkipped) {
    MakeTarget("under", {0, 0}, 3);
    MakeTarget("over", {0, 0});
    // Clears bit 3, the layer of "under". That object was created first and takes the press once
    // the mask is full again.
    input().SetPointerLayerMask(~(1u << 3));
    input().PushPointerDown(540, 960);
    world.Frame(0.02f);
    // The mask is widened while the press is held, and the release still goes to "over": its
    // target was fixed at the press.
    input().SetPointerLayerMask(~0u);
    input().PushPointerUp();
    world.Frame(0.02f);
    input().PushPointerDown(540, 960);
    world.Frame(0.02f);
    EXPECT_EQ(log, (std::vector<std::string>{"over.down", "over.up", "under.down"}));
}

TEST_F(InputPressTest, ReleaseAfterTheObjectWentAwayIsSafe) {
    GameObject* ship = MakeTarget("ship", {0, 0});
    input().PushPointerDown(540, 960);
    world.Frame(0.02f);
    world.Destroy(ship);
    // Carries out the destroy while the pointer is still down, so the release below has no object
    // left to tell and the log gains no "ship.up".
    world.Frame(0.02f);
    input().PushPointerUp();
    world.Frame(0.02f);
    EXPECT_EQ(log, (std::vector<std::string>{"ship.down"}));
}

}  // namespace
