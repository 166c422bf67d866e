/*
 * Takes the result panel through a full shell scene: opening it pays out and stores progress, and
 * its buttons lead on to adverts, a new run or the level screen. SetUp builds the panel by hand
 * and hooks it into the play manager, then tests open it either through Open or by reporting a won
 * map. Coins, preferences and the static play state carry over from one opening to the next within
 * a test, so loops either add up their expectations or put the values back. Button effects run on
 * real time and need frames to finish, whereas the payment is done as soon as Show returns.
 */
#include "ui/panel_complete.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui_button.h"
#include "engine/ui_text.h"
#include "platform/stand_in_ads.h"
#include "services/api.h"
#include "shell/event_shortcuts.h"
#include "shell/screens/select_level_manager.h"
#include "ui/component_extensions.h"
#include "ui/panel_game_over.h"
#include "ui/panel_more_live.h"
#include "ui/popup_video.h"
#include "ui/rate_us.h"
#include "../shell/shell_fixture.h"

namespace {

using game::API;
using game::ComponentExtensions;
using game::GamePlayManager;
using game::PanelComplete;
using game::PlayState;

constexpr int kStartCoins = 250;  // the shell scene's coins
// SetUp adds this many level buttons, and the Next test uses the number as the last level, from
// which there is no going on.
constexpr int kLevels = 12;

// The play screen with a result panel built as a scene would build it, the
// run in PLAY, no stage running.
class PanelCompleteTest : public shelltest::ShellFixture {
protected:
    void SetUp() override {
        LoadShell();
        Frames(1);
        Object("GamePlayManager")->SetActive(true);
        // The state is static, not part of the scene objects, so it is set explicitly.
        GamePlayManager::state = PlayState::PLAY;
        world.time().SetTimeScale(1);

        engine::GameObject* canvas = Object("Canvas");
        root = world.CreateObject("Result", canvas);
        // Kept closed until the handles below are wired, because the first Show already runs the
        // opening and its payment.
        root->SetActive(false);
        engine::GameObject* content = world.CreateObject("Content", root);
        auto text = [&](const char* name) { return world.CreateObject(name, content)->AddComponent<engine::UiText>(); };
        auto button = [&](const char* name) { return world.CreateObject(name, content)->AddComponent<engine::UiButton>(); };
        panel = root->AddComponent<PanelComplete>();
        score = text("Score");
        high = text("High");
        coins = text("Coins");
        home = button("Home");
        restart = button("Restart");
        next = button("Next");
        x2 = button("X2");
        // The panel gets no handle to this mark; tests read its active flag to see whether the
        // video offer is on.
        x2Mark = world.CreateObject("VideoMark", &x2->gameObject());
        panel->txtScore = score->HandleAs<engine::UiText>();
        panel->txtHighScore = high->HandleAs<engine::UiText>();
        panel->txtCoin = coins->HandleAs<engine::UiText>();
        panel->btnHome = home->HandleAs<engine::UiButton>();
        panel->btnRestart = restart->HandleAs<engine::UiButton>();
        panel->btnNext = next->HandleAs<engine::UiButton>();
        panel->btnX2Coin = x2->HandleAs<engine::UiButton>();
        // From here on a won map opens this panel.
        gpm().panelComplete = panel->HandleAs<PanelComplete>();

        engine::GameObject* rateRoot = world.CreateObject("Rate", canvas);
        // Starts closed, so an active popup later means that opening the result panel brought it
        // up.
        rateRoot->SetActive(false);
        world.CreateObject("Box", rateRoot);
        rate = rateRoot->AddComponent<game::RateUs>();
        gpm().uiRate = rateRoot->handle();

        game::SelectLevelManager* levels = gm().selectLevelManager.Get();
        for (int i = 0; i < kLevels; ++i)
            levels->btnLevels.push_back(
                world.CreateObject("Level" + std::to_string(i + 1), &levels->gameObject())->AddComponent<engine::UiButton>()->HandleAs<engine::UiButton>());

        api = &API::Ins();
        // Each opening of the panel raises this event once and a restart raises it once more, so
        // tests compare the count with an earlier reading rather than with zero.
        game::EventShortcuts::RegisterListener(*panel, game::EventId::Disable, [this](const game::EventPayload&) { ++disables; });
    }

    // Opens the panel as the play-state owner does after a won map.
    void Open(int32_t runScore) {
        // The score must be in place before Show, which reads it at once to work out the reward.
        gpm().score = runScore;
        ComponentExtensions::Show(panel, 0);
    }
    // Also false when a parent is switched off, not just the panel itself.
    bool open() const { return root->activeInHierarchy(); }
    // The button must accept the click, even the second of a double tap, so ignoring that one is
    // up to the panel. A failed ASSERT here leaves only this helper; the calling test runs on.
    void Tap(engine::UiButton* b) { ASSERT_TRUE(b->Click()); }
    // The facade's own advert stand-in, with a rewarded video loaded.
    platform::StandInAds& VideoReady() {
        Frames(1);  // the facade starts and asks for its first video
        platform::StandInAds* ads = api->standInAds();
        // Loading has to be set to succeed before the new request is made; the frame after it lets
        // the answer arrive.
        ads->SetLoadsSucceed(platform::AdKind::Video, true);
        api->RequestRewardBasedVideo();
        Frames(1);
        return *ads;
    }

    // Raw pointers into the scene that SetUp loaded. Loading the shell again inside a test would
    // leave them dangling.
    engine::GameObject* root = nullptr;
    PanelComplete* panel = nullptr;
    engine::UiText* score = nullptr;
    engine::UiText* high = nullptr;
    engine::UiText* coins = nullptr;
    engine::UiButton* home = nullptr;
    engine::UiButton* restart = nullptr;
    engine::UiButton* next = nullptr;
    engine::UiButton* x2 = nullptr;
    engine::GameObject* x2Mark = nullptr;
    game::RateUs* rate = nullptr;
    API* api = nullptr;
    int disables = 0;
};

TEST_F(PanelCompleteTest, OpeningPaysHalfTheScoreKeepsTheBestAndUnlocksTheNextLevel) {
    const bool development = engine::Log::IsDevelopmentBuild();
    engine::Log::SetDevelopmentBuild(true);
    // The development flag is global to the log, so the destructor restores it however the test is
    // left.
    struct Restore {
        bool was;
        ~Restore() { engine::Log::SetDevelopmentBuild(was); }
    } restore{development};
    // The stored values are written before the panel opens, the expected ones read after it. The
    // unlock is the larger of the stored level and 3 + 1: a stored 3 becomes 4, a stored 9 stays
    // 9.
    struct Case {
        int32_t score;
        int32_t storedHigh;
        int32_t storedMax;
        int32_t expectedHigh;
        int32_t expectedMax;
    };
    // Level 3 is being played.
    const Case cases[] = {
        {7, 0, 0, 7, 4},    // odd score rounds down: 3 coins
        {0, 0, 3, 0, 4},    // nothing won, still unlocked
        {40, 40, 4, 40, 4},  // equal best rewritten with the same value
        {9, 50, 9, 50, 9},  // a lower score and a further unlock change nothing
    };
    // Coins are not reset between cases, so the total runs 253, 253, 273, 277.
    int32_t expectedCoins = kStartCoins;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score);
        prefs.SetInt("high", c.storedHigh);
        prefs.SetInt("max", c.storedMax);
        const int disablesBefore = disables;
        Open(c.score);
        expectedCoins += c.score / 2;
        EXPECT_EQ(world.time().timeScale(), 0.0f);
        EXPECT_EQ(panel->rewardCoin, c.score / 2);
        EXPECT_EQ(gm().coin, expectedCoins);
        EXPECT_EQ(prefs.GetInt("coin"), expectedCoins);
        // The label shows this run's reward, not the player's total.
        EXPECT_EQ(coins->text(), std::to_string(c.score / 2));
        EXPECT_EQ(score->text(), std::to_string(c.score));
        EXPECT_EQ(prefs.GetInt("high"), c.expectedHigh);
        // The label is filled after the best score is updated: the first case shows 7, not the
        // stored 0.
        EXPECT_EQ(high->text(), std::to_string(c.expectedHigh));
        EXPECT_EQ(prefs.GetInt("max"), c.expectedMax);
        EXPECT_EQ(disables, disablesBefore + 1);
        EXPECT_TRUE(log.Contains("[Analytics] Level Pass=3"));  // development builds echo analytics

        // Shown again while up: no second payment.
        ComponentExtensions::Show(panel, 0);
        Frames(3);
        EXPECT_EQ(gm().coin, expectedCoins);
        ComponentExtensions::Hide(panel);
        // Otherwise the analytics line of this case would satisfy the check in the next one.
        log.Clear();
    }
}

TEST_F(PanelCompleteTest, AWonMapReportedTwiceOpensThePanelAndPaysOnce) {
    // An odd score again: 31 pays 15.
    gpm().score = 31;
    gpm().ChangeState(PlayState::NEXTLEVEL);
    Frames(10);
    // The second report falls 0.2 s into the wait. The 130 frames that follow would be enough even
    // if it had started the wait over.
    gpm().ChangeState(PlayState::NEXTLEVEL);
    Frames(100 + 25 + 5);  // the 2 s wait, the 0.5 s flight to the centre
    ASSERT_TRUE(open());
    EXPECT_EQ(GamePlayManager::state, PlayState::NEXTLEVEL);
    EXPECT_EQ(gm().coin, kStartCoins + 15);
    gpm().ChangeState(PlayState::NEXTLEVEL);  // the panel already up
    // Four seconds, longer than the whole 2.5 s sequence, so a second opening would have shown its
    // payment by now.
    Frames(200);
    EXPECT_EQ(gm().coin, kStartCoins + 15);
    EXPECT_EQ(coins->text(), "15");
}

TEST_F(PanelCompleteTest, ADoubleTapActsOnce) {
    enum class Which { Home, Restart };
    struct Case {
        // The longest gap, five frames, is about 0.1 s, shorter than the 0.2 s press effect that
        // runs before the panel closes.
        Which which;
        int framesBetween;  // both taps land while the panel is still up
    };
    for (const Case c : {Case{Which::Home, 0}, Case{Which::Home, 5}, Case{Which::Restart, 0}, Case{Which::Restart, 1},
                         Case{Which::Restart, 5}}) {
        SCOPED_TRACE(testing::Message() << (c.which == Which::Home ? "home" : "restart") << ", " << c.framesBetween);
        // A Home case ends on the level screen, so each case first goes back to a running play
        // screen.
        Object("Canvas/SelectLevel")->SetActive(false);
        Object("GamePlayManager")->SetActive(true);
        GamePlayManager::state = PlayState::PLAY;
        auto* more = gpm().panelGameOver.Get()->moreLive.Get();
        // Set away from 3, so that the refill by a restart is visible.
        more->countMoreLive = 1;
        Open(10);
        // Both counts are read after Open, since opening raises a Disable event of its own.
        const int requests = api->interstitialRequests();
        const int disablesOpen = disables;
        engine::UiButton* b = c.which == Which::Home ? home : restart;
        Tap(b);
        Frames(c.framesBetween);
        Tap(b);
        Frames(30);
        EXPECT_FALSE(open());
        EXPECT_EQ(world.time().timeScale(), 1.0f);
        EXPECT_EQ(api->interstitialRequests(), requests + 1);
        // A score of 10 pays 5 on opening, and neither tap adds to it.
        EXPECT_EQ(gm().coin, kStartCoins + 5);
        if (c.which == Which::Home) {
            EXPECT_EQ(game::GameManager::currentScreen(), game::ScreenId::SELECTLEVEL);
            EXPECT_TRUE(Active("Canvas/SelectLevel"));
        } else {
            EXPECT_EQ(disables, disablesOpen + 1);  // one stage reset
            EXPECT_EQ(gpm().score, 0);
            EXPECT_EQ(more->countMoreLive, 3);
        }
        // Takes the 5 coins back, so the same sum holds for the next case.
        gm().coin = kStartCoins;
    }
}

TEST_F(PanelCompleteTest, NextGoesOnUnlessTheLastLevelWasCleared) {
    gm().level = 4;
    Open(2);
    Tap(next);
    // A second tap that counted would take the level to 6 instead of 5.
    Tap(next);
    Frames(1);
    EXPECT_TRUE(open());  // the interstitial first, then the press effect
    Frames(20);
    EXPECT_FALSE(open());
    EXPECT_EQ(gm().level, 5);
    EXPECT_EQ(game::GameManager::currentScreen(), game::ScreenId::SELECTLEVEL);

    // On the last level Next still asks for its interstitial, but then the panel stays up with the
    // button disabled and the game stays stopped.
    gm().level = kLevels;
    const int requests = api->interstitialRequests();
    Open(2);
    Tap(next);
    Frames(20);
    EXPECT_EQ(api->interstitialRequests(), requests + 1);
    EXPECT_TRUE(open());
    EXPECT_FALSE(next->interactable());
    EXPECT_EQ(gm().level, kLevels);
    EXPECT_EQ(world.time().timeScale(), 0.0f);
}

TEST_F(PanelCompleteTest, TheVideoOfferDoublesTheRewardOncePerOpening) {
    // No video ready: the offer is off.
    Open(7);
    EXPECT_FALSE(x2->interactable());
    EXPECT_FALSE(x2Mark->activeSelf());
    ComponentExtensions::Hide(panel);

    platform::StandInAds& ads = VideoReady();
    for (const bool rewarded : {false, true}) {
        SCOPED_TRACE(rewarded);
        // Watched to the end, the video rewards at once; closed early, never.
        ads.SetCountdownSeconds(rewarded ? 0 : 60);
        Open(7);
        // Read after opening, so it already includes the 3 coins for a score of 7. The video adds
        // the same 3 again and the label goes to 6, once, despite two taps.
        const int paid = gm().coin;
        EXPECT_TRUE(x2->interactable());
        EXPECT_TRUE(x2Mark->activeSelf());
        Tap(x2);
        Tap(x2);
        Frames(2);
        ads.CloseAdvert();
        Frames(5);
        EXPECT_EQ(gm().coin, paid + (rewarded ? 3 : 0));
        EXPECT_EQ(coins->text(), rewarded ? "6" : "3");
        // An unrewarded video leaves the offer open for another try; a rewarded one uses it up for
        // this opening.
        EXPECT_EQ(x2->interactable(), !rewarded);
        EXPECT_EQ(x2Mark->activeSelf(), !rewarded);
        ComponentExtensions::Hide(panel);
    }
    // The next opening offers it again.
    Open(7);
    EXPECT_TRUE(x2->interactable());
}

TEST_F(PanelCompleteTest, AVideoRewardArrivingAfterTheOfferClosedPaysOnlyForTheFreeCoinsPopup) {
    VideoReady();
    Open(8);
    const int paid = gm().coin;
    Tap(x2);
    Frames(2);
    ComponentExtensions::Hide(panel);  // left before the video paid
    // Reports the reward straight to the facade, so it arrives when the panel is already hidden.
    // Hiding has given up the claim, and the coins stay as they were.
    api->HandleRewardBasedVideoRewarded();
    Frames(3);
    EXPECT_EQ(gm().coin, paid);

    engine::GameObject* offer = world.CreateObject("FreeCoins", Object("Canvas"));
    // Inactive until its button handle is set, so the popup comes up fully wired.
    offer->SetActive(false);
    engine::UiButton* yes = world.CreateObject("Yes", offer)->AddComponent<engine::UiButton>();
    auto* popup = offer->AddComponent<game::PopupVideo>();
    popup->btnYes = yes->HandleAs<engine::UiButton>();
    offer->SetActive(true);
    Frames(1);
    Tap(yes);
    EXPECT_FALSE(offer->activeSelf());  // closed at once, before any video
    // Unlike the result panel, this popup closes on the tap itself, so its claim to the reward has
    // to survive being hidden.
    api->HandleRewardBasedVideoRewarded();
    Frames(3);
    EXPECT_EQ(gm().coin, paid + game::PopupVideo::kRewardCoins);
}

TEST_F(PanelCompleteTest, TheRatingPopupOpensAtEachMilestoneOnce) {
    struct Case {
        int32_t level;
        bool opens;
        const char* key;  // the milestone it marks
    };
    // Declining with Later lets the next milestone ask again; each asks once.
    const Case cases[] = {{4, false, nullptr}, {5, true, "ShowRate1"}, {5, false, nullptr}, {6, false, nullptr},
                          {7, true, "ShowRate2"}, {7, false, nullptr}, {12, true, "ShowRate3"}, {12, false, nullptr}};
    // The cases share the preferences and depend on their order: the second visit to level 5 stays
    // quiet because the first one stored ShowRate1.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        gm().level = c.level;
        Open(1);
        EXPECT_EQ(rate->gameObject().activeSelf(), c.opens);
        if (c.key) {
            EXPECT_EQ(prefs.GetInt(c.key), 1);
        }
        // Called in every case, even when the popup never opened; it leaves the popup closed for
        // the next check.
        rate->ClickLater();
        ComponentExtensions::Hide(panel);
    }

    // Once rated, a fresh milestone stays quiet.
    prefs.DeleteKey("ShowRate1");
    rate->gameObject().SetActive(true);
    rate->ClickRate();
    EXPECT_EQ(prefs.GetInt("RateUs"), 1);
    EXPECT_TRUE(log.Contains("[Links] open " + game::RateUs::StorePage()));
    gm().level = 5;
    Open(1);
    EXPECT_FALSE(rate->gameObject().activeSelf());
    // The milestone is marked as used even though nothing was shown.
    EXPECT_EQ(prefs.GetInt("ShowRate1"), 1);
}

TEST_F(PanelCompleteTest, TheShippedPanelTemplateIsWired) {
    engine::GameObject* shipped = world.Instantiate(*library.Load("PanelComplete"), Object("Canvas"));
    auto* p = shipped->GetComponent<PanelComplete>();
    ASSERT_NE(p, nullptr);
    gpm().panelComplete = p->HandleAs<PanelComplete>();
    // Set directly, because Open would show the panel built in SetUp instead of this one.
    gpm().score = 12;
    ComponentExtensions::Show(p, 0);
    EXPECT_EQ(p->txtScore.Get()->text(), "12");
    EXPECT_EQ(p->txtCoin.Get()->text(), "6");
    EXPECT_EQ(p->OpenTarget()->name(), "Content");
    // No video has been loaded in this test, so the offer is off; the lookup also proves that the
    // template has a mark of that name.
    EXPECT_FALSE(p->btnX2Coin.Get()->gameObject().Find("VideoMark")->activeSelf());
    ASSERT_TRUE(p->btnHome.Get()->Click());
    Frames(20);
    EXPECT_FALSE(shipped->activeSelf());
    EXPECT_EQ(game::GameManager::currentScreen(), game::ScreenId::SELECTLEVEL);
}

}  // namespace
