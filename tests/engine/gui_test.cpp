/*
 * Tests the Gui's layout, its button clicks and the draw commands it emits. GuiTest hooks the
 * world's render and present callbacks, so each world.Frame opens a pass, lets Panel::OnGUI draw
 * into a DrawList and closes the pass; Press and Release push a pointer event and run one such
 * frame. Gui takes rects with y down while Input and DrawList have y up, so expected values are
 * flipped against the screen height of 1920.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/draw_list.h"
#include "engine/gui.h"
#include "engine/input.h"
#include "engine/world.h"

using namespace engine;

namespace {

// A debug panel: an area at the top-left with a label and a button.
struct Panel : Component {
    static constexpr const char* kTypeName = "GuiTestPanel";
    int clicks = 0;
    int passes = 0;
    void OnGUI() override {
        ++passes;
        GuiStyle style;
        style.background = {0, 0, 0, 0.5f};
        style.padding = 10;
        style.fontSize = 20;
        Gui::BeginArea({100, 200, 300, 400}, style);
        Gui::Label("Bullets: 12");
        // Runs in every pass, so clicks would count too high if Button returned true more than
        // once for the same release.
        if (Gui::Button("Reset")) ++clicks;
        Gui::EndArea();
    }
};

// The button's rect, y down: below the 25-pixel label and 4 pixels of
// spacing, inside the 10-pixel padding; 25 + 2 * 6 pixels tall.
constexpr Rect kButton{110, 239, 280, 37};

struct GuiTest : ::testing::Test {
    void SetUp() override {
        panel = world.CreateObject("panel")->AddComponent<Panel>();
        // What a backend does around the GUI pass.
        world.onRender = [this] {
            // Without this the list would grow from frame to frame, and tests that read commands
            // by index would see old ones.
            list.Clear();
            Gui::BeginPass(world, &list);
        };
        world.onPresent = [] { Gui::EndPass(); };
    }
    // The frames a test ran have already ended their passes, so EndPass has to accept a call with
    // no pass open.
    void TearDown() override { Gui::EndPass(); }
    // A point given y down, pushed as the input model wants it (y up).
    Vec2 Up(float x, float yDown) { return {x, float(world.input().screenHeight()) - yDown}; }
    void Press(float x, float y) {
        // A point 249 pixels from the top is pushed as 1920 - 249 = 1671.
        Vec2 p = Up(x, y);
        world.input().PushPointerDown(p.x, p.y);
        world.Frame(0.02f);
    }
    void Release(float x, float y) {
        Vec2 p = Up(x, y);
        world.input().PushPointerUp(p.x, p.y);
        world.Frame(0.02f);
    }
    // Runs the GUI pass again in the same frame, as a GUI drawing in layout
    // and repaint passes would.
    void ExtraPass() {
        // The null list means that this pass handles input but draws nothing, so the commands of
        // the last frame stay as they were.
        Gui::BeginPass(world, nullptr);
        panel->OnGUI();
        Gui::EndPass();
    }

    World world;
    DrawList list;
    Panel* panel = nullptr;
};

TEST_F(GuiTest, AButtonClicksOnceForAPressAndReleaseInsideIt) {
    Vec2 c = {kButton.x + 20, kButton.y + 10};
    Press(c.x, c.y);
    EXPECT_EQ(panel->clicks, 0) << "a press alone is no click";
    Release(c.x, c.y);
    EXPECT_EQ(panel->clicks, 1);
    ExtraPass();
    ExtraPass();
    EXPECT_EQ(panel->clicks, 1) << "more passes in the frame of the release report nothing new";
    world.Frame(0.02f);
    EXPECT_EQ(panel->clicks, 1);
    // Press, release, two extra passes and one idle frame.
    EXPECT_EQ(panel->passes, 5);

    // A second click counts again.
    Press(c.x, c.y);
    // An extra pass between press and release must not make the button forget the press.
    ExtraPass();
    // The last pixel still inside: the rect ends at (390, 276), so this is (389, 275).
    Release(kButton.xMax() - 1, kButton.yMax() - 1);
    ExtraPass();
    EXPECT_EQ(panel->clicks, 2);
}

TEST_F(GuiTest, PressAndReleaseMustBothBeInside) {
    Press(kButton.x + 5, kButton.y + 5);
    Release(kButton.x + 5, kButton.yMax() + 5);
    EXPECT_EQ(panel->clicks, 0) << "dragged off before release";
    // 229 from the top is over the label, so the press is inside the area but not on the button.
    Press(kButton.x + 5, kButton.y - 10);
    Release(kButton.x + 5, kButton.y + 5);
    EXPECT_EQ(panel->clicks, 0) << "pressed elsewhere, released on it";
    // A full click right after the two failed attempts shows that neither left anything behind.
    Press(kButton.x + 5, kButton.y + 5);
    Release(kButton.x + 5, kButton.y + 5);
    EXPECT_EQ(panel->clicks, 1);
}

TEST_F(GuiTest, DrawsInScreenPixelsWithYDownConverted) {
    world.Frame(0.02f);
    // The area's background: (100, 200) from the top of a 1920-tall screen.
    ASSERT_GE(list.commands().size(), 4u);
    const DrawCommand& bg = list.commands()[0];
    ASSERT_EQ(bg.kind, DrawCommand::Kind::Triangles);
    EXPECT_EQ(bg.layer, Gui::kLayer);
    // A rect is placed by its lower edge here: the area ends 200 + 400 = 600 pixels from the top,
    // which is 1320 from the bottom.
    EXPECT_EQ(bg.clip, (Rect{100, 1920 - 600, 300, 400}));
    const DrawVertex& v0 = list.vertices()[list.indices()[bg.firstIndex]];
    EXPECT_EQ(v0.x, 100);
    EXPECT_EQ(v0.y, 1920 - 600);
    EXPECT_EQ(v0.color, PackColor({0, 0, 0, 0.5f}));

    ASSERT_EQ(list.texts().size(), 2u);
    EXPECT_EQ(list.texts()[0].text, "Bullets: 12");
    // The padding moves the label to 210 from the top and narrows it to 300 - 2 * 10 = 280. One
    // line is 1.25 times the font size, hence 25.
    EXPECT_EQ(list.texts()[0].rect, (Rect{110, 1920 - 210 - 25, 280, 25}));
    EXPECT_EQ(list.texts()[0].fontSize, 20);
    EXPECT_EQ(list.texts()[1].text, "Reset");
    EXPECT_EQ(list.texts()[1].align, TextAlign::MiddleCenter);
    // The text sits 6 pixels inside the button on each side: 110 + 6 = 116, 280 - 12 = 268 and 37
    // - 12 = 25.
    EXPECT_EQ(list.texts()[1].rect, (Rect{116, 1920 - kButton.yMax() + 6, 268, 25}));
}

TEST_F(GuiTest, AHeldButtonLooksPressed) {
    auto buttonColour = [&] {
        // Finds the button by the height of its lower edge, 1920 - 276 = 1644, rather than by its
        // place in the list. The area's background starts at 1320 and so is passed over.
        for (const DrawCommand& c : list.commands())
            if (c.kind == DrawCommand::Kind::Triangles) {
                const DrawVertex& v = list.vertices()[list.indices()[c.firstIndex]];
                if (v.y == 1920 - kButton.yMax()) return v.color;
            }
        return 0u;
    };
    world.Frame(0.02f);
    EXPECT_EQ(buttonColour(), PackColor(Gui::kButtonColor));
    Press(kButton.x + 5, kButton.y + 5);
    EXPECT_EQ(buttonColour(), PackColor(Gui::kButtonPressedColor));
    world.Frame(0.02f);
    EXPECT_EQ(buttonColour(), PackColor(Gui::kButtonPressedColor)) << "while held";
    Release(kButton.x + 5, kButton.y + 5);
    EXPECT_EQ(buttonColour(), PackColor(Gui::kButtonColor));
}

TEST(GuiLayout, StacksControlsAndCountsLines) {
    World world;
    Gui::BeginPass(world, nullptr);
    GuiStyle style;
    style.padding = 5;
    style.fontSize = 10;
    Gui::BeginArea({0, 0, 110, 500}, style);
    // NextRect only looks ahead: the label that follows still starts at y = 5, as the next check
    // shows.
    EXPECT_EQ(Gui::NextRect(7), (Rect{5, 5, 100, 7}));
    Gui::Label("one\ntwo");
    EXPECT_EQ(Gui::NextRect(7).y, 5 + 2 * 12.5f + Gui::kSpacing);
    Gui::Space(10);
    EXPECT_EQ(Gui::NextRect(7).y, 5 + 2 * 12.5f + Gui::kSpacing + 10);
    Gui::EndArea();
    EXPECT_EQ(Gui::NextRect(7), (Rect{0, 0, 1080, 7})) << "outside any area: the screen";
    Gui::EndPass();

    // Empty text still takes one line, and so does a blank line between two others.
    EXPECT_EQ(Gui::LineCount("", 100, 10, false), 1);
    EXPECT_EQ(Gui::LineCount("a\n\nb", 100, 10, false), 3);
    // 0.55 em at 10 px: 18 characters to a 100-pixel line.
    EXPECT_EQ(Gui::LineCount(std::string(40, 'x'), 100, 10, true), 3);
    // The same text without wrapping stays on one line; with it, 40 characters split into 18, 18
    // and 4.
    EXPECT_EQ(Gui::LineCount(std::string(40, 'x'), 100, 10, false), 1);
}

TEST(GuiLayout, TextureFromColourFillsTheBackground) {
    World world;
    DrawList list;
    Gui::BeginPass(world, &list);
    GuiStyle style;
    style.backgroundTexture = Texture2D::FromColor({0.2f, 0.4f, 0.6f, 1});
    Gui::BeginArea({0, 0, 50, 50}, style);
    Gui::EndArea();
    Gui::EndPass();
    // The area's background is the only thing drawn, and its vertices carry the texture's colour.
    ASSERT_EQ(list.batchCount(), 1u);
    EXPECT_EQ(list.vertices()[0].color, PackColor({0.2f, 0.4f, 0.6f, 1}));
    Texture2D t = Texture2D::FromColor({1, 0, 0, 1});
    EXPECT_EQ(t.width, 1);
    EXPECT_EQ(t.height, 1);
}

}  // namespace
