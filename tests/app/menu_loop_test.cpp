// The menu loop of the shipped game, driven through its real buttons: start-up,
// home, the level list, the pre-level shop and into a map, and what the
// stored state may and may not do to them.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <utility>
#include <vector>

#include "engine/audio_source.h"
#include "platform/stand_in_ads.h"
#include "engine/ui_image.h"
#include "engine/ui_text.h"
#include "player/bullet.h"
#include "player/upgrade_manager.h"
#include "shell/sound_manager.h"
#include "enemies/item.h"
#include "player/item_shop.h"
#include "player/panel_shop.h"
#include "player/shop_stock.h"
#include "ui/component_extensions.h"
#include "shell/screens/select_level_manager.h"
#include "stage/load_map.h"
#include "shipped_game_fixture.h"
#include "ui/panel_complete.h"

namespace {

using apptest::ShippedGame;
using game::ScreenId;

class MenuLoop : public ShippedGame {
protected:
    // Start-up scene, then the game scene it hands over to, on its home screen.
    void StartUp() {
        scenes.LoadScene("Start");
        Frames(2);
    }
    std::string Text(std::string_view path) const {
        const engine::UiText* t = Get<engine::UiText>(path);
        return t ? t->text() : "<none>";
    }
    int BonusPickupsOnField() {
        std::vector<game::Item*> items;
        world.FindObjectsOfType(items);
        int n = 0;
        for (game::Item* i : items)
            if (i->gameObject().activeInHierarchy() && i->typeItem == game::ItemType::BonusBullet) ++n;
        return n;
    }
    int LogLines(std::string_view text) const {
        int n = 0;
        for (const engine::LogMessage& m : log.messages()) n += m.message.find(text) != std::string::npos;
        return n;
    }
    bool Interactable(const std::string& name) {
        engine::UiButton* b = engine::UiButton::FindByName(world, name);
        return b && b->interactable();
    }
    static constexpr const char* kShop = "Canvas/SelectLevel/Shop/Content";
};

TEST_F(MenuLoop, StartUpOpensHomeAndTheWalkReachesPlayThroughThePreLevelShop) {
    prefs.SetInt("coin", 300);
    StartUp();
    EXPECT_EQ(scenes.currentScene(), "Game");
    EXPECT_EQ(screen(), ScreenId::HOME);
    EXPECT_TRUE(Shown("Canvas/Home"));
    EXPECT_EQ(Text("Canvas/Home/Coin"), "300");

    Click("Start");
    EXPECT_EQ(screen(), ScreenId::SELECTLEVEL);
    EXPECT_FALSE(gm().isEndless);
    EXPECT_EQ(prefs.GetInt("FirstPlay"), 1);
    EXPECT_TRUE(Interactable("Level1"));
    EXPECT_FALSE(Interactable("Level2")) << "only level 1 is open on a first start";

    Click("Level1");
    EXPECT_EQ(gm().level, 1);
    EXPECT_EQ(prefs.GetInt("level"), 1);
    ASSERT_TRUE(Shown("Canvas/SelectLevel/Shop"));
    EXPECT_EQ(Text(std::string(kShop) + "/Coin"), "300");
    EXPECT_EQ(Text(std::string(kShop) + "/Items/Bullet1/txtCount"), "x0");

    // Select the 150-coin article: with 300 coins buying is open.
    Click("Bullet1");
    EXPECT_TRUE(Interactable("Buy"));
    EXPECT_FALSE(Interactable("Sell")) << "nothing owned to sell";
    Click("Buy");
    EXPECT_EQ(gm().coin, 150);
    EXPECT_EQ(prefs.GetInt("coin"), 150);
    EXPECT_EQ(prefs.GetInt("Bullet1"), 1);
    EXPECT_EQ(Text(std::string(kShop) + "/Items/Bullet1/txtCount"), "x1");
    // Exactly the price left: the button closes although a buy would pass.
    EXPECT_FALSE(Interactable("Buy"));
    EXPECT_EQ(Text(std::string(kShop) + "/Coin"), "150");
    // The panel's own buy still accepts exactly the price.
    game::PanelShop* panel = Get<game::PanelShop>("Canvas/SelectLevel/Shop");
    ASSERT_NE(panel, nullptr);
    panel->Buy();
    EXPECT_EQ(gm().coin, 0);
    EXPECT_EQ(prefs.GetInt("Bullet1"), 2);
    Click("Sell");
    EXPECT_EQ(gm().coin, 150) << "a sale gives the full price back";
    EXPECT_EQ(prefs.GetInt("Bullet1"), 1);
    EXPECT_EQ(Text(std::string(kShop) + "/Items/Bullet1/txtCount"), "x1");

    Click("Start");
    EXPECT_EQ(screen(), ScreenId::GAMEPLAY);
    EXPECT_FALSE(Shown("Canvas/SelectLevel/Shop"));
    bool loading = false;
    for (int i = 0; i < 200 && game::GamePlayManager::state != game::PlayState::PLAY; ++i) {
        Frames(1);
        loading |= Shown("Canvas/GamePlay/Loading");
    }
    EXPECT_TRUE(loading);
    ASSERT_EQ(game::GamePlayManager::state, game::PlayState::PLAY);
    EXPECT_EQ(game::LoadMap::idMap, 1);
    // The bought unit falls in at the start and is spent.
    EXPECT_EQ(BonusPickupsOnField(), 1);
    EXPECT_EQ(prefs.GetInt("Bullet1"), 0);
    EXPECT_EQ(log.Count(engine::LogType::Error), 0);
}

TEST_F(MenuLoop, BackButtonsReturnHome) {
    StartUp();
    struct Case {
        const char* open;  // the home button that leads there
        ScreenId there;
        const char* back;
    };
    for (const Case& c : {Case{"Start", ScreenId::SELECTLEVEL, "Back"}, Case{"Shop", ScreenId::SHOP, "Back"}}) {
        SCOPED_TRACE(c.open);
        Click(c.open);
        EXPECT_EQ(screen(), c.there);
        EXPECT_FALSE(Shown("Canvas/Home"));
        Click(c.back);
        EXPECT_EQ(screen(), ScreenId::HOME);
        EXPECT_TRUE(Shown("Canvas/Home"));
        EXPECT_FALSE(Shown("Canvas/SelectLevel"));
        EXPECT_FALSE(Shown("Canvas/ShopScreen"));
    }
}

// The last level button plays the last shipped map, with what was bought
// spent on it. (A level whose script is missing is covered by the stage's
// own tests: every button now has its map.)
TEST_F(MenuLoop, TheLastLevelButtonPlaysMapTwelve) {
    prefs.SetInt("max", 12);
    prefs.SetInt("Rocket", 2);
    StartUp();
    Click("Start");
    EXPECT_TRUE(Interactable("Level12"));
    Click("Level12");
    Click("Start");
    Frames(120);
    EXPECT_EQ(screen(), ScreenId::GAMEPLAY);
    EXPECT_FALSE(log.Contains("Maps/Map12: no such stage script"));
    EXPECT_EQ(game::LoadMap::idMap, 12);
    EXPECT_EQ(prefs.GetInt("Rocket"), 0);
}

// Stored counts are outside input: at most 99 of each kind drop in, none
// are taken away, each held key is reported once, and the start is quick.
TEST_F(MenuLoop, OwnedShopCountsAreHeldToNoneTo99) {
    game::ShopStock::ResetWarnings();
    prefs.SetInt("Bullet1", 200000);
    prefs.SetInt("Rocket", -5);
    StartUp();
    Click("Start");
    Click("Level1");
    EXPECT_EQ(Text(std::string(kShop) + "/Items/Bullet1/txtCount"), "x99");
    EXPECT_EQ(Text(std::string(kShop) + "/Items/Rocket/txtCount"), "x0");
    Click("Start");
    for (int i = 0; i < 200 && game::GamePlayManager::state != game::PlayState::PLAY; ++i) Frames(1);
    ASSERT_EQ(game::GamePlayManager::state, game::PlayState::PLAY);
    EXPECT_EQ(BonusPickupsOnField(), 99);
    game::GamePlayManager* gpm = gm().gamePlayManager.Get();
    ASSERT_NE(gpm, nullptr);
    EXPECT_GE(gpm->rocket, 0);
    EXPECT_EQ(prefs.GetInt("Bullet1"), 0);
    EXPECT_EQ(prefs.GetInt("Rocket"), 0);
    EXPECT_EQ(LogLines("\"Bullet1\" 200000"), 1);
    EXPECT_EQ(LogLines("\"Rocket\" -5"), 1);
}

TEST_F(MenuLoop, StoredLevelAndMaxAreHeldToTheLevels) {
    struct Case {
        int32_t stored;
        int32_t held;
    };
    for (const Case& c : {Case{500, 12}, Case{-3, 1}, Case{0, 1}}) {
        SCOPED_TRACE(c.stored);
        prefs.DeleteAll();
        prefs.SetInt("max", c.stored);
        prefs.SetInt("level", c.stored);
        StartUp();
        Click("Start");
        EXPECT_EQ(prefs.GetInt("max"), c.held);
        EXPECT_EQ(prefs.GetInt("level"), c.held);
        EXPECT_TRUE(Interactable("Level" + std::to_string(c.held)));
        if (c.held < 12) {
            EXPECT_FALSE(Interactable("Level" + std::to_string(c.held + 1)));
        }
        // The marker sits on the highest open level.
        engine::GameObject* marker = Find("Canvas/SelectLevel/Levels/Level" + std::to_string(c.held) + "/Marker");
        EXPECT_NE(marker, nullptr);
        EXPECT_TRUE(log.Contains("stored \"max\" " + std::to_string(c.stored)));
    }
}

// Next after the last level stays on the panel instead of asking for a
// level past the buttons; before it, Next goes to the level list.
TEST_F(MenuLoop, NextOnTheLastLevelCountsTheLevelButtons) {
    StartUp();
    game::GamePlayManager* gpm = gm().gamePlayManager.Get();
    ASSERT_NE(gpm, nullptr);
    game::PanelComplete* panel = gpm->panelComplete.Get();
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(gm().selectLevelManager.Get()->levelCount(), 12);
    struct Case {
        int32_t level;
        bool leaves;
    };
    for (const Case& c : {Case{11, true}, Case{12, false}}) {
        SCOPED_TRACE(c.level);
        gm().level = c.level;
        gm().ChangeState(ScreenId::GAMEPLAY);
        Frames(2);
        game::ComponentExtensions::Show(panel, 0);
        Frames(30);
        Click("Next");
        Frames(10);
        if (c.leaves) {
            EXPECT_EQ(screen(), ScreenId::SELECTLEVEL);
            EXPECT_EQ(gm().level, 12);
        } else {
            EXPECT_EQ(screen(), ScreenId::GAMEPLAY);
            EXPECT_EQ(gm().level, 12);
            EXPECT_FALSE(Interactable("Next"));
        }
        game::ComponentExtensions::Hide(panel);
    }
}

}  // namespace

namespace {

using apptest::ShippedGame;
using game::ScreenId;

class MenuScreens : public ShippedGame {
protected:
    void StartUp() {
        scenes.LoadScene("Start");
        Frames(2);
    }
    bool Interactable(const std::string& name) {
        engine::UiButton* b = engine::UiButton::FindByName(world, name);
        return b && b->interactable();
    }
    std::string SpriteOf(std::string_view path) const {
        const engine::UiImage* i = Get<engine::UiImage>(path);
        return i ? i->sprite() : "<none>";
    }
    void PlayUntilPlaying() {
        for (int i = 0; i < 300 && game::GamePlayManager::state != game::PlayState::PLAY; ++i) Frames(1);
        ASSERT_EQ(game::GamePlayManager::state, game::PlayState::PLAY);
    }
};

// Both switches change what plays at the tap, are stored at once (1 = off)
// and are what the game starts with after a restart on the same store file.
TEST_F(MenuScreens, SettingsSwitchesChangeWhatPlaysAndSurviveARestart) {
    const std::string path = ::testing::TempDir() + "menu_settings_" + std::to_string(::getpid()) + ".sqlite";
    std::filesystem::remove(path);
    {
        engine::Preferences store(path);
        world.SetPreferences(&store);
        StartUp();
        Click("Settings");
        ASSERT_TRUE(Shown("Canvas/Home/Setting"));
        EXPECT_EQ(SpriteOf("Canvas/Home/Setting/Content/Sound"), gm().checks[1]);
        Click("Sound");
        Click("Music");
        EXPECT_FALSE(gm().sound);
        EXPECT_FALSE(gm().music);
        EXPECT_EQ(store.GetInt("sound"), 1);
        EXPECT_EQ(store.GetInt("music"), 1);
        EXPECT_EQ(SpriteOf("Canvas/Home/Setting/Content/Sound"), gm().checks[0]);
        EXPECT_EQ(SpriteOf("Canvas/Home/Setting/Content/Music"), gm().checks[0]);
        EXPECT_TRUE(game::SoundManager::Instance()->musicSource()->mute());
        Click("Exit");
        EXPECT_FALSE(Shown("Canvas/Home/Setting"));
        store.Save();
        world.SetPreferences(&prefs);
        scenes.LoadScene("Start");
        Frames(1);
    }
    engine::Preferences reopened(path);
    world.SetPreferences(&reopened);
    StartUp();
    EXPECT_FALSE(gm().sound);
    EXPECT_FALSE(gm().music);
    EXPECT_TRUE(game::SoundManager::Instance()->musicSource()->mute());
    Click("Settings");
    EXPECT_EQ(SpriteOf("Canvas/Home/Setting/Content/Sound"), gm().checks[0]);
    // Back on: two taps in all bring the setting back where it was.
    Click("Sound");
    Click("Music");
    EXPECT_EQ(reopened.GetInt("sound"), 0);
    EXPECT_EQ(reopened.GetInt("music"), 0);
    EXPECT_FALSE(game::SoundManager::Instance()->musicSource()->mute());
    world.SetPreferences(&prefs);
    scenes.LoadScene("Start");
    Frames(1);
    std::filesystem::remove(path);
}

TEST_F(MenuScreens, ShopScreenUpgradesSpendCoinsAndTheBulletsHitHarder) {
    prefs.SetInt("coin", 1000);
    StartUp();
    Click("Shop");
    EXPECT_EQ(screen(), ScreenId::SHOP);
    EXPECT_EQ(Get<engine::UiText>("Canvas/ShopScreen/Coin")->text(), "1000");
    struct Case {
        const char* button;
        const char* key;
        int32_t level;
        int32_t coins;
    };
    for (const Case& c : {Case{"PowerBuy", "power", 2, 700}, Case{"MaxBuy", "maxpower", 1, 200}}) {
        SCOPED_TRACE(c.button);
        Click(c.button);
        EXPECT_EQ(prefs.GetInt(c.key), c.level);
        EXPECT_EQ(gm().coin, c.coins);
        EXPECT_EQ(prefs.GetInt("coin"), c.coins);
    }
    EXPECT_EQ(Get<engine::UiText>("Canvas/ShopScreen/Coin")->text(), "200");
    EXPECT_EQ(Get<engine::UiText>("Canvas/ShopScreen/Power/Value")->text(), "Lv 2/10");
    // Fewer coins than either price: both close, and a buy changes nothing.
    EXPECT_FALSE(Interactable("PowerBuy"));
    Get<game::UpgradeManager>("Canvas/ShopScreen")->BuyPower();
    EXPECT_EQ(prefs.GetInt("power"), 2);
    EXPECT_EQ(gm().coin, 200);

    // The next volley in play hits harder by the table's entry for power 2.
    Click("Back");
    Click("Start");
    Click("Level1");
    Click("Start");
    PlayUntilPlaying();
    auto strongest = [&] {
        std::vector<game::Bullet*> bullets;
        world.FindObjectsOfType(bullets);
        float most = 0;
        for (const game::Bullet* b : bullets)
            if (b->gameObject().activeInHierarchy()) most = std::max(most, b->damage);
        return most;
    };
    Frames(30);
    const float upgraded = strongest();
    ASSERT_GT(upgraded, 0) << "the ship fires";
    // The same volleys at power 1, once the upgraded ones have flown off.
    prefs.SetInt("power", 1);
    Frames(120);
    const float plain = strongest();
    const game::DataGame& table = gm().config.dataGame;
    EXPECT_FLOAT_EQ(upgraded / plain, table.PowerFactor(2) / table.PowerFactor(1));
    // A stored power outside the table reads as its last entry, and is stored so.
    prefs.SetInt("power", 50);
    EXPECT_EQ(game::UpgradeManager::ReadPower(prefs, gm().config.dataGame), 10);
    EXPECT_EQ(prefs.GetInt("power"), 10);
    prefs.SetInt("maxpower", -4);
    EXPECT_EQ(game::UpgradeManager::ReadMaxPower(prefs, gm().config.dataGame), 0);
}

TEST_F(MenuScreens, EndlessFromHomePlaysLevelOneEndless) {
    prefs.SetInt("level", 3);
    StartUp();
    // A banner up on home goes away once endless play starts.
    platform::StandInAds& ads = *game::API::Ins().standInAds();
    ads.SetLoadsSucceed(platform::AdKind::Banner, true);
    for (int i = 0; i < 10 && !ads.bannerVisible(); ++i) {
        game::API::Ins().ShowBanner();
        Frames(1);
    }
    ASSERT_TRUE(ads.bannerVisible());
    Click("Endless");
    EXPECT_FALSE(ads.bannerVisible());
    EXPECT_EQ(screen(), ScreenId::GAMEPLAY);
    EXPECT_TRUE(gm().isEndless);
    EXPECT_EQ(gm().level, 1);
    EXPECT_EQ(prefs.GetInt("level"), 3) << "endless play does not touch the chosen level";
    EXPECT_FALSE(prefs.HasKey("FirstPlay"));
    PlayUntilPlaying();
    EXPECT_TRUE(log.Contains("[Analytics] Play Type=EndLess") || !log.Contains("Type=Classic"));
}

// Dashes up to the highest open level are open, the rest locked; a later
// visit after a win recolours up to the new button.
TEST_F(MenuScreens, TheTrailShowsTheLevelsPassed) {
    prefs.SetInt("max", 4);
    StartUp();
    Click("Start");
    auto openDashes = [&] {
        const engine::GameObject* trail = Find("Canvas/SelectLevel/Trail");
        int open = 0, all = 0;
        for (int i = 0; trail && i < trail->childCount(); ++i) {
            const engine::UiImage* img = trail->GetChild(i)->GetComponent<engine::UiImage>();
            if (!img) continue;
            ++all;
            open += img->sprite() == "dot_open";
        }
        return std::pair<int, int>(open, all);
    };
    const auto [open4, all] = openDashes();
    // Eleven legs of twenty line points, a dash every fourth: 55 dashes. The
    // trail runs open up to the next level's button (level 5, 80 line points
    // in); the dash within reach of it, one before, is the first locked one.
    EXPECT_EQ(all, 55);
    EXPECT_EQ(open4, 19);
    for (int level = 1; level <= 12; ++level)
        EXPECT_EQ(Interactable("Level" + std::to_string(level)), level <= 4) << level;
    Click("Back");
    gm().level = 4;
    game::SelectLevelManager::SetNextLevel();
    EXPECT_EQ(prefs.GetInt("max"), 5);
    Click("Start");
    EXPECT_EQ(openDashes().first, 24);
    EXPECT_TRUE(Interactable("Level5"));
    EXPECT_NE(Find("Canvas/SelectLevel/Levels/Level5/Marker"), nullptr);
}

TEST_F(MenuScreens, TheVideoOfferPaysFiveHundredCoinsOnce) {
    game::API::standInVideoReady = true;
    StartUp();
    Click("Start");
    Frames(2);
    ASSERT_TRUE(Shown("Canvas/SelectLevel/AddCoin"));
    game::API::Ins().standInAds()->SetCountdownSeconds(0);
    Click("AddCoin");
    ASSERT_TRUE(Shown("Canvas/SelectLevel/Video"));
    Click("Yes");
    EXPECT_FALSE(Shown("Canvas/SelectLevel/Video"));
    Frames(5);
    Click("AdvertClose");
    Frames(5);
    EXPECT_EQ(gm().coin, 500);
    EXPECT_EQ(Get<engine::UiText>("Canvas/SelectLevel/Coin")->text(), "500");
    Frames(60);
    EXPECT_EQ(gm().coin, 500) << "one video, one reward";
    // Declining pays nothing.
    if (Shown("Canvas/SelectLevel/AddCoin")) {
        Click("AddCoin");
        Click("No");
        Frames(30);
        EXPECT_EQ(gm().coin, 500);
    }
}

TEST_F(MenuScreens, TheReminderToggleDecidesWhatLeavingTheGameSchedules) {
    StartUp();
    EXPECT_EQ(SpriteOf("Canvas/Home/Notice"), "bell_on") << "no stored setting: reminders on";
    auto leave = [&](engine::AppEvent e) {
        world.input().PushAppEvent(e);
        Frames(1);
    };
    leave(engine::AppEvent::Pause);
    ASSERT_EQ(notifications.pending().size(), 1u);
    const platform::Reminder& r = notifications.pending()[0];
    EXPECT_EQ(r.id, 1);
    EXPECT_EQ(r.delayMs, 72000000);
    EXPECT_EQ(r.intervalMs, 72000000);
    EXPECT_EQ(r.text, "Come back and get new best score!");
    leave(engine::AppEvent::Resume);
    EXPECT_TRUE(notifications.pending().empty()) << "coming back withdraws it";
    leave(engine::AppEvent::Pause);
    leave(engine::AppEvent::QuitRequested);
    EXPECT_EQ(notifications.pending().size(), 1u) << "two departures leave one reminder";
    leave(engine::AppEvent::Resume);

    // The toggle acts at once, without the press animation.
    world.input().PushClickButton("Notice");
    Frames(1);
    EXPECT_EQ(prefs.GetInt("NotificationSetting"), 0);
    EXPECT_EQ(SpriteOf("Canvas/Home/Notice"), "bell_off");
    leave(engine::AppEvent::Pause);
    EXPECT_TRUE(notifications.pending().empty());
    leave(engine::AppEvent::Resume);
    Click("Notice");
    EXPECT_EQ(prefs.GetInt("NotificationSetting"), 1);
    EXPECT_EQ(SpriteOf("Canvas/Home/Notice"), "bell_on");
}

TEST_F(MenuScreens, RateAndMoreGamesOpenTheirLinksAndSharingCopiesTheGamesLink) {
    StartUp();
    Click("Rate");
    Click("MoreGame");
    ASSERT_EQ(links.opened.size(), 2u);
    EXPECT_EQ(links.opened[0], std::string("market://details?id=") + game::API::kApplicationId);
    EXPECT_EQ(links.opened[1], game::API::Ins().URL_MORE_ANDROID);
    game::API::Ins().OpenURL("file:///etc/passwd");
    game::API::Ins().OpenURL("javascript:alert(1)");
    EXPECT_EQ(links.opened.size(), 2u) << "only http, https and market links";
    game::API::Ins().ShareApp();
    EXPECT_EQ(links.clipboard, game::API::StoreWebLink());
    EXPECT_TRUE(log.Contains("on the clipboard"));
    EXPECT_FALSE(game::API::IsAndroid());
    EXPECT_FALSE(game::API::IsIOS());
    EXPECT_TRUE(game::API::Ins().IsPortrail());
}

}  // namespace
