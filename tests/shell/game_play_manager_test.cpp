/*
 * Plays single runs of the game: the tests enter play, feed gains, pick-up events and state
 * changes to the play manager, and read its counters, the static play state, the screen texts and
 * the time scale. Some state changes take effect only after a wait, which is counted out in frames
 * of fixed length, so the expected moment is the number of frames times the step. The loops that
 * enter play once per case return to the home screen at the end of each pass, because static state
 * and open panels would otherwise carry over.
 */
#include "shell/game_play_manager.h"

#include <gtest/gtest.h>

#include "engine/ui_button.h"
#include "engine/ui_text.h"
#include "platform/stand_in_ads.h"
#include "services/api.h"
#include "shell/event_shortcuts.h"
#include "shell_fixture.h"
#include "ui/component_extensions.h"
#include "ui/panel_game_over.h"
#include "ui/panel_pause.h"

namespace {

using game::BulletKind;
using game::EventId;
using game::GamePlayManager;
using game::PlayState;
using shelltest::ShellFixture;

class GamePlayManagerTest : public ShellFixture {
protected:
    std::string Text(std::string_view path) const { return Get<engine::UiText>(path)->text(); }
    std::vector<bool> Pips() const {
        return {Active("Canvas/GamePlay/Pips/Pip1"), Active("Canvas/GamePlay/Pips/Pip2"),
                Active("Canvas/GamePlay/Pips/Pip3")};
    }
    float timeScale() { return world.time().timeScale(); }
    // The kind travels as the event's payload, so the weapon tests go through the listener and not
    // through a direct call on the manager.
    void PostBullet(BulletKind kind) { game::EventDispatcher::Instance().PostEvent(EventId::Bullet, kind); }
};

TEST_F(GamePlayManagerTest, RunStartsFromTheTuningDataAtWeaponLevelOne) {
    EnterPlay();
    // The expected numbers are read from the config in use, so retuning the game does not break
    // the test.
    const game::DataGame& data = gm().config.dataGame;
    EXPECT_EQ(gpm().health, data.Health);
    EXPECT_EQ(gpm().mana, data.Mana);
    EXPECT_EQ(gpm().rocket, data.Rocket);
    EXPECT_EQ(Text("Canvas/GamePlay/Health"), std::to_string(data.Health));
    EXPECT_EQ(Text("Canvas/GamePlay/Rocket"), std::to_string(data.Rocket));
    EXPECT_EQ(Text("Canvas/GamePlay/Score"), "Score: 0");
    EXPECT_EQ(Text("Canvas/GamePlay/Map"), "Map: 3");
    EXPECT_TRUE(Get<engine::UiText>("Canvas/GamePlay/Map")->enabled());
    EXPECT_EQ(gpm().bullet, 1);
    EXPECT_EQ(Text("Canvas/GamePlay/Bullet"), "1");
    EXPECT_EQ(gpm().typeBullet, BulletKind::Bullet1);
    EXPECT_EQ(Pips(), (std::vector<bool>{true, false, false}));
    EXPECT_FLOAT_EQ(Get<game::PlayerController>("Player")->firePeriod(), 0.1f);
}

TEST_F(GamePlayManagerTest, EndlessRunHidesTheMapText) {
    LoadShell();
    Frames(1);
    // Set before the screen change, since the map text is shown or hidden when the run starts.
    gm().isEndless = true;
    gm().ChangeState(game::ScreenId::GAMEPLAY);
    EXPECT_FALSE(Get<engine::UiText>("Canvas/GamePlay/Map")->enabled());
}

TEST_F(GamePlayManagerTest, ManaTurnsIntoOneRocketPerCall) {
    EnterPlay();
    struct Case {
        int32_t mana, gain, rockets, manaAfter;
    };
    // A rocket costs 25 mana: 20 + 10 = 30 leaves 5, 20 + 4 stays short at 24, and 24 + 1 pays
    // exactly and leaves 0. 10 + 60 = 70 would cover two rockets, but one call converts once and
    // keeps 45.
    for (const Case& c : {Case{20, 10, 1, 5}, Case{20, 4, 0, 24}, Case{24, 1, 1, 0}, Case{10, 60, 1, 45}}) {
        gpm().mana = c.mana;
        // Rockets add up from case to case, so the gain is checked and not the total.
        int32_t rockets = gpm().rocket;
        gpm().SetMana(c.gain);
        EXPECT_EQ(gpm().rocket - rockets, c.rockets) << c.mana << " + " << c.gain;
        EXPECT_EQ(gpm().mana, c.manaAfter) << c.mana << " + " << c.gain;
        EXPECT_EQ(Text("Canvas/GamePlay/Mana"), std::to_string(c.manaAfter));
    }
}

TEST_F(GamePlayManagerTest, WeaponPickUpsRaiseOrSwitchTheWeapon) {
    EnterPlay();
    PostBullet(BulletKind::Bullet1);
    EXPECT_EQ(gpm().bullet, 2);
    EXPECT_EQ(Pips(), (std::vector<bool>{true, true, false}));
    // BulletAll raises the level whatever the current kind is and leaves that kind as it was.
    PostBullet(BulletKind::BulletAll);
    EXPECT_EQ(gpm().bullet, 3);
    EXPECT_EQ(gpm().typeBullet, BulletKind::Bullet1);
    // The first pick-up of another kind only switches the weapon and keeps level 3; the second one
    // matches the weapon in hand and raises it to 4.
    PostBullet(BulletKind::Bullet2);
    EXPECT_EQ(gpm().bullet, 3);
    EXPECT_EQ(gpm().typeBullet, BulletKind::Bullet2);
    EXPECT_FLOAT_EQ(Get<game::PlayerController>("Player")->firePeriod(), 0.12f);
    PostBullet(BulletKind::Bullet2);
    EXPECT_EQ(gpm().bullet, 4);
    EXPECT_EQ(Pips(), (std::vector<bool>{true, true, true}));  // no more pips than the screen has
    EXPECT_EQ(Text("Canvas/GamePlay/Bullet"), "4");

    // Cleared so that the message looked for below can only come from this pick-up.
    log.Clear();
    PostBullet(BulletKind::Power);
    // Power changes neither level nor kind; it works through the player's flag and effect.
    EXPECT_EQ(gpm().bullet, 4);
    EXPECT_EQ(gpm().typeBullet, BulletKind::Bullet2);
    EXPECT_TRUE(Get<game::PlayerController>("Player")->isMaxBullet);
    EXPECT_TRUE(Active("Player/FxPower"));
    EXPECT_TRUE(log.Contains("Okie"));
}

TEST_F(GamePlayManagerTest, LevelAndLivesHaveFloors) {
    EnterPlay();
    gpm().SetBullet(1);
    ASSERT_EQ(gpm().bullet, 2);
    // 2 - 3 would give -1, so the floor of 1 takes over.
    gpm().SetBullet(-3);
    EXPECT_EQ(gpm().bullet, 1);
    EXPECT_EQ(Text("Canvas/GamePlay/Bullet"), "1");
    // Lives are put straight on their floor of 0, and losing one more must leave both the field
    // and the text there.
    gpm().health = 0;
    gpm().SetHealth(-1);
    EXPECT_EQ(gpm().health, 0);
    EXPECT_EQ(Text("Canvas/GamePlay/Health"), "0");
    gpm().SetScore(120);
    EXPECT_EQ(Text("Canvas/GamePlay/Score"), "Score: 120");
}

TEST_F(GamePlayManagerTest, GameOverOffersAContinueWithAVideoOrFiveHundredCoins) {
    struct Case {
        int32_t coins;
        bool video;
        bool continueOffered;
    };
    // The cases sit around the price: 499 coins fall one short, 500 are enough without a video,
    // and a loaded video makes up for having no coins.
    for (const Case& c : {Case{499, false, false}, Case{500, false, true}, Case{0, true, true}}) {
        SCOPED_TRACE(testing::Message() << c.coins << " coins, video " << c.video);
        if (c.video) {
            // The facade's own advert stand-in loads a video this time.
            game::API& api = game::API::Ins();
            Frames(1);
            ASSERT_NE(api.standInAds(), nullptr);
            api.standInAds()->SetLoadsSucceed(platform::AdKind::Video, true);
            api.RequestRewardBasedVideo();
            // One frame lets the request be answered before availability is asked.
            Frames(1);
            ASSERT_TRUE(api.IsRewardVideoAvailable());
        }
        EnterPlay();
        gm().coin = c.coins;
        gpm().ChangeState(PlayState::GAMEOVER);
        EXPECT_EQ(GamePlayManager::state, PlayState::GAMEOVER);
        EXPECT_EQ(Active("Canvas/MoreLive"), c.continueOffered);
        EXPECT_EQ(Active("Canvas/GameOver"), !c.continueOffered);
        // Time stands still under the final game-over panel but keeps running while the continue
        // is on offer.
        EXPECT_EQ(timeScale(), c.continueOffered ? 1.0f : 0.0f);
        // A restart through LOADING hides every panel and runs time again.
        gpm().ChangeState(PlayState::LOADING);
        EXPECT_FALSE(Active("Canvas/GameOver"));
        EXPECT_EQ(timeScale(), 1.0f);
        EXPECT_EQ(GamePlayManager::state, PlayState::LOADING);
        Get<engine::Component>("Canvas/MoreLive")->gameObject().SetActive(false);
        gm().ChangeState(game::ScreenId::HOME);
    }
}

TEST_F(GamePlayManagerTest, LevelCompleteWaitsTwoSecondsOrSevenWithABossThenFliesAndOpens) {
    struct Case {
        int32_t boss;
        int waitFrames;  // at 0.25 s
    };
    // 2 s / 0.25 s gives 8 frames, and 7 s / 0.25 s gives 28. An id of -1 means the map has no
    // boss.
    for (const Case& c : {Case{-1, 8}, Case{2, 28}}) {
        SCOPED_TRACE(testing::Message() << "boss " << c.boss);
        EnterPlay();
        game::LoadMap::idBoss = c.boss;
        gpm().ChangeState(PlayState::NEXTLEVEL);
        // Asking for NEXTLEVEL only starts the wait; the state stays PLAY until the wait is over.
        EXPECT_EQ(GamePlayManager::state, PlayState::PLAY);
        // One frame short, at 1.75 s or 6.75 s, nothing may have changed. Steps of 0.25 add up
        // exactly in binary, so the boundary falls on a whole frame.
        Frames(c.waitFrames - 1, 0.25f);
        EXPECT_EQ(GamePlayManager::state, PlayState::PLAY);
        Frames(1, 0.25f);
        EXPECT_EQ(GamePlayManager::state, PlayState::NEXTLEVEL);
        EXPECT_FALSE(Active("Canvas/Complete"));
        Frames(2, 0.25f);  // the half-second flight to the centre
        EXPECT_TRUE(Active("Canvas/Complete"));
        EXPECT_EQ(timeScale(), 0.0f);
        EXPECT_EQ(Object("Player")->transform().position(), (engine::Vec3{0, 0, 0}));
        engine::Component* panel = Get<engine::Component>("Canvas/Complete");
        game::ComponentExtensions::Hide(panel);
        gm().ChangeState(game::ScreenId::HOME);
    }
}

TEST_F(GamePlayManagerTest, PausingHoldsTheLevelCompleteWait) {
    EnterPlay();
    gpm().ChangeState(PlayState::NEXTLEVEL);
    // Uses up 1 s of the 2 s wait.
    Frames(4, 0.25f);
    gpm().OpenPause();
    EXPECT_EQ(GamePlayManager::state, PlayState::PAUSE);
    EXPECT_TRUE(Active("Canvas/Pause"));
    // 25 s of frame time pass here, yet the wait must not move while the game is paused.
    Frames(100, 0.25f);
    EXPECT_FALSE(Active("Canvas/Complete"));
    // Resume as the pause panel does.
    GamePlayManager::state = PlayState::PLAY;
    game::ComponentExtensions::Hide(gpm().panelPause);
    // 1 s of the wait is left: three frames bring it to 1.75 s and the fourth completes it.
    Frames(3, 0.25f);
    EXPECT_EQ(GamePlayManager::state, PlayState::PLAY);
    Frames(1, 0.25f);
    EXPECT_EQ(GamePlayManager::state, PlayState::NEXTLEVEL);
}

TEST_F(GamePlayManagerTest, RestartOrLossBeforeTheWaitEndsNeverOpensTheLevelCompletePanel) {
    enum class Then { SetDefault, GameOver, ResetDuringFlight, LeaveScreen };
    for (Then then : {Then::SetDefault, Then::GameOver, Then::ResetDuringFlight, Then::LeaveScreen}) {
        SCOPED_TRACE(int(then));
        EnterPlay();
        gpm().ChangeState(PlayState::NEXTLEVEL);
        // Eight frames finish the 2 s wait, so the reset comes during the flight; the other cases
        // cut in after 1 s, halfway through the wait.
        Frames(then == Then::ResetDuringFlight ? 8 : 4, 0.25f);
        switch (then) {
            case Then::SetDefault: gpm().SetDefault(); break;
            case Then::GameOver: gpm().ChangeState(PlayState::GAMEOVER); break;
            case Then::ResetDuringFlight:
                // Makes sure the flight has begun; otherwise this case would only repeat a reset
                // during the wait.
                ASSERT_EQ(GamePlayManager::state, PlayState::NEXTLEVEL);
                Get<game::LoadMap>("LoadMap")->ResetData();
                break;
            case Then::LeaveScreen: gm().ChangeState(game::ScreenId::SELECTLEVEL); break;
        }
        // A loss leaves the wait running: it is the state check after the wait that holds.
        EXPECT_EQ(gpm().levelCompletePending(), then == Then::GameOver);
        // A loss may have stopped time, and a wait that stands still would let the checks below
        // pass for the wrong reason.
        world.time().SetTimeScale(1);
        // 40 frames are 10 s, longer than even the boss wait and the flight together, 7.5 s.
        Frames(40, 0.25f);
        EXPECT_FALSE(Active("Canvas/Complete"));
        EXPECT_NE(GamePlayManager::state, PlayState::NEXTLEVEL);
        game::ComponentExtensions::Hide(gpm().panelGameOver);
        gm().ChangeState(game::ScreenId::HOME);
    }
}

TEST_F(GamePlayManagerTest, EndlessNextLevelMovesToTheNextMapAtOnce) {
    LoadShell();
    Frames(1);
    gm().isEndless = true;
    gm().ChangeState(game::ScreenId::GAMEPLAY);
    Frames(60);
    // A current wave equal to the wave count marks the last wave, which is what lets an endless
    // run move on.
    game::LoadMap::countWave = 3;
    game::LoadMap::currentWave = 3;
    int32_t mapBefore = game::LoadMap::idMap;
    gpm().ChangeState(PlayState::NEXTLEVEL);
    EXPECT_EQ(game::LoadMap::idMap, mapBefore + 1);
    EXPECT_EQ(game::LoadMap::currentWave, 1);
    EXPECT_EQ(GamePlayManager::state, PlayState::PLAY);
    EXPECT_FALSE(gpm().levelCompletePending());
    // Not at the last wave yet: nothing moves on.
    game::LoadMap::countWave = 3;
    gpm().ChangeState(PlayState::NEXTLEVEL);
    EXPECT_EQ(game::LoadMap::idMap, mapBefore + 1);
}

TEST_F(GamePlayManagerTest, BossWarningBlinksFiveTimes) {
    EnterPlay();
    gpm().WaringBoss();
    std::vector<bool> seen;
    seen.push_back(Active("Canvas/GamePlay/WarningBoss"));
    // Each frame of 0.3 s is one half of a blink. The first sample is taken before any frame, so
    // the five showings are at samples 0, 2, 4, 6 and 8; a sixth would appear at 10.
    for (int i = 0; i < 11; ++i) {
        Frames(1, 0.3f);
        seen.push_back(Active("Canvas/GamePlay/WarningBoss"));
    }
    EXPECT_EQ(seen, (std::vector<bool>{true, false, true, false, true, false, true, false, true, false, false, false}));
}

TEST_F(GamePlayManagerTest, PauseButtonOpensThePauseAfterItsPressAnimation) {
    EnterPlay();
    auto* button = world.CreateObject("PauseButton", Object("Canvas/GamePlay"))->AddComponent<engine::UiButton>();
    audio.ClearCalls();
    gpm().ClickPause(button);
    EXPECT_EQ(PlayedClips(), std::vector<std::string>{"click"});
    // Nine frames make 0.18 s and eleven make 0.22 s, so the pause opens around 0.2 s. The frame
    // in between is left unchecked, because 0.02 is not exact in binary and the sum may land on
    // either side.
    Frames(9, 0.02f);
    EXPECT_EQ(GamePlayManager::state, PlayState::PLAY);
    Frames(2, 0.02f);
    EXPECT_EQ(GamePlayManager::state, PlayState::PAUSE);
    EXPECT_EQ(timeScale(), 0.0f);
    EXPECT_TRUE(Active("Canvas/Pause"));
}

}  // namespace
