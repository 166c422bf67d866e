#include "stage/load_map.h"

#include <gtest/gtest.h>

#include "engine/game_object.h"
#include "shell/event_dispatcher.h"
#include "../shell/shell_fixture.h"

namespace {

using game::LoadMap;

class LoadMapTest : public shelltest::ShellFixture {
protected:
    LoadMap& runner() const { return *Get<LoadMap>("LoadMap"); }
};

TEST_F(LoadMapTest, InitStartsTheChosenMapInPlay) {
    LoadShell();
    Frames(1);
    gm().level = 7;
    LoadMap::idBoss = 2;
    LoadMap::countWave = 9;
    LoadMap::currentWave = 4;
    prefs.DeleteKey("map");
    runner().Init();
    EXPECT_EQ(LoadMap::idMap, 7);
    EXPECT_EQ(LoadMap::idBoss, -1);
    EXPECT_EQ(LoadMap::countWave, 1);
    EXPECT_EQ(LoadMap::currentWave, 1);
    EXPECT_EQ(prefs.GetInt("map"), 1);
    EXPECT_EQ(game::GamePlayManager::state, game::PlayState::PLAY);
    // An existing "map" is left alone.
    prefs.SetInt("map", 6);
    runner().Init();
    EXPECT_EQ(prefs.GetInt("map"), 6);
}

TEST_F(LoadMapTest, ResetDataClearsTheFieldAndResetsTheRun) {
    EnterPlay();
    gpm().SetBullet(3);
    gpm().typeBullet = game::BulletKind::Bullet3;
    gpm().SetScore(77);
    int disables = 0;
    game::EventDispatcher::Instance().RegisterListener(game::EventId::Disable, *Get<LoadMap>("LoadMap"),
                                                       [&](const game::EventPayload&) { ++disables; });
    runner().ResetData();
    EXPECT_EQ(disables, 1);
    EXPECT_EQ(gpm().bullet, 1);
    EXPECT_EQ(gpm().typeBullet, game::BulletKind::Bullet1);
    EXPECT_EQ(gpm().score, 0);
    EXPECT_EQ(game::GamePlayManager::state, game::PlayState::PLAY);  // the ship's re-initialisation
}

TEST_F(LoadMapTest, ResetDataWithoutAPlayStateOwnerDoesNothing) {
    engine::GameObject* o = world.CreateObject("LoadMap");
    auto* alone = o->AddComponent<LoadMap>();
    alone->ResetData();
    EXPECT_FALSE(game::EventDispatcher::HasInstance());
}

}  // namespace
