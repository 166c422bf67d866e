// The shipped game scene in play, driven the way a player drives it: the
// ship is hit by real hazards and rams, and every panel is answered through
// its own buttons by scripted clicks. Game over and restart, the continue
// offer for coins and by video, pause with its three ways out, and the
// rocket.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shipped_scene_fixture.h"

#include "enemies/boss1.h"
#include "enemies/bullet_boss_system.h"
#include "enemies/enemy.h"
#include "enemies/item.h"
#include "engine/camera.h"
#include "engine/collider2d.h"
#include "engine/input_script.h"
#include "engine/time.h"
#include "engine/ui_button.h"
#include "engine/ui_image.h"
#include "engine/ui_text.h"
#include "player/rocket.h"
#include "platform/stand_in_ads.h"
#include "services/api.h"
#include "services/game_services_control.h"
#include "shell/camera_shake.h"
#include "shell/game_manager.h"
#include "shell/screen_id.h"
#include "ui/panel_complete.h"
#include "ui/panel_game_over.h"
#include "ui/panel_more_live.h"
#include "ui/panel_pause.h"

using namespace engine;
using namespace game;

namespace {

class InPlay : public ShippedSceneFixture {
protected:
    ~InPlay() override { API::standInVideoReady = false; }

    // Loads the game scene and plays until the ship's first shield is down.
    void StartMap(int32_t coins = 0, bool video = false) {
        prefs.SetInt("coin", coins);
        API::standInVideoReady = video;
        scenes.LoadScene("Game");
        // Home, the level list, level 1 and the pre-level shop's start.
        Frames(1);
        for (const char* button : {"Start", "Level1", "Start"}) Click(button);
        for (int i = 0; i < 900 && GamePlayManager::state != PlayState::PLAY; ++i) Frames(1);
        ASSERT_EQ(GamePlayManager::state, PlayState::PLAY);
        for (int i = 0; i < 900 && ship().shieldUp(); ++i) Frames(1);
        ASSERT_FALSE(ship().shieldUp());
        ASSERT_EQ(gm().coin, coins);
    }

    GameManager& gm() { return GameManager::Instance(); }
    GamePlayManager& owner() { return *gm().gamePlayManager.Get(); }
    PlayerController& ship() { return *gm().playerController.Get(); }
    LoadMap& map() { return *world.FindObjectOfType<LoadMap>(); }
    PanelGameOver& gameOver() { return *owner().panelGameOver.Get(); }
    PanelMoreLive& moreLive() { return *gameOver().moreLive.Get(); }
    PanelPause& pause() { return *owner().panelPause.Get(); }
    PanelComplete& complete() { return *owner().panelComplete.Get(); }
    bool Shown(const Component& c) const { return c.gameObject().activeInHierarchy(); }
    float timeScale() { return world.time().timeScale(); }

    // A scripted click on the active button of that name, then long enough
    // for its press animation and the advert facade's hand-back.
    void Click(const std::string& name) {
        ASSERT_NE(UiButton::FindByName(world, name), nullptr) << "no button " << name << " on screen";
        InputScript s;
        s.ClickButton(1, name);
        world.input().SetScript(std::move(s));
        Frames(20);
    }

    // A hazard dropped onto the ship; the contact takes one life and the
    // game is over a second later.
    void HitShip() {
        const GameObject* shit = templates.Load("ItemShit");
        ASSERT_NE(shit, nullptr);
        world.Instantiate(*shit, nullptr, Pose{ship().transform().position(), Quat::Identity()}, true);
        Frames(2);
        ASSERT_TRUE(PlayerController::isDie) << "the hazard did not hit";
        shookOnHit = CameraShaking();
        Frames(70);
        ASSERT_EQ(GamePlayManager::state, PlayState::GAMEOVER);
    }

    // Whether the game camera is being shaken now.
    bool CameraShaking() {
        CameraShake* shake = CameraShake::Instance();
        Camera* cam = Camera::main(world);
        return shake && cam && shake->shakeTarget.Get() == &cam->gameObject() && shake->remainingTime > 0;
    }
    bool shookOnHit = false;

    std::vector<Enemy*> ActiveEnemies() {
        std::vector<Enemy*> out;
        map().gameObject().GetComponentsInChildren(out, false);
        return out;
    }

    // Plays on to the boss: the running wave is made the one before the last
    // and its enemies are taken off the field until the boss is in place.
    Boss1* SkipToBoss() {
        for (int i = 0; i < 600 && !LoadMap::isSpawned; ++i) Frames(1);
        LoadMap::currentWave = LoadMap::countWave - 1;
        for (int i = 0; i < 1200; ++i) {
            for (Enemy* e : ActiveEnemies()) e->gameObject().SetActive(false);
            Frames(1);
            if (GameObject* b = map().boss.Get(); b && b->activeInHierarchy())
                if (auto* boss = b->GetComponent<Boss1>(); boss && boss->transform().localPosition().y <= -4.99f) {
                    Frames(30);
                    return boss;
                }
        }
        ADD_FAILURE() << "no boss came";
        return nullptr;
    }
};

}  // namespace

TEST_F(InPlay, LostWithoutCoinsOrVideoShowsGameOverWhoseRestartPlaysFromWaveOne) {
    StartMap(499);
    for (int i = 0; i < 600 && LoadMap::currentWave < 1; ++i) Frames(1);
    HitShip();
    EXPECT_TRUE(Shown(gameOver()));
    EXPECT_FALSE(Shown(moreLive()));
    EXPECT_EQ(timeScale(), 0.0f);
    EXPECT_EQ(moreLive().countMoreLive, 3) << "the continue offer was never opened";

    owner().SetScore(40);
    LoadMap::currentWave = 2;  // as if the run had got further
    Click("Restart");
    EXPECT_FALSE(Shown(gameOver()));
    EXPECT_EQ(timeScale(), 1.0f);
    EXPECT_EQ(GamePlayManager::state, PlayState::PLAY);
    EXPECT_EQ(LoadMap::currentWave, 1);
    EXPECT_EQ(owner().score, 0);
    EXPECT_FALSE(PlayerController::isDie);
    EXPECT_TRUE(ship().gameObject().activeInHierarchy());
    EXPECT_EQ(gm().coin, 499);
}

TEST_F(InPlay, GameOverHomeGoesToTheLevelList) {
    StartMap();
    HitShip();
    EXPECT_TRUE(shookOnHit) << "the camera shakes as the ship goes";
    Click("Home");
    EXPECT_FALSE(Shown(gameOver()));
    EXPECT_EQ(GameManager::currentScreen(), ScreenId::SELECTLEVEL);
    EXPECT_EQ(timeScale(), 1.0f);
}

TEST_F(InPlay, ContinueForCoinsCountsDownCostsFiveHundredAndBringsTheShipBack) {
    StartMap(1000);
    HitShip();
    ASSERT_TRUE(Shown(moreLive()));
    EXPECT_FALSE(Shown(gameOver()));
    EXPECT_EQ(timeScale(), 1.0f) << "the offer opens over a running game";
    EXPECT_EQ(moreLive().countMoreLive, 2);
    EXPECT_TRUE(moreLive().btnBuyCoin.Get()->interactable());
    EXPECT_FALSE(moreLive().btnVideo.Get()->interactable());

    Click("BuyCoin");
    EXPECT_EQ(gm().coin, 500);
    EXPECT_FALSE(Shown(moreLive()));
    EXPECT_EQ(GamePlayManager::state, PlayState::PLAY);
    EXPECT_FALSE(PlayerController::isDie);
    EXPECT_TRUE(ship().gameObject().activeInHierarchy());
    const int32_t wave = LoadMap::currentWave;

    // The second loss spends the last opening; the third gives way to the
    // game-over panel, whose Continue reopens the offer (refilled).
    for (int i = 0; i < 900 && ship().shieldUp(); ++i) Frames(1);
    HitShip();
    ASSERT_TRUE(Shown(moreLive()));
    EXPECT_EQ(moreLive().countMoreLive, 1);
    Click("Close");
    EXPECT_TRUE(Shown(gameOver()));
    EXPECT_EQ(timeScale(), 0.0f);
    Click("Continue");
    EXPECT_EQ(moreLive().countMoreLive, 3) << "this opening found none left and refilled";
    EXPECT_TRUE(Shown(gameOver())) << "and gave way to the game-over panel again";
    Click("Continue");
    ASSERT_TRUE(Shown(moreLive()));
    EXPECT_EQ(moreLive().countMoreLive, 2);
    Click("BuyCoin");
    EXPECT_EQ(gm().coin, 0);
    EXPECT_FALSE(Shown(gameOver()));
    EXPECT_EQ(timeScale(), 1.0f);
    EXPECT_EQ(GamePlayManager::state, PlayState::PLAY);
    EXPECT_EQ(LoadMap::currentWave, wave) << "the stage goes on where it stood";

    // With 499 coins the offer still opens for a video only.
    for (int i = 0; i < 900 && ship().shieldUp(); ++i) Frames(1);
    gm().ChangeCoin(499);
    API::Ins().standInAds()->SetLoadsSucceed(platform::AdKind::Video, true);
    API::Ins().RequestRewardBasedVideo();
    Frames(1);
    HitShip();
    ASSERT_TRUE(Shown(moreLive()));
    EXPECT_FALSE(moreLive().btnBuyCoin.Get()->interactable());
    EXPECT_TRUE(moreLive().btnVideo.Get()->interactable());
}

TEST_F(InPlay, VideoContinueBringsTheShipBackForFree) {
    StartMap(0, true);
    HitShip();
    ASSERT_TRUE(Shown(moreLive()));
    EXPECT_FALSE(moreLive().btnBuyCoin.Get()->interactable());
    ASSERT_TRUE(moreLive().btnVideo.Get()->interactable());

    // Closed before the reward: the offer stays as it was.
    Click("Video");
    Click("AdvertClose");
    Frames(5);
    EXPECT_TRUE(Shown(moreLive()));
    EXPECT_EQ(GamePlayManager::state, PlayState::GAMEOVER);

    // Watched to the end (a short countdown here), then closed.
    API::Ins().standInAds()->SetCountdownSeconds(0);
    Click("Video");
    Frames(5);
    Click("AdvertClose");
    EXPECT_FALSE(Shown(moreLive()));
    EXPECT_EQ(GamePlayManager::state, PlayState::PLAY);
    EXPECT_FALSE(PlayerController::isDie);
    EXPECT_EQ(gm().coin, 0);
}

TEST_F(InPlay, EndlessScoresFromTheGameOverPanelListBestFirstOnTheLocalLeaderboard) {
    StartMap();
    gm().isEndless = true;
    for (const int32_t score : {300, 500}) {
        SCOPED_TRACE(score);
        owner().SetScore(score - owner().score);
        HitShip();
        ASSERT_TRUE(Shown(gameOver()));
        Click("Leaderboard");
        UiButton* close = UiButton::FindByName(world, "GameServicesClose");
        ASSERT_NE(close, nullptr) << "the leaderboard panel did not open";
        const GameObject* list = close->gameObject().parent()->Find("Entries");
        ASSERT_NE(list, nullptr);
        const std::string text = list->GetComponent<engine::UiText>()->text();
        EXPECT_EQ(text, score == 300 ? "leaderboard_endless_high_score\n1.  300\n"
                                     : "leaderboard_endless_high_score\n1.  500\n2.  300\n");
        Click("GameServicesClose");
        EXPECT_EQ(UiButton::FindByName(world, "GameServicesClose"), nullptr);
        Click("Restart");
        for (int i = 0; i < 900 && ship().shieldUp(); ++i) Frames(1);
    }
}

// Winning a classic map posts the best classic score; two wins, the second
// with the higher score, list best-first on the local board.
TEST_F(InPlay, ClassicWinsFromTheLevelCompletePanelListBestFirstOnTheLocalLeaderboard) {
    std::vector<std::string> bests;
    for (const int32_t score : {300, 900}) {
        SCOPED_TRACE(score);
        StartMap();
        owner().SetScore(score - owner().score);
        Boss1* boss = SkipToBoss();
        ASSERT_NE(boss, nullptr);
        boss->Health = 1;
        const GameObject* hit = boss->coll.Get();
        ASSERT_NE(hit, nullptr);
        ship().SetPilotTarget({hit->transform().position().x, hit->transform().position().y - 4.0f});
        for (int i = 0; i < 1800 && !Shown(complete()); ++i) Frames(1);
        ASSERT_TRUE(Shown(complete())) << "the map was not won";
        ship().ClearPilotTarget();
        bests.push_back(std::to_string(prefs.GetInt("high", 0)));
        Frames(1);
    }
    ASSERT_NE(bests[0], bests[1]);
    GameServicesControl::Ins().ShowLeaderBoard();
    Frames(1);
    UiButton* close = UiButton::FindByName(world, "GameServicesClose");
    ASSERT_NE(close, nullptr) << "the leaderboard panel did not open";
    const GameObject* list = close->gameObject().parent()->Find("Entries");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetComponent<engine::UiText>()->text(),
              "leaderboard_classic_high_score\n1.  " + bests[1] + "\n2.  " + bests[0] + "\n");
}

TEST_F(InPlay, PauseStopsTheGameAndEachButtonLeavesAsItShould) {
    struct Case {
        const char* button;
        PlayState state;
        ScreenId screen;
        int32_t wave;
    };
    for (const Case& c : {Case{"Resume", PlayState::PLAY, ScreenId::GAMEPLAY, 2},
                          Case{"Again", PlayState::PLAY, ScreenId::GAMEPLAY, 1},
                          Case{"Menu", PlayState::PLAY, ScreenId::SELECTLEVEL, 1}}) {
        SCOPED_TRACE(c.button);
        StartMap();
        owner().SetScore(11);
        LoadMap::currentWave = 2;
        Click("PauseButton");
        ASSERT_TRUE(Shown(pause()));
        EXPECT_EQ(GamePlayManager::state, PlayState::PAUSE);
        EXPECT_EQ(timeScale(), 0.0f);
        const Vec3 at = ship().transform().position();
        Frames(60);
        EXPECT_EQ(ship().transform().position(), at) << "nothing moves while paused";
        const int before = API::Ins().interstitialRequests();

        Click(c.button);
        EXPECT_EQ(API::Ins().interstitialRequests(), before + 1);
        EXPECT_FALSE(Shown(pause()));
        EXPECT_EQ(timeScale(), 1.0f);
        EXPECT_EQ(GamePlayManager::state, c.state);
        EXPECT_EQ(GameManager::currentScreen(), c.screen);
        if (c.screen == ScreenId::GAMEPLAY) {
            EXPECT_EQ(LoadMap::currentWave, c.wave);
            EXPECT_EQ(owner().score, c.wave == 1 ? 0 : 11);
        }
        EXPECT_EQ(gm().coin, 0) << "a classic run pays nothing on the way out";
    }
}

TEST_F(InPlay, RocketClearsEnemyFireAndHazardsAndHitsEveryEnemyOnScreenForSeven) {
    StartMap();
    // The first wave in place.
    for (int i = 0; i < 600 && ActiveEnemies().size() < 5; ++i) Frames(1);
    Frames(240);
    struct Target {
        Handle<Enemy> enemy;
        float health;
    };
    std::vector<Target> inBox;
    for (Enemy* e : ActiveEnemies()) {
        const Vec3 p = e->transform().position();
        if (std::abs(p.x) < 3.4f && std::abs(p.y) < 6.2f) inBox.push_back({e->HandleAs<Enemy>(), e->Health});
    }
    ASSERT_FALSE(inBox.empty());

    auto drop = [&](const char* name, Vec3 at) {
        const GameObject* t = templates.Load(name);
        return world.Instantiate(*t, nullptr, Pose{at, Quat::Identity()}, true)->handle();
    };
    // Hazards and pickups in the box, a hazard above it, enemy fire anywhere.
    const ObjectHandle hazards[] = {drop("ItemShit", {-2, 2, 0}), drop("ItemTrung", {2, 2, 0}),
                                    drop("ItemBulletSpace", {0, 3, 0}), drop("ItemBulletEnemy9", {1, 4, 0})};
    const ObjectHandle pickups[] = {drop("ItemGold", {-2, 1, 0}), drop("ItemDuiGa", {2, 1, 0})};
    const ObjectHandle above = drop("ItemGold", {0, 7, 0});
    const ObjectHandle fire[] = {drop("EnemyBulletRound", {-1, 0, 0}), drop("EnemyBulletRound", {3, 8, 0})};
    Frames(1);
    ASSERT_GE(BulletBossSystem::Instance().count(), 2u);

    const int32_t rockets = owner().rocket;
    ASSERT_GT(rockets, 0);
    Click("RocketButton");
    EXPECT_EQ(owner().rocket, rockets - 1);
    bool shook = false;
    for (int i = 0; i < 30; ++i) {  // the flight is 0.3 s of real time
        Frames(1);
        shook |= CameraShaking();
    }
    EXPECT_TRUE(shook) << "the blast shakes the camera";

    for (const ObjectHandle& h : hazards) EXPECT_FALSE(h.Get() && h.Get()->activeInHierarchy()) << "a hazard survived";
    for (const ObjectHandle& h : pickups) EXPECT_TRUE(h.Get() && h.Get()->activeInHierarchy()) << "a pickup went";
    EXPECT_TRUE(above.Get() && above.Get()->activeInHierarchy());
    for (const ObjectHandle& h : fire) EXPECT_FALSE(h.Get() && h.Get()->activeInHierarchy()) << "enemy fire survived";
    for (const Target& t : inBox) {
        Enemy* e = t.enemy.Get();
        if (t.health > Rocket::kDamage) {
            ASSERT_NE(e, nullptr);
            EXPECT_FLOAT_EQ(e->Health, t.health - Rocket::kDamage);
        } else {
            EXPECT_FALSE(e && e->gameObject().activeInHierarchy() && e->Health > 0) << "an enemy of " << t.health << " lived";
        }
    }
}

TEST_F(InPlay, WithNoRocketsLeftTheButtonLaunchesNothing) {
    StartMap();
    owner().SetRocket(-owner().rocket);
    Frames(2);
    Click("RocketButton");
    EXPECT_EQ(owner().rocket, 0);
    std::vector<Rocket*> flying;
    world.FindObjectsOfType(flying);
    EXPECT_TRUE(flying.empty());
}

// A ram that kills the boss and the ship: the map is won and lost in the same
// frame. Whether the continue comes before or after the level-complete wait
// runs out, the map is won exactly once.
TEST_F(InPlay, ARamThatKillsTheBossAndTheShipStillWinsOnceAfterAContinue) {
    for (const float continueAfter : {3.0f, 9.0f}) {
        SCOPED_TRACE(continueAfter);
        StartMap(500);
        Boss1* boss = SkipToBoss();
        ASSERT_NE(boss, nullptr);
        boss->Health = 30;  // less than a ram
        Frames(1);
        for (int i = 0; i < 900 && ship().shieldUp(); ++i) Frames(1);
        // Into the boss's hit box.
        const GameObject* hit = boss->coll.Get();
        ASSERT_NE(hit, nullptr);
        ship().SetPilotTarget({hit->transform().position().x, hit->transform().position().y});
        ship().transform().SetPosition(hit->transform().position());
        for (int i = 0; i < 30 && !PlayerController::isDie; ++i) Frames(1);
        ASSERT_TRUE(PlayerController::isDie) << "the ram did not kill the ship";
        EXPECT_TRUE(boss->isDead);
        ship().ClearPilotTarget();
        Frames(70);
        ASSERT_TRUE(Shown(moreLive()));

        Frames(int((continueAfter - 1.2f) * 60));
        Click("BuyCoin");
        ASSERT_FALSE(PlayerController::isDie) << "the ship is back";
        const uint32_t openings = complete().opening();
        for (int i = 0; i < 900 && !Shown(complete()); ++i) Frames(1);
        ASSERT_TRUE(Shown(complete())) << "the won map never completed";
        EXPECT_EQ(GamePlayManager::state, PlayState::NEXTLEVEL);
        Click("Restart");
        Frames(600);
        EXPECT_EQ(complete().opening(), openings + 1) << "completed more than once";
    }
}

// A quick double tap ends the first press and starts from the resting
// scale, so the button does not stay enlarged (and neither does its tap area).
TEST_F(InPlay, ADoubleTapLeavesTheButtonAtItsRestingScale) {
    StartMap();
    UiButton* button = UiButton::FindByName(world, "PauseButton");
    ASSERT_NE(button, nullptr);
    const Vec3 rest = button->transform().localScale();
    InputScript s;
    s.ClickButton(1, "PauseButton").ClickButton(5, "PauseButton");
    world.input().SetScript(std::move(s));
    Frames(40);
    EXPECT_TRUE(Shown(pause()));
    EXPECT_EQ(button->transform().localScale(), rest);
}

// The unattended test mode spares every hit: hazards, enemy fire and rams.
TEST_F(InPlay, InvincibleShipIsSparedEveryHit) {
    StartMap();
    gm().isTest = true;
    const int32_t lives = owner().health;
    for (const char* hit : {"ItemShit", "ItemTrung", "EnemyBulletRound", "Enemy1"}) {
        SCOPED_TRACE(hit);
        const GameObject* t = templates.Load(hit);
        ASSERT_NE(t, nullptr);
        world.Instantiate(*t, nullptr, Pose{ship().transform().position(), Quat::Identity()}, true);
        Frames(30);
        EXPECT_FALSE(PlayerController::isDie);
        EXPECT_EQ(owner().health, lives);
        EXPECT_EQ(GamePlayManager::state, PlayState::PLAY);
    }
}

// The endless mode keeps its own best on the game-over panel and pays half
// the score on the way out, from the game-over panel and from the pause
// panel; the classic mode shows the level best and pays nothing.
TEST_F(InPlay, EndlessRunsKeepTheirBestAndPayHalfTheScoreOnTheWayOut) {
    struct Case {
        bool endless;
        int32_t storedBest, score;
        const char* shownBest;
        int32_t paid;
    };
    for (const Case& c : {Case{true, 5, 9, "9", 4}, Case{true, 20, 9, "20", 4}, Case{false, 0, 9, "7", 0}}) {
        SCOPED_TRACE(std::to_string(c.endless) + " best " + std::to_string(c.storedBest));
        prefs.SetInt(PanelGameOver::kEndlessBestKey, c.storedBest);
        prefs.SetInt("high", 7);
        StartMap();
        gm().isEndless = c.endless;
        owner().SetScore(c.score);
        HitShip();
        ASSERT_TRUE(Shown(gameOver()));
        EXPECT_EQ(gameOver().groupEndless.Get()->activeSelf(), c.endless);
        EXPECT_EQ(gameOver().groupClassic.Get()->activeSelf(), !c.endless);
        EXPECT_EQ(gameOver().txtHighScore.Get()->text(), c.shownBest);
        EXPECT_EQ(prefs.GetInt(PanelGameOver::kEndlessBestKey, 0), c.endless ? std::max(c.storedBest, c.score) : c.storedBest);
        Click("Home");
        EXPECT_EQ(gm().coin, c.paid);
        EXPECT_EQ(GameManager::currentScreen(), ScreenId::SELECTLEVEL);
    }

    // Menu from a paused endless run with 11 points pays 5.
    StartMap();
    gm().isEndless = true;
    owner().SetScore(11);
    Click("PauseButton");
    Click("Menu");
    EXPECT_EQ(gm().coin, 5);
}

// A continue drops the weapon by three levels (never below one) in the
// endless mode and leaves it in the classic mode.
TEST_F(InPlay, AContinueCostsWeaponLevelsOnlyInTheEndlessMode) {
    for (const bool endless : {true, false}) {
        SCOPED_TRACE(endless);
        StartMap(500);
        gm().isEndless = endless;
        owner().SetBullet(1);  // level 2
        ASSERT_EQ(owner().bullet, 2);
        HitShip();
        Click("BuyCoin");
        EXPECT_EQ(owner().bullet, endless ? 1 : 2);
    }
}

// The pause panel's switches: each tap flips the setting and its picture,
// two taps bring it back, and the stored value says 1 for off.
TEST_F(InPlay, PauseSwitchesFlipSoundAndMusicAndStoreThem) {
    StartMap();
    Click("PauseButton");
    ASSERT_TRUE(Shown(pause()));
    const UiImage* soundCheck = pause().checkSound.Get();
    EXPECT_EQ(soundCheck->sprite(), "switch_on");
    Click("Sound");
    EXPECT_FALSE(gm().sound);
    EXPECT_EQ(prefs.GetInt("sound", -1), 1);
    EXPECT_EQ(soundCheck->sprite(), "switch_off");
    Click("Sound");
    EXPECT_TRUE(gm().sound);
    EXPECT_EQ(prefs.GetInt("sound", -1), 0);
    EXPECT_EQ(soundCheck->sprite(), "switch_on");
    Click("Music");
    EXPECT_FALSE(gm().music);
    EXPECT_EQ(prefs.GetInt("music", -1), 1);
    EXPECT_EQ(prefs.GetInt("sound", -1), 0) << "the music switch leaves sound alone";
    EXPECT_EQ(pause().checkMusic.Get()->sprite(), "switch_off");
    EXPECT_TRUE(Shown(pause())) << "the switches do not close the panel";
    EXPECT_EQ(timeScale(), 0.0f);
}
