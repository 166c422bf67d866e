// The on-screen log: what it keeps, where its box goes and how it colours
// each kind of message.
#include "shell/h_debug.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/draw_list.h"
#include "engine/gui.h"
#include "engine/log.h"
#include "engine/world.h"

using namespace engine;
using game::HDebug;

namespace {

// Draws through a real GUI pass: the render hook empties the list and opens the pass on it, and
// the present hook closes the pass. After a call to Frame the list therefore holds the drawing of
// that frame alone.
struct HDebugTest : ::testing::Test {
    void SetUp() override {
        world.onRender = [this] {
            list.Clear();
            Gui::BeginPass(world, &list);
        };
        world.onPresent = [] { Gui::EndPass(); };
        overlay = world.CreateObject("HDebug")->AddComponent<HDebug>();
    }
    void TearDown() override {
        // Ends a pass that may still be open, as it was given a pointer to the fixture's own list.
        Gui::EndPass();
        Log::SetDevelopmentBuild(wasDevelopment);
    }
    std::vector<std::string> Texts() const {
        std::vector<std::string> t;
        for (const DrawText& d : list.texts()) t.push_back(d.text);
        return t;
    }

    LogCapture quiet;
    // Read before a test can change it and put back in TearDown, because the flag is shared by all
    // tests in the process.
    bool wasDevelopment = Log::IsDevelopmentBuild();
    World world;
    DrawList list;
    HDebug* overlay = nullptr;
};

TEST_F(HDebugTest, NothingLoggedDrawsNothingNotEvenTheBox) {
    world.Frame(0.02f);
    EXPECT_TRUE(list.commands().empty());
    EXPECT_TRUE(HDebug::entries().empty());
}

TEST_F(HDebugTest, KeepsTheLastSevenNewestFirstAndDropsTheOldest) {
    for (char i = '0'; i <= '9'; ++i) Log::Write(LogType::Log, std::string{'m', i}, std::string{'a', 't', ' ', i});
    EXPECT_EQ(HDebug::entries().size(), 10u) << "a burst stays whole until the next frame's trim";
    world.Frame(0.02f);
    ASSERT_EQ(HDebug::entries().size(), 7u);
    // Ten entries cut to seven lose m0 to m2. The queue keeps the oldest in front, while the
    // screen shows the newest first.
    EXPECT_EQ(HDebug::entries().front().message, "m3");
    std::vector<std::string> drawn = Texts();
    ASSERT_EQ(drawn.size(), 14u) << "a message and its detail per entry";
    EXPECT_EQ(drawn[0], "m9");
    EXPECT_EQ(drawn[1], "at 9") << "the detail right under its message";
    EXPECT_EQ(drawn[12], "m3");

    // A lower limit takes effect at the next frame's trim, leaving m8 and m9.
    overlay->screenMaxLog = 2;
    world.Frame(0.02f);
    ASSERT_EQ(HDebug::entries().size(), 2u);
    EXPECT_EQ(HDebug::entries().front().message, "m8");
}

TEST_F(HDebugTest, TheBoxFollowsTheScreenAndTheMargins) {
    Log::Info("hello");
    world.Frame(0.02f);
    // 1080 x 1920: 1080 - 20 wide, 0.3 x 1920 - 20 high, 10 from the top-left.
    EXPECT_EQ(overlay->BoxRect(), (Rect{10, 10, 1060, 556}));
    ASSERT_FALSE(list.commands().empty());
    const DrawCommand& box = list.commands()[0];
    // The clip rectangle counts y from the bottom of the screen, so the box 10 below the top
    // starts at 1920 - 10 - 556 = 1354.
    EXPECT_EQ(box.clip, (Rect{10, 1920 - 10 - 556, 1060, 556}));
    const DrawVertex& v = list.vertices()[list.indices()[box.firstIndex]];
    EXPECT_EQ(v.color, PackColor({0, 0, 0, 0.5f})) << "black at the background alpha";
    EXPECT_FLOAT_EQ(overlay->backgroundColor.a, 0.5f) << "the setting keeps the alpha it was given";
    EXPECT_EQ(overlay->boxStyle().padding, 5);
    EXPECT_EQ(overlay->boxStyle().fontSize, 14);
}

TEST_F(HDebugTest, EachKindHasItsColourWhateverTheTextColour) {
    // Green is none of the colours expected below, so it would show if the text setting leaked
    // into a message.
    overlay->textColor = {0, 1, 0, 1};
    const struct {
        LogType type;
        Color colour;
    } cases[] = {
        {LogType::Log, {1, 1, 1, 1}},       {LogType::Warning, {1, 0.92f, 0.016f, 1}},
        {LogType::Error, {1, 0, 0, 1}},     {LogType::Assert, {1, 0, 0, 1}},
        {LogType::Exception, {1, 0, 0, 1}},
    };
    for (const auto& c : cases) {
        Log::Write(c.type, "x");
        world.Frame(0.02f);
        ASSERT_FALSE(list.texts().empty());
        // The newest message is drawn first, so entries left from earlier cases do not get in the
        // way.
        EXPECT_EQ(list.texts()[0].color, PackColor(c.colour)) << int(c.type);
    }
}

TEST_F(HDebugTest, OnlyAnEnabledOverlayListensAndANewOneStartsAfresh) {
    Log::Info("one");
    overlay->SetEnabled(false);
    Log::Info("unheard");
    world.Frame(0.02f);
    // The entry heard before the switch-off stays in the queue, and the one written afterwards is
    // missed for good.
    ASSERT_EQ(HDebug::entries().size(), 1u);
    EXPECT_TRUE(list.commands().empty()) << "a disabled overlay draws nothing";
    overlay->SetEnabled(true);
    // The queue is static, so adding a second overlay empties it for the first one as well.
    world.CreateObject("Second")->AddComponent<HDebug>();
    EXPECT_TRUE(HDebug::entries().empty()) << "the shared queue starts afresh";
}

TEST_F(HDebugTest, TheDevelopmentCallsWriteOnlyInADevelopmentBuild) {
    Log::SetDevelopmentBuild(false);
    HDebug::Log("quiet");
    HDebug::LogWarning("quiet");
    HDebug::LogError("quiet");
    EXPECT_TRUE(quiet.messages().empty());
    Log::SetDevelopmentBuild(true);
    HDebug::Log("info");
    HDebug::LogWarning("warn");
    HDebug::LogError("error");
    // Exactly three in total also shows that the calls made with the flag off left nothing behind.
    ASSERT_EQ(quiet.messages().size(), 3u);
    EXPECT_EQ(quiet.Count(LogType::Log), 1);
    EXPECT_EQ(quiet.Count(LogType::Warning), 1);
    EXPECT_EQ(quiet.Count(LogType::Error), 1);
    // The calls go through the common log, which is how they reach the overlay's queue too.
    EXPECT_EQ(HDebug::entries().size(), 3u);
}

}  // namespace
