// Space enemies and meteors brought on by their spawn routines inside real
// waves: the entries' ordinals and the drawn carriers, the bonus reaching the
// carrier and on to the player, and enemy objects reused from wave to wave.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "enemies/enemy_space.h"
#include "enemies/item.h"
#include "enemies/thien_thach.h"
#include "engine/game_object.h"
#include "engine/random.h"
#include "stage_fixture.h"

namespace {

using game::BulletKind;
using game::LoadMap;
using engine::Vec3;

class WaveCastTest : public stagetest::StageFixture {
protected:
    // Starts wave n of the running map at once, its carriers drawn from the
    // given script of draws (the count first, then one ordinal per carrier).
    void StartWave(int n, std::deque<float> carrierDraws) {
        for (game::Enemy* e : ActiveEnemies()) e->gameObject().SetActive(false);
        LoadMap::currentWave = n;
        engine::Random::Script(std::move(carrierDraws));
        runner().StartRoutine(runner().RunWave());
        engine::Random::ClearScript();
    }

    std::vector<game::EnemySpace*> SpaceEnemies() const {
        std::vector<game::EnemySpace*> out;
        Object("LoadMap")->GetComponentsInChildren(out, false);
        return out;
    }
    std::vector<game::ThienThach*> Meteors() const {
        std::vector<game::ThienThach*> out;
        Object("Meteors")->GetComponentsInChildren(out, false);
        return out;
    }
    int BonusItems(BulletKind kind) const {
        std::vector<game::Item*> items;
        Object("EnemyManager")->GetComponentsInChildren(items, false);
        return int(std::count_if(items.begin(), items.end(), [kind](game::Item* i) {
            return i->typeItem == game::ItemType::BonusBullet && i->weaponKind == kind;
        }));
    }
};

constexpr const char* kCastMap =
    "tile=hold\nbonus=0,0\n[0,1,1,4,1000,1,1]\n"
    ";\n"
    "tile=ships\nbonus=1,1,1\n"
    "[6,5,1,4,0,1,1][6,5,3,4,1,1,-1]\n"
    "[0,3,5,4,0,1,1]\n"
    ";\n"
    "tile=rocks\nthienthach=1\nspeed=1\nbonus=1,1,2\n"
    "[0,4,1,0,0,1,1][0,4,3,0,0.5,1,1]\n";

TEST_F(WaveCastTest, SpaceEnemiesAreParkedFromTheSpawnFrameAndTheDrawnCarrierGetsItsBonus) {
    WriteMap(4, kCastMap);
    Play(4);
    ASSERT_EQ(LoadMap::countWave, 3) << LogText();
    // One carrier, drawn as ordinal 2: the second ship (counting on across
    // the group line), not the first nor the plain enemy after it.
    StartWave(2, {0.5f, 0.7f});
    ASSERT_TRUE(RunUntil([&] { return SpaceEnemies().size() == 2; }, 2.5f));
    for (game::EnemySpace* e : SpaceEnemies()) {
        // Made at once, shrunk and parked, holding the wave open.
        EXPECT_EQ(e->transform().localScale().x, 0);
        EXPECT_NEAR(e->transform().position().x, 5, 0.6f);
        EXPECT_EQ(e->idBonus, BulletKind::None);
        EXPECT_TRUE(e->CanComeOnScreen());
    }
    Frames(2);
    game::EnemySpace* first = SpaceEnemies()[0];
    game::EnemySpace* second = SpaceEnemies()[1];
    EXPECT_TRUE(first->isInit);
    EXPECT_FALSE(second->isInit) << "still waiting for its second";
    EXPECT_TRUE(LoadMap::isSpawned);
    EXPECT_GT(first->transform().localPosition().x, 4.5f) << "arrow 1 enters from the right";
    ASSERT_TRUE(RunUntil([&] { return second->isInit; }, 1.2f));
    EXPECT_NEAR(second->transform().localPosition().x, -5, 0.2f) << "arrow -1 from the left";
    EXPECT_EQ(first->idBonus, BulletKind::None);
    EXPECT_EQ(second->idBonus, BulletKind::Bullet2);
    for (game::Enemy* e : ActiveEnemies()) {
        if (!dynamic_cast<game::EnemySpace*>(e)) {
            EXPECT_EQ(e->idBonus, BulletKind::None) << "ordinal 3";
        }
    }

    // The carrier's bonus goes to the enemy it releases, and out when that dies.
    ASSERT_TRUE(RunUntil([&] { return !world.tweens().IsTweening(&second->gameObject()); }, 3));
    const size_t before = ActiveEnemies().size();
    second->gameObject().SendMessage("TakeDamage", 5.0f);
    ASSERT_EQ(ActiveEnemies().size(), before + 1);
    game::Enemy* released = ActiveEnemies().back();
    EXPECT_EQ(released->idBonus, BulletKind::Bullet2);
    released->gameObject().SendMessage("TakeDamage", 50.0f);
    EXPECT_EQ(BonusItems(BulletKind::Bullet2), 1);
}

TEST_F(WaveCastTest, MeteorsOfAWaveComeByOrdinalAndTheCarrierDropsItsBonus) {
    WriteMap(4, kCastMap);
    Play(4);
    ASSERT_EQ(LoadMap::countWave, 3) << LogText();
    StartWave(3, {0.5f, 0.6f});  // the carrier is ordinal 1
    ASSERT_TRUE(RunUntil([&] { return Meteors().size() == 1; }, 2.5f));
    game::ThienThach* first = Meteors()[0];
    EXPECT_EQ(first->dropBonus, BulletKind::Bullet3);
    // From the top at its column, above the screen, falling.
    EXPECT_NEAR(first->transform().position().x, 1 - 3 / 2, 1e-4f);
    ASSERT_TRUE(RunUntil([&] { return Meteors().size() == 2; }, 1));
    EXPECT_EQ(Meteors()[1]->dropBonus, BulletKind::None);
    ASSERT_TRUE(RunUntil([&] { return first->transform().position().y < 3; }, 3));
    first->gameObject().SendMessage("TakeDamage", 10.0f);
    EXPECT_EQ(BonusItems(BulletKind::Bullet3), 1);
    EXPECT_EQ(BonusItems(BulletKind::None), 0);
}

// Three waves of the same three kinds: once shot down, the enemies of one
// wave are the objects of the next; no new ones are made.
TEST_F(WaveCastTest, PooledEnemiesAndMeteorsAreReusedFromWaveToWave) {
    const std::string formation = "bonus=0,0\n[0,2,1,4,0,0.5,1][0,2,3,4,0,0.5,1][1,2,5,4,0,0.5,1]\n";
    const std::string rocks = "thienthach=1\nspeed=3\nbonus=0,0\n[0,1,1,2,0,1,1][0,1,2,2,0,1,1]\n";
    WriteMap(4, "tile=a\n" + formation + ";\ntile=r\n" + rocks + ";\ntile=b\n" + formation + ";\ntile=s\n" + rocks +
                    ";\ntile=c\n" + formation);
    Play(4);
    ASSERT_EQ(LoadMap::countWave, 5) << LogText();
    std::vector<engine::GameObject*> firstObjects;
    std::vector<engine::GameObject*> firstRocks;
    for (int wave = 1; wave <= 5; ++wave) {
        SCOPED_TRACE(wave);
        ASSERT_TRUE(RunUntil([&] { return LoadMap::currentWave == wave && LoadMap::isSpawned; }, 8)) << LogText();
        const bool meteors = wave % 2 == 0;
        if (meteors) {
            ASSERT_TRUE(RunUntil([&] { return Meteors().size() == 2; }, 2));
            std::vector<engine::GameObject*> objects;
            for (game::ThienThach* m : Meteors()) objects.push_back(&m->gameObject());
            if (firstRocks.empty()) firstRocks = objects;
            for (engine::GameObject* o : objects)
                EXPECT_NE(std::find(firstRocks.begin(), firstRocks.end(), o), firstRocks.end()) << "a reused meteor";
            for (game::ThienThach* m : Meteors()) {
                ASSERT_TRUE(RunUntil([&] { return m->transform().position().y < 4; }, 2));
                m->gameObject().SendMessage("TakeDamage", 5.0f);
            }
            continue;
        }
        ASSERT_TRUE(RunUntil([&] { return ActiveEnemies().size() == 3; }, 3));
        ASSERT_TRUE(RunUntil([&] { return ActiveEnemies()[0]->isArrived; }, 3));
        std::vector<engine::GameObject*> objects;
        for (game::Enemy* e : ActiveEnemies()) objects.push_back(&e->gameObject());
        if (firstObjects.empty()) firstObjects = objects;
        for (engine::GameObject* o : objects)
            EXPECT_NE(std::find(firstObjects.begin(), firstObjects.end(), o), firstObjects.end()) << "a reused enemy";
        EXPECT_EQ(Object("LoadMap")->childCount(), 3) << "no new enemy objects";
        for (game::Enemy* e : ActiveEnemies()) e->gameObject().SendMessage("TakeDamage", 5.0f);
    }
    EXPECT_EQ(Object("Meteors")->childCount(), 2);
}

}  // namespace

namespace {

// Endless play goes through the twelve maps in order and round to the first
// again. A boss's death moves on at once, and nothing it leaves behind ends
// the next map's first wave before that wave's one late enemy has come.
TEST_F(WaveCastTest, EndlessPlayRunsTheTwelveMapsAndWrapsToTheFirst) {
    for (int n = 1; n <= 12; ++n) WriteMap(n, "tile=m" + std::to_string(n) + "\nbonus=0,0\n[0,1,1,4,0,0.5,1]\n");
    WriteMap(5, "tile=a\nbonus=0,0\n[0,1,1,4,0,0.5,1]\n;\ntile=boss\nboss=1\n");
    WriteMap(6, "tile=late\nbonus=0,0\n[0,1,2,4,1,0.5,1]\n");
    LoadStage();
    Frames(1);
    gm().isEndless = true;
    gm().level = 1;
    gm().ChangeState(game::ScreenId::GAMEPLAY);
    Frames(60);
    ASSERT_EQ(LoadMap::idMap, 1) << LogText();
    std::vector<int> visited{LoadMap::idMap};
    while (visited.size() < 14) {
        SCOPED_TRACE(LoadMap::idMap);
        if (LoadMap::idBoss != -1) {
            ASSERT_TRUE(RunUntil([&] { return ActiveEnemies().size() == 1; }, 4)) << LogText();
            ActiveEnemies()[0]->gameObject().SendMessage("TakeDamage", 50.0f);
            ASSERT_TRUE(RunUntil([&] { return runner().boss.Get() && runner().boss->activeSelf(); }, 5)) << LogText();
            runner().boss->SendMessage("TakeDamage", 5000.0f);
            // The next map began with the death; its only enemy comes 1 s
            // after its 2 s lead-in, and its wave waits for it.
            EXPECT_EQ(LoadMap::idMap, 6);
            Frames(140);
            EXPECT_EQ(LoadMap::idMap, 6);
            EXPECT_EQ(LoadMap::currentWave, 1);
            visited.push_back(LoadMap::idMap);
            continue;
        }
        ASSERT_TRUE(RunUntil([&] { return ActiveEnemies().size() == 1; }, 5)) << LogText();
        const int map = LoadMap::idMap;
        ActiveEnemies()[0]->gameObject().SendMessage("TakeDamage", 50.0f);
        ASSERT_TRUE(RunUntil([&] { return LoadMap::idMap != map; }, 5)) << LogText();
        visited.push_back(LoadMap::idMap);
    }
    EXPECT_EQ(visited, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 1, 2}));
}

}  // namespace
