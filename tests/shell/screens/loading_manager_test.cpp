/*
 * Follows the loading screen from the switch to game play until play begins, checking its tips,
 * its bar and the state it leaves behind. Init picks a tip, resets the bar and sets time running;
 * a routine then fills the bar frame by frame, and the frame that completes it hides the screen,
 * starts the chosen map and sets the state to PLAY. Tests about tips call UseTips before
 * StartGamePlay, so the shell loads with the private assets folder already in place.
 */
#include "shell/screens/loading_manager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <set>

#include "engine/ui_rect.h"
#include "engine/ui_text.h"
#include "../shell_fixture.h"

namespace {

using game::LoadingManager;
using game::PlayState;

TEST(LoadingManagerTips, SplitsTrimmedNonEmptyLines) {
    EXPECT_EQ(LoadingManager::SplitTips("a\r\n\r\nb"), (std::vector<std::string>{"a", "b"}));
    // Spaces and tabs around a tip are dropped, and a lone carriage return ends a line just as a
    // newline does.
    EXPECT_EQ(LoadingManager::SplitTips("  one tip  \n\ttwo\rthree \n"),
              (std::vector<std::string>{"one tip", "two", "three"}));
    EXPECT_TRUE(LoadingManager::SplitTips("").empty());
    EXPECT_TRUE(LoadingManager::SplitTips(" \r\n \n").empty());
}

class LoadingManagerTest : public shelltest::ShellFixture {
protected:
    // A private assets folder whose "Tut" holds `text` (or no "Tut" at all).
    void UseTips(const std::optional<std::string>& text) {
        // The test's name is part of the path, which keeps tests of this fixture out of each
        // other's folders. Clearing it first also lets one test call UseTips twice.
        dir = std::filesystem::temp_directory_path() /
              ("zarnoth-tips-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "config");
        // The private folder replaces the whole assets root, so the game configuration has to be
        // copied along with the tips.
        std::filesystem::copy_file(std::filesystem::path(ZARNOTH_ASSETS_DIR) / "config/GameConfig.json",
                                   dir / "config/GameConfig.json");
        // Binary mode keeps the \r\n pairs exactly as given on every platform.
        if (text) std::ofstream(dir / "Tut.txt", std::ios::binary) << *text;
        tipsResources = std::make_unique<engine::Resources>(dir);
        // The world is given a plain pointer, so tipsResources must stay alive for as long as the
        // world may read from it.
        world.SetResources(tipsResources.get());
    }
    ~LoadingManagerTest() override {
        // Points the world back at the fixture's own resources before the members, tipsResources
        // among them, are destroyed. dir is empty in tests that never called UseTips.
        world.SetResources(&resources);
        if (!dir.empty()) std::filesystem::remove_all(dir);
    }
    LoadingManager& loading() const { return *Get<LoadingManager>("Canvas/GamePlay/Loading"); }
    std::string tips() const { return Get<engine::UiText>("Canvas/GamePlay/Loading/Tips")->text(); }
    engine::Vec2 bar() const { return Get<engine::UiRect>("Canvas/GamePlay/Loading/Progress")->sizeDelta(); }
    void StartGamePlay() {
        LoadShell();
        Frames(1, 0.1f);
        gm().ChangeState(game::ScreenId::GAMEPLAY);
    }

    std::filesystem::path dir;
    std::unique_ptr<engine::Resources> tipsResources;
};

TEST_F(LoadingManagerTest, BarFillsInElevenFramesAtATenthAndPlayStartsInTheLastOne) {
    StartGamePlay();
    EXPECT_EQ(game::GamePlayManager::state, PlayState::LOADING);
    EXPECT_TRUE(Active("Canvas/GamePlay/Loading"));
    std::vector<float> widths;
    std::vector<PlayState> states;
    for (int i = 0; i < 11; ++i) {
        world.Frame(0.1f);
        widths.push_back(bar().x);
        states.push_back(game::GamePlayManager::state);
    }
    // Each 0.1 s adds 50, and the last step stops at the full width of 520 instead of going on to
    // 550.
    EXPECT_EQ(widths, (std::vector<float>{50, 100, 150, 200, 250, 300, 350, 400, 450, 500, 520}));
    EXPECT_EQ(bar().y, 40.0f);
    // Ten frames of LOADING, then PLAY in the same frame that fills the bar, with no extra frame
    // between.
    std::vector<PlayState> expected(10, PlayState::LOADING);
    expected.push_back(PlayState::PLAY);
    EXPECT_EQ(states, expected);
    EXPECT_FALSE(Active("Canvas/GamePlay/Loading"));
    EXPECT_FALSE(loading().loading());
}

TEST_F(LoadingManagerTest, MarksTheShipAliveAndStartsTheChosenMap) {
    game::PlayerController::isDie = true;
    StartGamePlay();
    gm().level = 5;
    // Like isDie above, a value as an earlier run could leave it. The end of loading has to reset
    // both, or the new map would start with a dead ship and an old boss.
    game::LoadMap::idBoss = 3;
    Frames(11, 0.1f);
    EXPECT_FALSE(game::PlayerController::isDie);
    EXPECT_EQ(game::LoadMap::idMap, 5);
    EXPECT_EQ(game::LoadMap::idBoss, -1);
    EXPECT_EQ(prefs.GetInt("map"), 1);
}

TEST_F(LoadingManagerTest, ShowsOneTipInCapitals) {
    UseTips(std::string("a\r\n\r\nb"));
    StartGamePlay();
    EXPECT_TRUE(tips() == "Tips:A" || tips() == "Tips:B") << tips();
    // Both tips come up over a few runs.
    std::set<std::string> seen;
    // Init can be called repeatedly without running a frame. Forty picks make it very unlikely
    // that one of the two tips never appears, and the set would also show up any unexpected text.
    for (int i = 0; i < 40; ++i) {
        loading().Init();
        seen.insert(tips());
    }
    EXPECT_EQ(seen, (std::set<std::string>{"Tips:A", "Tips:B"}));
}

TEST_F(LoadingManagerTest, MissingOrEmptyTipsShowThePrefixAloneAndLoadingGoesOn) {
    // The first case has no file at all, the second a file holding nothing but white space.
    // Neither may stop loading from reaching PLAY.
    for (const std::optional<std::string>& text : {std::optional<std::string>{}, std::optional<std::string>{" \r\n "}}) {
        SCOPED_TRACE(text ? "empty" : "missing");
        UseTips(text);
        StartGamePlay();
        EXPECT_EQ(tips(), "Tips:");
        EXPECT_TRUE(log.Contains("\"Tut\""));
        Frames(11, 0.1f);
        EXPECT_EQ(game::GamePlayManager::state, PlayState::PLAY);
        gm().ChangeState(game::ScreenId::HOME);
    }
}

TEST_F(LoadingManagerTest, InitDuringLoadingStartsOverWithOneRoutine) {
    StartGamePlay();
    Frames(5, 0.1f);
    ASSERT_EQ(bar().x, 250.0f);
    loading().Init();
    // The value goes back to its starting 50 at once, and the next frame draws it. The bar
    // therefore repeats the full sequence from 50 instead of carrying on from 250.
    EXPECT_EQ(loading().value, 50.0f);
    std::vector<float> widths;
    for (int i = 0; i < 11; ++i) {
        world.Frame(0.1f);
        widths.push_back(bar().x);
    }
    // One bar filling, not two racing.
    EXPECT_EQ(widths, (std::vector<float>{50, 100, 150, 200, 250, 300, 350, 400, 450, 500, 520}));
    EXPECT_EQ(game::GamePlayManager::state, PlayState::PLAY);
}

TEST_F(LoadingManagerTest, InitRunsTimeAgain) {
    StartGamePlay();
    // Stands for a game left paused. Init itself has to set time running again, which is checked
    // without a frame in between.
    world.time().SetTimeScale(0);
    loading().Init();
    EXPECT_EQ(world.time().timeScale(), 1.0f);
}

}  // namespace
