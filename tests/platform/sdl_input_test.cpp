// SDL events into the engine's input model. The key table and the pause rules
// need no display; events through SDL's own queue need a window.
#include "platform/sdl/sdl_input.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "engine/input.h"
#include "sdl_test_window.h"

namespace {

using engine::AppEvent;
using engine::Key;
using engine::TouchPhase;
using engine::Vec2;
using platform::SdlInput;

TEST(SdlInputKeys, ScancodesMapByPosition) {
    struct Case {
        SDL_Scancode scancode;
        Key key;
    };
    // Several scancodes may share one key: the back button counts as Escape and the keypad's Enter
    // as Return. Those without an engine key must give None, not a neighbour in the table.
    const Case cases[] = {
        {SDL_SCANCODE_LEFT, Key::LeftArrow}, {SDL_SCANCODE_RIGHT, Key::RightArrow},
        {SDL_SCANCODE_UP, Key::UpArrow},     {SDL_SCANCODE_DOWN, Key::DownArrow},
        {SDL_SCANCODE_A, Key::A},            {SDL_SCANCODE_W, Key::W},
        {SDL_SCANCODE_S, Key::S},            {SDL_SCANCODE_D, Key::D},
        {SDL_SCANCODE_Z, Key::Z},            {SDL_SCANCODE_ESCAPE, Key::Escape},
        {SDL_SCANCODE_AC_BACK, Key::Escape}, {SDL_SCANCODE_SPACE, Key::Space},
        {SDL_SCANCODE_RETURN, Key::Return},  {SDL_SCANCODE_KP_ENTER, Key::Return},
        {SDL_SCANCODE_1, Key::Alpha1},       {SDL_SCANCODE_9, Key::Alpha9},
        {SDL_SCANCODE_0, Key::Alpha0},       {SDL_SCANCODE_F1, Key::F1},
        {SDL_SCANCODE_F12, Key::F12},        {SDL_SCANCODE_LSHIFT, Key::LeftShift},
        {SDL_SCANCODE_RALT, Key::RightAlt},  {SDL_SCANCODE_TAB, Key::Tab},
        {SDL_SCANCODE_CAPSLOCK, Key::None},  {SDL_SCANCODE_KP_5, Key::None},
    };
    for (const Case& c : cases) EXPECT_EQ(SdlInput::MapScancode(c.scancode), c.key) << SDL_GetScancodeName(c.scancode);
}

SDL_Event WindowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

// Minimising and losing focus are separate reasons to pause; the game
// resumes only when both are gone, and hears one event per change.
TEST(SdlInputPause, PausesWhileMinimisedOrUnfocusedAndResumesOnce) {
    engine::World world;
    platform::SdlWindow window;  // never opened: the rules need no display
    SdlInput input(window);
    int pauses = 0, resumes = 0;
    // Adding the comparison counts one for a match and zero otherwise, so other app events leave
    // both counters alone.
    world.input().AddAppListener([&](AppEvent e) {
        pauses += e == AppEvent::Pause;
        resumes += e == AppEvent::Resume;
    });
    auto send = [&](Uint8 what) {
        // Handing the event over directly bypasses SDL's queue, which is why no window is needed.
        // A frame follows each event so that the checks see the world with the change taken in.
        input.Handle(world, WindowEvent(what));
        world.Frame(1.0f / 60);
    };
    send(SDL_WINDOWEVENT_MINIMIZED);
    EXPECT_TRUE(world.input().paused());
    send(SDL_WINDOWEVENT_FOCUS_LOST);
    // Restoring lifts only the minimised reason. The focus lost in between still holds the pause.
    send(SDL_WINDOWEVENT_RESTORED);
    EXPECT_TRUE(world.input().paused()) << "still without focus";
    send(SDL_WINDOWEVENT_FOCUS_GAINED);
    EXPECT_FALSE(world.input().paused());
    // Focus that was never lost again changes nothing, so the counts stay at one pause and one
    // resume for five events.
    send(SDL_WINDOWEVENT_FOCUS_GAINED);
    EXPECT_EQ(pauses, 1);
    EXPECT_EQ(resumes, 1);
    EXPECT_FALSE(input.quitSeen());
}

class SdlInputTest : public sdl_test::WindowTest {
protected:
    void SetUp() override {
        OpenWindow();
        // A skip inside OpenWindow leaves only that function, so SetUp has to stop by itself
        // before it touches a window that is not there.
        if (IsSkipped()) return;
        // Whatever the window system said about the new window is not ours.
        for (int i = 0; i < 3; ++i) {
            SDL_Delay(5);
            DrainEvents();
        }
        // Made after the draining, so that it starts with none of the opening events. It is
        // destroyed before the base class's window that it was given.
        input = std::make_unique<SdlInput>(window);
    }
    void Push(SDL_Event e) {
        // These event types keep their window id at the same place in the SDL_Event union, so one
        // assignment serves them all. Finger events must stay out: they hold the touch id there.
        if (e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP || e.type == SDL_MOUSEMOTION || e.type == SDL_KEYDOWN ||
            e.type == SDL_KEYUP)
            e.window.windowID = SDL_GetWindowID(window.window());
        // SDL returns 1 when the event was queued, 0 when a filter dropped it and a negative
        // number on failure.
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    // Takes window coordinates with y down, as SDL reports them; the flip to the engine's y up is
    // what the tests check.
    void Mouse(Uint32 type, int x, int y, Uint32 which = 0, Uint8 button = SDL_BUTTON_LEFT) {
        SDL_Event e{};
        e.type = type;
        // Motion and button events are different members of the union, with x and y at different
        // offsets, so each has to be filled through its own.
        if (type == SDL_MOUSEMOTION) {
            e.motion.which = which;
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.which = which;
            e.button.button = button;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.x = x;
            e.button.y = y;
        }
        Push(e);
    }
    void KeyEvent(Uint32 type, SDL_Scancode code, Uint8 repeat = 0) {
        SDL_Event e{};
        e.type = type;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.repeat = repeat;
        e.key.keysym.scancode = code;
        e.key.keysym.sym = SDL_GetKeyFromScancode(code);
        Push(e);
    }
    // Pump comes before the world's frame, so whatever was pushed since the last call takes effect
    // in this one.
    void Frame() {
        input->Pump(world);
        world.Frame(1.0f / 60);
    }
    std::unique_ptr<SdlInput> input;
};

TEST_F(SdlInputTest, LeftButtonIsPointerZeroInEnginePixels) {
    const engine::Input& in = world.input();
    Mouse(SDL_MOUSEBUTTONDOWN, 100, 200);
    Frame();
    EXPECT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Began);
    // The centre of window pixel (100, 200), y up from the bottom.
    EXPECT_EQ(in.GetTouch(0).position, (Vec2{100.5f, 960 - 200.5f}));
    EXPECT_TRUE(in.GetMouseButtonDown(0));

    // Motions within one frame collapse to the last.
    Mouse(SDL_MOUSEMOTION, 120, 210);
    Mouse(SDL_MOUSEMOTION, 130, 230);
    Frame();
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(in.GetTouch(0).position, (Vec2{130.5f, 960 - 230.5f}));
    // The delta runs from the last frame's position, (100.5, 759.5), to (130.5, 729.5). The motion
    // skipped in between leaves no trace.
    EXPECT_EQ(in.GetTouch(0).deltaPosition, (Vec2{30, -30}));

    Mouse(SDL_MOUSEBUTTONUP, 140, 240);
    Frame();
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Ended);
    // The release brings its own position, so the touch ends where the button came up and not at
    // the last motion.
    EXPECT_EQ(in.GetTouch(0).position, (Vec2{140.5f, 960 - 240.5f}));
    // An ended touch stays visible for one frame and is gone in the next.
    Frame();
    EXPECT_EQ(in.touchCount(), 0);
}

TEST_F(SdlInputTest, OtherButtonsAndMiceMadeUpFromTouchesAreIgnored) {
    const engine::Input& in = world.input();
    Mouse(SDL_MOUSEBUTTONDOWN, 100, 200, 0, SDL_BUTTON_RIGHT);
    // SDL gives this mouse id to the mouse events it makes up from touches. Taking them too would
    // report one finger twice.
    Mouse(SDL_MOUSEBUTTONDOWN, 100, 200, SDL_TOUCH_MOUSEID);
    Frame();
    EXPECT_EQ(in.touchCount(), 0);
    // A stray release with nothing pressed is no tap either.
    Mouse(SDL_MOUSEBUTTONUP, 100, 200);
    Frame();
    EXPECT_EQ(in.touchCount(), 0);
}

TEST_F(SdlInputTest, FirstFingerIsPointerZero) {
    const engine::Input& in = world.input();
    // Finger positions are fractions of the window, y down, unlike the mouse's pixels.
    auto finger = [&](Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        Push(e);
    };
    finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f);
    finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f);  // a second finger does nothing
    Frame();
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Began);
    // In a window of 540 x 960, x is 0.5 * 540 = 270 and y is (1 - 0.25) * 960 = 720.
    EXPECT_EQ(in.GetTouch(0).position, (Vec2{270, 720}));
    // The second finger's release must not end the first finger's touch, which still moves in this
    // same frame.
    finger(SDL_FINGERUP, 8, 0.9f, 0.9f);
    finger(SDL_FINGERMOTION, 7, 0.25f, 0.5f);
    Frame();
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(in.GetTouch(0).position, (Vec2{135, 480}));
    finger(SDL_FINGERUP, 7, 0.25f, 0.5f);
    Frame();
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Ended);
}

TEST_F(SdlInputTest, KeysDriveKeyStatesAndAxes) {
    const engine::Input& in = world.input();
    KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_D);
    KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_UP);
    Frame();
    EXPECT_TRUE(in.GetKeyDown(Key::D));
    EXPECT_TRUE(in.GetKey(Key::UpArrow));
    EXPECT_EQ(in.GetAxisRaw("Horizontal"), 1);
    EXPECT_EQ(in.GetAxisRaw("Vertical"), 1);

    // A repeat must not look like a new press: the key stays held, but GetKeyDown is true only in
    // the frame it went down.
    KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_D, 1);  // auto-repeat
    Frame();
    EXPECT_FALSE(in.GetKeyDown(Key::D));
    EXPECT_TRUE(in.GetKey(Key::D));

    KeyEvent(SDL_KEYUP, SDL_SCANCODE_D);
    KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE);
    Frame();
    EXPECT_TRUE(in.GetKeyUp(Key::D));
    // With D released and nothing held against it, the axis falls back to 0 at once.
    EXPECT_EQ(in.GetAxisRaw("Horizontal"), 0);
    // Ties the engine's back key to the Escape scancode.
    EXPECT_TRUE(in.GetKeyDown(engine::kBackKey));
}

TEST_F(SdlInputTest, QuitEventBecomesTheQuitRequest) {
    SDL_Event e{};
    e.type = SDL_QUIT;
    Push(e);
    Frame();
    EXPECT_TRUE(input->quitSeen());
    EXPECT_TRUE(world.input().quitRequested());
    // The request is visible in two ways: as a lasting flag, and as an app event of this very
    // frame.
    EXPECT_TRUE(world.input().AppEventThisFrame(AppEvent::QuitRequested));
}

TEST_F(SdlInputTest, FocusLostWhilePressedReleasesThePointer) {
    Mouse(SDL_MOUSEBUTTONDOWN, 100, 200);
    Frame();
    Push(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    Frame();
    // No button-up was pushed. Once the focus is gone the release may never arrive, so losing it
    // has to end the touch, or the pointer would stay down.
    EXPECT_EQ(world.input().GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(world.input().paused());
}

}  // namespace
