/*
 * Drives the engine's UI through a real World: the fixture builds a camera and a scaled canvas,
 * tests add elements under it, push pointer events or a script into the world's input, and step
 * frames so those events take effect. Results are read back as screen rectangles, click counters
 * and the name of the last UI element clicked. Because input is handled during World::Frame, a
 * pushed event must be followed by a frame before anything is checked. Parser tests run without a
 * world, and the last test feeds JSON settings to components through their schemas.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "engine/camera.h"
#include "engine/canvas_scaler.h"
#include "engine/input.h"
#include "engine/input_script.h"
#include "engine/log.h"
#include "engine/schema.h"
#include "engine/ui_button.h"
#include "engine/ui_canvas.h"
#include "engine/ui_image.h"
#include "engine/ui_rect.h"
#include "engine/ui_text.h"
#include "engine/ui_toggle.h"
#include "engine/world.h"

using namespace engine;

namespace {

struct UiTest : ::testing::Test {
    // A 1080x1920 window, a canvas laid out for 540x960 (2 pixels per unit).
    void SetUp() override {
        GameObject* cam = world.CreateObject("camera");
        // Camera::main() is used by the settings test to get at this camera, so it carries the
        // main camera tag.
        cam->SetTag(Camera::kMainCameraTag);
        cam->AddComponent<Camera>();
        canvas = world.CreateObject("canvas");
        canvas->AddComponent<Canvas>();
        canvas->AddComponent<CanvasScaler>()->SetReferenceResolution({540, 960});
    }
    // A null parent means the fixture's canvas. Position and size are in canvas units, and with
    // the anchors and pivot left alone the element is centred on its parent's centre plus pos.
    GameObject* Element(const std::string& name, GameObject* parent, Vec2 pos, Vec2 size) {
        GameObject* o = world.CreateObject(name, parent ? parent : canvas);
        auto* r = o->AddComponent<UiRect>();
        r->SetAnchoredPosition(pos);
        r->SetSizeDelta(size);
        return o;
    }
    // The listener keeps the raw clicks pointer, so the counter must outlive every frame or
    // Click() that can still reach this button.
    UiButton* Button(const std::string& name, Vec2 pos, Vec2 size, int* clicks, GameObject* parent = nullptr) {
        GameObject* o = Element(name, parent, pos, size);
        o->AddComponent<UiImage>();
        auto* b = o->AddComponent<UiButton>();
        // Captures b by value because the local pointer is gone by the time a click arrives. The
        // check inside confirms that listeners are handed the very button they were added to.
        b->AddListener([clicks, b](UiButton& clicked) {
            EXPECT_EQ(&clicked, b);
            ++*clicks;
        });
        return b;
    }
    // Press and release at canvas-centre-relative canvas units, one frame each.
    void Click(Vec2 down, Vec2 up) {
        // The window centre is (540, 960) and a unit is 2 pixels, so {49, -19} becomes pixel (638,
        // 922). This holds only for the fixture's window size and reference resolution; tests that
        // resize the window don't use Click. The frame in between lets the press be handled before
        // the release is pushed.
        input().PushPointerDown(540 + down.x * 2, 960 + down.y * 2);
        world.Frame(0.02f);
        input().PushPointerUp(540 + up.x * 2, 960 + up.y * 2);
        world.Frame(0.02f);
    }
    void Click(Vec2 at) { Click(at, at); }
    Input& input() { return world.input(); }
    World world;
    GameObject* canvas = nullptr;
};

TEST_F(UiTest, ScalerFactorMatchesWidthOrHeight) {
    CanvasScaler* s = canvas->GetComponent<CanvasScaler>();
    s->SetReferenceResolution({1080, 1920});
    // Match 0 takes the width ratio and match 1 the height ratio. Values between blend them as
    // powers: at 2160x1920 the ratios are 2 and 1, so match 0.5 gives the square root of 2 rather
    // than the average 1.5.
    struct Case {
        float w, h, match, factor;
    };
    const Case cases[] = {
        {1080, 1920, 0, 1},      {540, 960, 0, 0.5f},    {562.5f, 1000, 0, 562.5f / 1080},
        {562.5f, 1000, 1, 1000.0f / 1920}, {2160, 1920, 0, 2}, {2160, 1920, 1, 1},
        {2160, 1920, 0.5f, std::sqrt(2.0f)},
    };
    for (const auto& c : cases) {
        s->SetMatchWidthOrHeight(c.match);
        EXPECT_FLOAT_EQ(s->ScaleFactorFor(c.w, c.h), c.factor) << c.w << "x" << c.h << " match " << c.match;
    }
    // A zero reference size must not lead to a division by zero; the factor falls back to 1.
    s->SetReferenceResolution({0, 0});
    EXPECT_EQ(s->ScaleFactorFor(100, 100), 1);
    // The canvas uses the letterboxed view, not the whole window.
    s->SetReferenceResolution({1080, 1920});
    s->SetMatchWidthOrHeight(1);
    // The view keeps a 9:16 shape: 1000 high gives 562.5 wide, leaving (2000 - 562.5) / 2 = 718.75
    // on the left. With match 1 the factor comes from the height alone.
    input().SetScreenSize(2000, 1000);
    EXPECT_EQ(canvas->GetComponent<Canvas>()->viewRect(), (Rect{718.75f, 0, 562.5f, 1000}));
    EXPECT_EQ(canvas->GetComponent<Canvas>()->scaleFactor(), 1000.0f / 1920);
}

TEST_F(UiTest, RectsNestThroughAnchorsPivotAndScale) {
    GameObject* panel = Element("panel", nullptr, {10, 20}, {100, 50});
    // In canvas units the panel's centre is (270 + 10, 480 + 20) = (280, 500), so its lower-left
    // corner is (230, 475). Doubled, that is (460, 950), with y growing upwards.
    EXPECT_EQ(panel->GetComponent<UiRect>()->screenRect(), (Rect{460, 950, 200, 100}));

    // Stretched to the panel, 10 units in on every side.
    GameObject* fill = Element("fill", panel, {0, 0}, {-20, -20});
    // With the anchors spread over the parent, the size delta is added to the parent's size:
    // 100x50 less 20 each way is 80x30 units, or 160x60 pixels.
    auto* fr = fill->GetComponent<UiRect>();
    fr->SetAnchorMin({0, 0});
    fr->SetAnchorMax({1, 1});
    EXPECT_EQ(fr->screenRect(), (Rect{480, 970, 160, 60}));

    // Pinned to the panel's top-right corner, pivot at its own bottom-left.
    GameObject* badge = Element("badge", panel, {0, 0}, {10, 10});
    auto* br = badge->GetComponent<UiRect>();
    // Both anchors sit on the corner at pixel (660, 1050). With the pivot at the badge's own lower
    // left, the badge grows up and right from there, outside the panel.
    br->SetAnchors({1, 1});
    br->SetPivot({0, 0});
    EXPECT_EQ(br->screenRect(), (Rect{660, 1050, 20, 20}));

    // Halving the panel's scale shrinks it and its children about its pivot.
    panel->transform().SetLocalScale({0.5f, 0.5f, 1});
    EXPECT_EQ(panel->GetComponent<UiRect>()->screenRect(), (Rect{510, 975, 100, 50}));
    EXPECT_EQ(br->screenRect(), (Rect{610, 1025, 10, 10}));
    // Its transform's local position moves it on top of the anchored position.
    panel->transform().SetLocalScale({1, 1, 1});
    // The offset is in canvas units as well: (5, -5) shifts the rectangle by (10, -10) pixels.
    panel->transform().SetLocalPosition({5, -5, 0});
    EXPECT_EQ(panel->GetComponent<UiRect>()->screenRect(), (Rect{470, 940, 200, 100}));

    // A letterboxed window moves and scales the whole canvas with the view.
    panel->transform().SetLocalPosition({});
    input().SetScreenSize(1000, 1000);  // view 562.5 x 1000 at x 218.75
    Rect r = panel->GetComponent<UiRect>()->screenRect();
    float s = 562.5f / 540;
    // The factor 562.5 / 540 has no exact float value, hence the tolerant comparison here where
    // the earlier rectangles are compared exactly.
    EXPECT_FLOAT_EQ(r.x, 218.75f + (270 + 10 - 50) * s);
    EXPECT_FLOAT_EQ(r.width, 100 * s);
}

TEST_F(UiTest, ButtonClicksOnlyWhenPressedAndReleasedOnItWhileInteractable) {
    int clicks = 0;
    UiButton* b = Button("Play", {0, 0}, {100, 40}, &clicks);
    Click({0, 0});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(input().LastClickedUiName(), "Play");
    EXPECT_TRUE(input().uiClickedThisFrame());
    // The clicked flag lasts for a single frame, so an idle frame clears it.
    world.Frame(0.02f);
    EXPECT_FALSE(input().uiClickedThisFrame());

    Click({0, 0}, {200, 0});  // dragged off before release
    Click({200, 0}, {0, 0});  // pressed elsewhere
    EXPECT_EQ(clicks, 1);
    // The button reaches 50 units sideways and 20 up and down from its centre, so this point is
    // one unit inside both edges.
    Click({49, -19});  // inside, near a corner
    EXPECT_EQ(clicks, 2);

    b->SetInteractable(false);
    Click({0, 0});
    EXPECT_EQ(clicks, 2);
    b->SetInteractable(true);
    b->gameObject().SetActive(false);
    Click({0, 0});
    EXPECT_EQ(clicks, 2);
    b->gameObject().SetActive(true);
    // Made non-interactable between press and release.
    input().PushPointerDown(540, 960);
    world.Frame(0.02f);
    b->SetInteractable(false);
    // Without coordinates the release happens where the pointer already is, still over the button.
    // Only the interactable flag can then stop the click.
    input().PushPointerUp();
    world.Frame(0.02f);
    EXPECT_EQ(clicks, 2);
}

TEST_F(UiTest, TopmostUiTakesTheClickAndLabelsPassItToTheirButton) {
    int back = 0, front = 0;
    UiButton* under = Button("Under", {0, 0}, {100, 100}, &back);
    Button("Over", {40, 0}, {100, 100}, &front);
    // The label spans x from -50 to -10 and Over starts at -10, so a click at -30 meets the label
    // and its parent button but not Over.
    GameObject* label = Element("Text", &under->gameObject(), {-30, 0}, {40, 40});
    label->AddComponent<UiText>()->SetText("GO");
    EXPECT_EQ(under->label(), label->GetComponent<UiText>());

    Click({60, 0});  // both buttons: the later one is on top
    EXPECT_EQ(front, 1);
    EXPECT_EQ(back, 0);
    Click({-30, 0});  // on the label
    EXPECT_EQ(back, 1);
    EXPECT_EQ(input().LastClickedUiName(), "Under");

    // A plain image reports its own name; an image that lets presses through does not block.
    GameObject* banner = Element("Banner", nullptr, {0, 300}, {200, 50});
    banner->AddComponent<UiImage>();
    Click({0, 300});
    EXPECT_EQ(input().LastClickedUiName(), "Banner");
    // Glass covers the buttons and is created after them, so the next click reaches Over only
    // because Glass takes no presses.
    GameObject* glass = Element("Glass", nullptr, {0, 0}, {500, 900});
    glass->AddComponent<UiImage>()->SetRaycastTarget(false);
    Click({60, 0});
    EXPECT_EQ(front, 2);

    // Pixel (540, 1560) is canvas position (0, 300), the banner's centre. Pixel (2, 2) further
    // down lies outside every element, Glass included.
    input().PushPointerMove(540, 960 + 600);
    world.Frame(0.02f);
    EXPECT_TRUE(input().IsPointerOverUi(world));
    input().PushPointerMove(2, 2);
    world.Frame(0.02f);
    EXPECT_FALSE(input().IsPointerOverUi(world));
}

TEST_F(UiTest, LaterCanvasWithHigherSortingOrderIsOnTop) {
    int low = 0, high = 0;
    GameObject* popup = world.CreateObject("popup");
    // The popup has no scaler of its own. Clicking the exact centre avoids depending on its scale,
    // since both buttons are centred there.
    popup->AddComponent<Canvas>()->SetSortingOrder(5);
    Button("Behind", {0, 0}, {100, 100}, &low);
    Button("Front", {0, 0}, {100, 100}, &high, popup);
    Click({0, 0});
    EXPECT_EQ(high, 1);
    // Only the order changes, and the same click now goes to the other canvas, so order is
    // compared at click time and outranks creation order.
    popup->GetComponent<Canvas>()->SetSortingOrder(-1);
    Click({0, 0});
    EXPECT_EQ(low, 1);
}

TEST_F(UiTest, ListenersCanBeRemovedEvenWhileClicking) {
    int clicks = 0, once = 0;
    UiButton* b = Button("Shop", {0, 0}, {100, 100}, &clicks);
    // Captured by reference because the id is known only once AddListener has returned, after the
    // lambda has been made.
    int onceId = 0;
    onceId = b->AddListener([&](UiButton& self) {
        ++once;
        self.RemoveListener(onceId);
    });
    // The second listener removes itself during the first call. The counting listener must still
    // run both times, and the removed one must not run again.
    EXPECT_TRUE(b->Click());
    EXPECT_TRUE(b->Click());
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(once, 1);
    b->RemoveAllListeners();
    EXPECT_EQ(b->listenerCount(), 0u);
    Click({0, 0});
    EXPECT_EQ(clicks, 2);
}

TEST_F(UiTest, ScriptedClicksByNameRespectInteractable) {
    int play = 0;
    UiButton* b = Button("PlayButton", {0, 0}, {100, 100}, &play);
    InputScript script;
    // Frames count from 1, starting with the first World::Frame after SetScript. The four frames
    // below are therefore 1 (clicked), 2 (idle), 3 (button disabled) and 4 (unknown name).
    script.ClickButton(1, "PlayButton").ClickButton(3, "PlayButton").ClickButton(4, "Missing");
    input().SetScript(std::move(script));
    world.Frame(0.02f);
    EXPECT_EQ(play, 1);
    EXPECT_EQ(input().LastClickedUiName(), "PlayButton");
    b->SetInteractable(false);
    world.Frame(0.02f);
    // Starts capturing before frame 3, so the message logged for the unknown name in frame 4 is
    // caught. The script still finishes despite that name.
    LogCapture logs;
    world.Frame(0.02f);
    EXPECT_EQ(play, 1);
    world.Frame(0.02f);
    EXPECT_TRUE(logs.Contains("Missing"));
    EXPECT_TRUE(input().scriptFinished());
}

// A script read from text works in canvas pixels (here 540x960 on a window
// twice that size), so the same file fits any window size.
TEST_F(UiTest, ScriptTextActsInCanvasPixels) {
    int play = 0;
    Button("Play", {100, 200}, {40, 40}, &play);  // centred at canvas pixel (370, 680)
    std::string error;
    std::optional<InputScript> script = InputScript::Parse(
        "# a walk\n2 tap 370 680\n\n6 click Play   # by name\n8 key back\n10 drag 0 0 370 680 3\n", "walk.txt",
        error);
    ASSERT_TRUE(script) << error;
    input().SetScript(std::move(*script));
    // The counts add up to absolute frames: the tap presses on 2 and releases on 3, the named
    // click is on 6, the key on 8, and the drag presses on 10, moves on 11 to 13 and releases on
    // 14.
    auto run = [&](int frames) {
        for (int i = 0; i < frames; ++i) world.Frame(0.02f);
    };
    run(3);
    EXPECT_EQ(play, 1);
    run(3);
    EXPECT_EQ(play, 2);
    run(2);
    EXPECT_TRUE(input().GetKeyDown(kBackKey));
    run(2);
    EXPECT_EQ(input().pointerPosition(), (Vec2{0, 0}));
    run(4);
    // Pressed off the button and released on it: no click, and the drag's end
    // is the button's centre in screen pixels.
    EXPECT_EQ(play, 2);
    EXPECT_EQ(input().pointerPosition(), (Vec2{740, 1360}));
    EXPECT_TRUE(input().scriptFinished());
}

TEST(InputScriptText, BadLinesNameTheFileAndLine) {
    struct Case {
        const char* text;
        const char* where;
        const char* says;
    };
    // Each row gives a script, the prefix its error must start with and a fragment the message
    // must contain. The last row shows that comment and blank lines count towards the line number.
    const Case cases[] = {
        {"0 tap 1 2", "f.txt:1:", "frame"},
        {"x tap 1 2", "f.txt:1:", "frame"},
        {"-3 tap 1 2", "f.txt:1:", "frame"},
        {"3", "f.txt:1:", "action"},
        {"3 fly", "f.txt:1:", "unknown action 'fly'"},
        {"3 tap 1", "f.txt:1:", "tap"},
        {"3 tap 1 y", "f.txt:1:", "numbers"},
        {"3 tap nan 4", "f.txt:1:", "numbers"},
        {"3 tap 1 2 3", "f.txt:1:", "tap"},
        {"3 drag 1 2 3 4", "f.txt:1:", "drag"},
        {"3 drag 1 2 3 4 0", "f.txt:1:", "STEPS"},
        {"3 drag 1 2 3 4 2.5", "f.txt:1:", "STEPS"},
        {"3 key Nope", "f.txt:1:", "no key named 'Nope'"},
        {"3 key", "f.txt:1:", "key"},
        {"3 click", "f.txt:1:", "click"},
        {"3 click a b", "f.txt:1:", "click"},
        {"# fine\n1 tap 1 1\n\n2 tap 1 1 1\n", "f.txt:4:", "tap"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(InputScript::Parse(c.text, "f.txt", error)) << c.text;
        // Searching backwards from position 0 can only match at the very start, which makes this a
        // prefix test.
        EXPECT_EQ(error.rfind(c.where, 0), 0u) << c.text << " -> " << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.text << " -> " << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
    std::string error;
    EXPECT_FALSE(InputScript::Load("/nonexistent/walk.txt", error));
    EXPECT_NE(error.find("/nonexistent/walk.txt"), std::string::npos) << error;
    // Key names in any case; a tap is two actions, a drag its steps and two.
    std::optional<InputScript> ok = InputScript::Parse("1 key ESCAPE\r\n2 key f12\n3 tap 1 1\n4 drag 0 0 1 1 3", "f", error);
    ASSERT_TRUE(ok) << error;
    // In file order: two actions for each key line, two for the tap, and five for the three-step
    // drag. The drag starts on frame 4 and releases on 4 + 3 + 1 = 8. The carriage return after
    // ESCAPE must not become part of the key name.
    EXPECT_EQ(ok->size(), 2u + 2u + 2u + 5u);
    EXPECT_EQ(ok->lastFrame(), 8u);
}

TEST_F(UiTest, ToggleTellsListenersOfEveryChange) {
    GameObject* o = Element("Sound", nullptr, {0, 0}, {60, 60});
    auto* t = o->AddComponent<UiToggle>();
    // The toggle starts on, so the first click reports false and the second true. The silent
    // change to off adds nothing, but makes the next SetIsOn(true) a real change, which gives the
    // third entry.
    std::vector<bool> heard;
    t->AddListener([&](bool on) { heard.push_back(on); });
    Click({0, 0});
    EXPECT_FALSE(t->isOn());
    Click({0, 0});
    t->SetIsOn(true);  // already on: no event
    t->SetIsOnWithoutNotify(false);
    t->SetIsOn(true);
    t->SetInteractable(false);
    Click({0, 0});
    EXPECT_EQ(heard, (std::vector<bool>{false, true, true}));
    EXPECT_EQ(input().LastClickedUiName(), "Sound");
}

// The data names of each setting, read the way a scene file is.
struct ThrowingContext : LoadContext {
    [[noreturn]] void Fail(const std::string& what) override { throw LoadError(what); }
    void PushPlace(const std::string&) override {}
    void PopPlace() override {}
    void RequestObject(const Json&, SlotRef*) override {}
    void RequestComponent(const Json&, const ComponentType*, SlotRef*) override {}
};

void Read(Component& c, const Json& settings) {
    ThrowingContext ctx;
    for (auto& [key, value] : settings.items()) {
        const Schema::FieldInfo* f = c.type().schema->FindField(key);
        // ASSERT leaves only this function, not the calling test; it keeps the null field from
        // being used below.
        ASSERT_NE(f, nullptr) << c.type().name << " has no setting " << key;
        f->read(c, value, ctx);
    }
}

TEST_F(UiTest, SettingsReadFromData) {
    GameObject* o = world.CreateObject("o", canvas);
    auto* text = o->AddComponent<UiText>();
    Read(*text, Json::parse(R"({"text": "Score", "fontSize": 32, "color": [1, 0, 0], "alignment": "MiddleCenter"})"));
    EXPECT_EQ(text->text(), "Score");
    EXPECT_EQ(text->fontSize(), 32);
    EXPECT_EQ(text->color(), (Color{1, 0, 0, 1}));
    EXPECT_EQ(text->alignment(), TextAlignment::MiddleCenter);
    // An alignment may be given by number as well as by name.
    Read(*text, Json::parse(R"({"alignment": 8})"));
    EXPECT_EQ(text->alignment(), TextAlignment::LowerRight);
    EXPECT_THROW(Read(*text, Json::parse(R"({"alignment": "Sideways"})")), LoadError);
    // The rejected name left the previous value in place, and inspection writes the alignment out
    // as a name.
    EXPECT_EQ(InspectComponent(*text)["alignment"], "LowerRight");

    auto* image = o->AddComponent<UiImage>();
    Read(*image, Json::parse(R"({"sprite": "hp_bar", "fillAmount": 0.25})"));
    EXPECT_EQ(image->sprite(), "hp_bar");
    auto* rect = o->AddComponent<UiRect>();
    Read(*rect, Json::parse(R"({"anchoredPosition": [4, 8], "sizeDelta": [80, 20], "pivot": [0, 0.5]})"));
    // The pivot lands on pixel (540 + 8, 960 + 16) = (548, 976). Being at the left edge and half
    // height, it puts the lower-left corner at (548, 956) with a size of 160x40. A fill of 0.25
    // keeps the left 40 pixels.
    EXPECT_EQ(image->filledScreenRect(), (Rect{548, 956, 40, 40}));
    Read(*o->AddComponent<UiButton>(), Json::parse(R"({"interactable": false})"));
    EXPECT_FALSE(o->GetComponent<UiButton>()->interactable());
    Read(*o->AddComponent<UiToggle>(), Json::parse(R"({"isOn": false})"));
    EXPECT_FALSE(o->GetComponent<UiToggle>()->isOn());
    auto* scaler = canvas->GetComponent<CanvasScaler>();
    Read(*scaler, Json::parse(R"({"referenceResolution": [720, 1280], "matchWidthOrHeight": 1})"));
    EXPECT_EQ(scaler->matchWidthOrHeight(), 1);
    auto* cam = Camera::main();
    Read(*cam, Json::parse(R"({"orthographicSize": 6, "aspect": 0.5625, "backgroundColor": [0, 0, 0.1, 1]})"));
    EXPECT_EQ(cam->orthographicSize(), 6);
}

}  // namespace
