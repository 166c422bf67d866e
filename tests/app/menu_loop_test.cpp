// The menu loop of the shipped game, driven through its real buttons: start-up,
// home, the level list, the pre-level shop and into a map, and what the
// stored state may and may not do to them.
#include <gtest/gtest.h>

#include <vector>

#include "engine/ui_text.h"
#include "enemies/item.h"
#include "player/item_shop.h"
#include "player/panel_shop.h"
#include "player/shop_stock.h"
#include "ui/component_extensions.h"
#include "shell/screens/select_level_manager.h"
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

// A level without a shipped map gives the stage's clear error and the player
// is back on the level list, with nothing bought spent.
TEST_F(MenuLoop, ALevelWithoutAMapReturnsToTheLevelList) {
    prefs.SetInt("max", 12);
    prefs.SetInt("Rocket", 2);
    StartUp();
    Click("Start");
    EXPECT_TRUE(Interactable("Level12"));
    Click("Level12");
    Click("Start");
    Frames(120);
    EXPECT_EQ(screen(), ScreenId::SELECTLEVEL);
    EXPECT_TRUE(log.Contains("Maps/Map12: no such stage script"));
    EXPECT_EQ(prefs.GetInt("Rocket"), 2);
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
        if (c.held < 12) EXPECT_FALSE(Interactable("Level" + std::to_string(c.held + 1)));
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
