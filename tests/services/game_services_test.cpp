/*
 * Checks score boards, achievements and sign-in through the control component, then through the
 * local service directly. Work queued by a call is answered when the world runs a frame, so the
 * tests step a frame before they look at callbacks or log lines. The second test keeps the boards
 * in a preferences file and opens new service objects on it to see what lasts.
 */
#include "services/game_services_control.h"

#include <gtest/gtest.h>

#include "engine/ui_button.h"
#include "platform/local_game_services.h"
#include "services_fixture.h"

namespace {

using game::GameServicesControl;
using platform::LocalGameServices;
using services_test::TempFolder;

class GameServicesTest : public services_test::ServicesFixture {};

TEST_F(GameServicesTest, ScoresNeedASignInAndAreLoggedAsTheServiceAnswers) {
    auto* control = world.CreateObject("GameServicesControl")->AddComponent<GameServicesControl>();
    Frames(1);
    ASSERT_EQ(control->leaderboards.size(), 2u);
    LocalGameServices* local = control->localServices();

    control->SubmitScore(0, 10);  // not signed in: nothing posted, nothing said
    control->ShowLeaderBoard();   // only starts the sign-in
    EXPECT_FALSE(local && local->panelOpen());
    Frames(1);
    EXPECT_TRUE(log.Contains("Login success: True"));
    // Fetched again because the pointer taken before the sign-in may have been null.
    local = control->localServices();
    ASSERT_NE(local, nullptr);
    EXPECT_TRUE(local->Scores("leaderboard_endless_high_score").empty());

    log.Clear();
    control->Login();  // signed in: no second sign-in
    // Equal scores each keep a place and the board sorts downwards, so 40, 90, 40, 70 reads back
    // as 90, 70, 40, 40.
    for (int32_t s : {40, 90, 40, 70}) control->SubmitScore(0, s);
    Frames(1);
    EXPECT_FALSE(log.Contains("Login success"));
    EXPECT_EQ(local->Scores("leaderboard_endless_high_score"), (std::vector<int64_t>{90, 70, 40, 40}));
    EXPECT_EQ(log.Count(engine::LogType::Error), 0);
    EXPECT_TRUE(log.Contains("Submit score result: True message:score kept on this device"));

    control->ShowLeaderBoard();
    EXPECT_TRUE(local->panelOpen());
    ASSERT_TRUE(engine::UiButton::FindByName(world, "GameServicesClose")->Click());
    EXPECT_FALSE(local->panelOpen());
    control->SubmitAchie(0, 1);  // gives nothing
    EXPECT_TRUE(local->achievements().empty());
}

TEST_F(GameServicesTest, BoardsAndAchievementsLastInThePreferencesFileAndAchievementsCountOnce) {
    TempFolder folder;
    const std::string path = folder.File("prefs.sqlite");
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        engine::Preferences file(path);
        ASSERT_TRUE(file.persistent());
        file.SetInt("coin", 12);  // the preferences beside the tables are untouched
        LocalGameServices local(world, &file);
        local.SignIn(nullptr);
        Frames(1);
        int unlocked = 0;
        // Unlocking first_boss again still reports true, so three calls give three successes while
        // the list holds two names.
        for (const char* a : {"first_boss", "first_boss", "no_hit"}) local.UnlockAchievement(a, [&](bool ok) { unlocked += ok; });
        local.SubmitScore(run == 0 ? 100 : 300, "board", nullptr);
        Frames(1);
        EXPECT_EQ(unlocked, 3);
        EXPECT_EQ(local.achievements(), (std::vector<std::string>{"first_boss", "no_hit"}));
        EXPECT_EQ(local.Scores("board"), run == 0 ? std::vector<int64_t>{100} : (std::vector<int64_t>{300, 100}));
        file.Save();
    }
    // Only the best scores are kept.
    engine::Preferences file(path);
    LocalGameServices local(world, &file);
    local.SignIn(nullptr);
    Frames(1);
    for (int i = 0; i < 20; ++i) local.SubmitScore(i, "board", nullptr);
    // A second service object reads the board from the shared preferences, not from the memory of
    // the first. With 100 and 300 from the runs and 0 to 19 added here, the kept scores are 300,
    // 100 and 19 down to 12.
    LocalGameServices again(world, &file);
    const std::vector<int64_t> kept = again.Scores("board");
    ASSERT_EQ(kept.size(), LocalGameServices::kScoresPerBoard);
    EXPECT_EQ(kept.front(), 300);
    EXPECT_EQ(kept.back(), 12);
    EXPECT_EQ(file.GetInt("coin"), 12);
}

}  // namespace
