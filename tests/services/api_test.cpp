#include "services/api.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/world.h"

namespace {

using game::API;

class ApiTest : public ::testing::Test {
protected:
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Frame(0.02f);
    }
    engine::LogCapture log;
    engine::World world;
};

TEST_F(ApiTest, TheInterstitialHandsControlBackOneFrameLaterEvenInAStoppedGame) {
    API& api = API::Ins();
    world.time().SetTimeScale(0);
    std::vector<int> done;
    api.ShowInterstitial([&] { done.push_back(1); });
    EXPECT_TRUE(done.empty());  // never inside the call
    Frames(1);
    EXPECT_EQ(done, std::vector<int>{1});
    Frames(3);
    EXPECT_EQ(done, std::vector<int>{1});

    // Asked twice before control came back: only the second continuation runs.
    api.ShowInterstitial([&] { done.push_back(2); });
    api.ShowInterstitial([&] { done.push_back(3); });
    Frames(3);
    EXPECT_EQ(done, (std::vector<int>{1, 3}));

    // A facade someone switched off still hands control back.
    api.gameObject().SetActive(false);
    api.ShowInterstitial([&] { done.push_back(4); });
    Frames(2);
    EXPECT_EQ(done, (std::vector<int>{1, 3, 4}));
    api.ShowInterstitial(nullptr);
    Frames(2);
}

TEST_F(ApiTest, RewardedVideoReportsEachShowOnce) {
    API& api = API::Ins();
    std::vector<bool> results;
    auto record = [&](bool r) { results.push_back(r); };

    // The stand-in has no video unless told otherwise: nothing is reported.
    EXPECT_FALSE(api.IsRewardVideoAvailable());
    api.ShowRewardedVideo(record);
    Frames(5);
    EXPECT_TRUE(results.empty());
    EXPECT_EQ(api.videosShown(), 0);

    api.SetRewardVideoReady(true);
    struct Case {
        API::VideoOutcome outcome;
        bool expected;
    };
    for (const Case c : {Case{API::VideoOutcome::Rewarded, true}, Case{API::VideoOutcome::Closed, false}}) {
        results.clear();
        api.SetRewardVideoOutcome(c.outcome);
        api.ShowRewardedVideo(record);
        EXPECT_FALSE(api.IsRewardVideoAvailable());  // being shown
        api.ShowRewardedVideo(record);               // a second tap meanwhile shows nothing more
        Frames(1);
        EXPECT_TRUE(results.empty());  // the advert's events arrive, the game hears a frame later
        Frames(4);
        EXPECT_EQ(results, std::vector<bool>{c.expected});
        EXPECT_TRUE(api.IsRewardVideoAvailable());
    }
    EXPECT_EQ(api.videosShown(), 2);

    // A close reported before the reward: the first result wins.
    results.clear();
    api.SetRewardVideoOutcome(API::VideoOutcome::Manual);
    api.ShowRewardedVideo(record);
    api.HandleRewardBasedVideoClosed();
    api.HandleRewardBasedVideoRewarded();
    Frames(3);
    EXPECT_EQ(results, std::vector<bool>{false});
}

TEST_F(ApiTest, ANewFacadeStartsWithTheCommandLinesVideoSwitch) {
    API::standInVideoReady = true;
    const bool ready = API::Ins().IsRewardVideoAvailable();
    API::standInVideoReady = false;
    EXPECT_TRUE(ready);
}

TEST_F(ApiTest, AnalyticsAndLinksGoToTheLog) {
    API& api = API::Ins();
    api.LogEvent("Level", "Pass", "4");
    api.LogEvent("full_open");
    api.OpenURL("file:///etc/passwd");
    EXPECT_TRUE(log.Contains("[Analytics] Level Pass=4"));
    EXPECT_TRUE(log.Contains("[Analytics] full_open"));
    EXPECT_TRUE(log.Contains("refused to open 'file:///etc/passwd'"));
    EXPECT_FALSE(log.Contains("[Links] open file"));
}

}  // namespace
