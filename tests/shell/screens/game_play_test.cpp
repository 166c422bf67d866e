/*
 * Runs the game play screen inside the loaded shell and checks its safe and unsafe marks and its
 * wave banner. Both are asked for through the screen and then run on game time, but their clocks
 * start only once the loading screen has closed. Tests about that wait use Loading() and step
 * through the 11 frames of 0.1 s that loading takes, while the others begin with EnterPlay(). Play
 * state and wave count are static, so a test sets the values it depends on.
 */
#include "shell/screens/game_play.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/camera.h"
#include "engine/ui_image.h"
#include "engine/ui_rect.h"
#include "engine/ui_text.h"
#include "shell/screens/loading_manager.h"
#include "../shell_fixture.h"

namespace {

using game::GamePlay;

class GamePlayTest : public shelltest::ShellFixture {
protected:
    GamePlay& screen() const { return *Get<GamePlay>("Canvas/GamePlay"); }
    engine::GameObject* safe() const { return Object("Canvas/GamePlay/Safe"); }
    // Marks are found by child index, which follows the order of the points passed in. The child
    // must already exist.
    engine::UiImage* Mark(engine::GameObject* parent, int i) const {
        return parent->GetChild(i)->GetComponent<engine::UiImage>();
    }
    std::string Info() const { return Get<engine::UiText>("Canvas/GamePlay/Info")->text(); }
    std::string Wave() const { return Get<engine::UiText>("Canvas/GamePlay/Wave")->text(); }
    // In game play with the loading screen still up.
    void Loading() {
        LoadShell();
        Frames(1, 0.1f);
        gm().ChangeState(game::ScreenId::GAMEPLAY);
    }
};

TEST_F(GamePlayTest, CreatedHiddenAndAsksForLoading) {
    // Set to something other than LOADING first, so the value read after the load must come from
    // the shell starting up.
    game::GamePlayManager::state = game::PlayState::PLAY;
    LoadShell();
    EXPECT_FALSE(Object("Canvas/GamePlay")->activeSelf());
    EXPECT_EQ(game::GamePlayManager::state, game::PlayState::LOADING);
}

TEST_F(GamePlayTest, MarksAreCopiedWhenShortAndReusedAfter) {
    EnterPlay();
    const engine::Vec3 three[] = {{-2, 3, 0}, {0, 0, 0}, {2, -3, 0}};
    screen().ShowSafeMarks(three);
    ASSERT_EQ(safe()->childCount(), 3);
    engine::Camera* cam = engine::Camera::main(world);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(Mark(safe(), i)->enabled());
        // Being copied under the canvas must not change a mark's size.
        EXPECT_EQ(safe()->GetChild(i)->transform().localScale(), (engine::Vec3{1, 1, 1}));
        // The points are in world space while the marks live on the canvas, so the two are
        // compared in screen space through the main camera.
        engine::Vec3 want = cam->WorldToScreenPoint(three[i]);
        engine::Vec2 at = safe()->GetChild(i)->GetComponent<engine::UiRect>()->screenRect().center();
        EXPECT_NEAR(at.x, want.x, 0.01f) << i;
        EXPECT_NEAR(at.y, want.y, 0.01f) << i;
    }
    Frames(200, 0.1f);  // every blink has ended
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(Mark(safe(), i)->enabled());

    const engine::Vec3 one[] = {{1, 1, 0}};
    screen().ShowSafeMarks(one);
    // One point needs one mark: the first is used again, the other two stay hidden, and none is
    // added or destroyed.
    EXPECT_EQ(safe()->childCount(), 3);
    EXPECT_TRUE(Mark(safe(), 0)->enabled());
    EXPECT_FALSE(Mark(safe(), 1)->enabled());
    EXPECT_FALSE(Mark(safe(), 2)->enabled());

    // The unsafe side has no marks yet and copies its own template.
    screen().ShowUnsafeMarks(one);
    EXPECT_EQ(Object("Canvas/GamePlay/UnSafe")->childCount(), 1);
}

TEST_F(GamePlayTest, MarksWaitForLoadingThenBlinkFiveTimesAndEndHidden) {
    Loading();
    const engine::Vec3 one[] = {{0, 0, 0}};
    screen().ShowSafeMarks(one);
    engine::UiImage* mark = Mark(safe(), 0);
    // Ten frames bring loading to the edge of its end. The mark stays lit throughout, so no blink
    // is used up behind the loading screen.
    for (int i = 0; i < 10; ++i) {
        world.Frame(0.1f);
        EXPECT_TRUE(mark->enabled());
    }
    world.Frame(0.1f);  // loading ends in this frame
    ASSERT_FALSE(Active("Canvas/GamePlay/Loading"));
    // Steps of 0.3 s from here: on, then off/on alternating, ending off.
    std::vector<bool> seen;
    // Each sample is taken before its 0.3 s step. The mark is on at samples 0, 2, 4, 6 and 8,
    // which makes five blinks, and stays off from sample 9.
    for (int i = 0; i < 11; ++i) {
        seen.push_back(mark->enabled());
        world.Frame(0.3f);
    }
    EXPECT_EQ(seen, (std::vector<bool>{true, false, true, false, true, false, true, false, true, false, false}));
}

TEST_F(GamePlayTest, WaveBannerIsInCapitalsAndClearsThreeSecondsAfterLoading) {
    Loading();
    // No stage behind the loading screen: its first wave would write a banner of its own.
    Get<game::LoadingManager>("Canvas/GamePlay/Loading")->loadMap = {};
    // The total comes from the map and the wave number from the call, hence 2/5 below.
    game::LoadMap::countWave = 5;
    screen().ShowWaveInfo("Bats from the north", 2);
    EXPECT_EQ(Info(), "WAVE 2/5");
    EXPECT_EQ(Wave(), "BATS FROM THE NORTH");
    EXPECT_TRUE(Get<engine::UiText>("Canvas/GamePlay/Info")->enabled());
    Frames(11, 0.1f);  // loading ends
    // 2.9 s after loading, just short of the 3 s. The paused frames add nothing, and the last two
    // bring it to 3.1 s, which clears both lines.
    Frames(29, 0.1f);
    EXPECT_EQ(Wave(), "BATS FROM THE NORTH");
    // Paused, the banner stays.
    world.time().SetTimeScale(0);
    Frames(50, 0.1f);
    EXPECT_EQ(Wave(), "BATS FROM THE NORTH");
    world.time().SetTimeScale(1);
    Frames(2, 0.1f);
    EXPECT_EQ(Info(), "");
    EXPECT_EQ(Wave(), "");
}

TEST_F(GamePlayTest, EndlessWritesButHidesTheCounterLine) {
    EnterPlay();
    gm().isEndless = true;
    game::LoadMap::countWave = 4;
    screen().ShowWaveInfo("boss", 4);
    EXPECT_EQ(Info(), "WAVE 4/4");
    // The text is still written in endless mode. The line is hidden by disabling its component, so
    // a check of the text alone would not notice.
    EXPECT_FALSE(Get<engine::UiText>("Canvas/GamePlay/Info")->enabled());
    EXPECT_EQ(Wave(), "BOSS");
}

}  // namespace
