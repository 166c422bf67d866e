/*
 * Tests the stage runner at two levels. The geometry tests call its position and path functions on
 * a nearly empty world, with the static grid settings put in by hand. The stage tests write a
 * script, enter play through the game manager and then step frames until the wave counter, play
 * state or enemies show the expected result. A script must be written before Play, which is where
 * it gets loaded. Grid, wave counters and play state are static, so a test may also set them
 * directly to reach a case.
 */
#include "stage/load_map.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "enemies/enemy.h"
#include "enemies/item.h"
#include "engine/game_object.h"
#include "engine/random.h"
#include "engine/tween.h"
#include "shell/event_dispatcher.h"
#include "stage_fixture.h"

namespace {

using game::InfoEnemy;
using game::LoadMap;
using game::PlayState;
using engine::Vec3;

// The tolerance applies to each axis by itself, not to the distance between the points.
void ExpectNear(Vec3 a, Vec3 b, const char* what, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps) << what;
    EXPECT_NEAR(a.y, b.y, eps) << what;
    EXPECT_NEAR(a.z, b.z, eps) << what;
}

// The size check must be an ASSERT: it leaves the helper before the loop could index past the end
// of the shorter list.
void ExpectPath(const std::vector<Vec3>& got, const std::vector<Vec3>& want, const char* what) {
    ASSERT_EQ(got.size(), want.size()) << what;
    for (size_t i = 0; i < got.size(); ++i) ExpectNear(got[i], want[i], what);
}

// Column, row and side are the only values set; everything else keeps the InfoEnemy defaults.
InfoEnemy Entry(int dx, int dy, int arrow) {
    InfoEnemy e;
    e.dx = dx;
    e.dy = dy;
    e.Arrow = arrow;
    return e;
}

// --------------------------------------------------------------- geometry

TEST(LoadMapGeometry, SlotsMeteorSlotsAndTheFourEntryShapes) {
    engine::World world;
    LoadMap* map = world.CreateObject("LoadMap")->AddComponent<LoadMap>();
    // The grid is static and other tests change it, so it is set before anything is computed. With
    // 7 columns and a cell of 0.8, column c lies at x = (c - 3.5) * 0.8 and row r at y = -r * 0.8:
    // column 3 gives -0.4, and column 2 in row 1 gives (-1.2, -0.8).
    LoadMap::columns = 7;
    LoadMap::cellSize = 0.8f;
    ExpectNear(LoadMap::SlotPosition(3, 0), {-0.4f, 0, 0}, "odd columns leave the centre line free");
    ExpectNear(LoadMap::SlotPosition(2, 1, -1), {-1.2f, -0.8f, 0}, "-1 means the cell size");
    ExpectNear(LoadMap::SlotPosition(2, 1, 0), {0, 0, 0}, "a scale of 0 is used as it is");
    // Here the half is the whole number 3, so column 2 gives 2 - 3 = -1, with no cell size applied
    // to x.
    ExpectNear(LoadMap::MeteorPosition(2, 1), {-1, 0.8f, 0}, "meteor slots: column unscaled, row up");

    const Vec3 start{-4, 2, 0};
    ExpectPath(map->MakeSidePath({5, 2, 0}, Entry(2, 1, 1)), {{5, 2, 0}, {3, 2, 0}, {3, -0.8f, 0}, {-1.2f, -0.8f, 0}},
               "side");
    // Arrow -1 flips the sign of x in the first three points; the slot at the end is the same for
    // both sides.
    ExpectPath(map->MakeSidePath({5, 2, 0}, Entry(2, 1, -1)),
               {{-5, 2, 0}, {-3, 2, 0}, {-3, -0.8f, 0}, {-1.2f, -0.8f, 0}}, "side, mirrored");
    // The points are fractions of the way from start to slot, which is 2.8 right and 2.8 down
    // here. The second one is 0.2 across and 0.3 above the start: -4 + 0.56 = -3.44 and 2 + 0.84 =
    // 2.84.
    ExpectPath(LoadMap::MakeCurvePath(start, Entry(2, 1, 1)),
               {{-4, 2, 0}, {-3.44f, 2.84f, 0}, {-2.6f, 2, 0}, {-2.04f, 1.72f, 0}, {-1.48f, 0.88f, 0},
                {-1.34f, 0.32f, 0}, {-1.2f, -0.8f, 0}},
               "curve");
    // Shares its first three points with the curve, but is already above the slot's column at the
    // fifth point and falls straight down from there.
    ExpectPath(LoadMap::MakeDropPath(2, 1, start),
               {{-4, 2, 0}, {-3.44f, 2.84f, 0}, {-2.6f, 2, 0}, {-2.04f, 1.16f, 0}, {-1.2f, 0.32f, 0},
                {-1.2f, -0.24f, 0}, {-1.2f, -0.8f, 0}},
               "drop");
    ExpectPath(LoadMap::MakeDropPath(5, 1, start),
               {{4, 2, 0}, {3.44f, 2.84f, 0}, {2.6f, 2, 0}, {2.04f, 1.16f, 0}, {1.2f, 0.32f, 0}, {1.2f, -0.24f, 0},
                {1.2f, -0.8f, 0}},
               "drop, right half mirrored");
    // The row entries begin three cells outside the grid: (-3 - 3.5) * 0.8 = -5.2 on the left and
    // (9 - 3.5) * 0.8 = 4.4 on the right.
    ExpectPath(LoadMap::MakeRowPath(2, 1), {{-5.2f, -0.8f, 0}, {-1.2f, -0.8f, 0}}, "row from the left");
    ExpectPath(LoadMap::MakeRowPath(5, 1), {{4.4f, -0.8f, 0}, {1.2f, -0.8f, 0}}, "row from the right");
    // Column 3 of 7: mirrored for the drop (integer half) but from the left for the row (real half).
    EXPECT_GT(LoadMap::MakeDropPath(3, 1, start).front().x, 0);
    EXPECT_LT(LoadMap::MakeRowPath(3, 1).front().x, 0);

    // The side path starts relative to where the stage object stands.
    map->gameObject().transform().SetPosition({0, 8, 0});
    // The given start is a world position and the path is local to the stage object: with that
    // object at y 8, a start at y 6 becomes 6 - 8 = -2.
    ExpectNear(map->MakeSidePath({5, 6, 0}, Entry(0, 4, 1)).front(), {5, -2, 0}, "side start, relative");
}

TEST(LoadMapGeometry, BonusCarriersAreDrawnFromTheWaveBonusList) {
    engine::World world;
    LoadMap* map = world.CreateObject("LoadMap")->AddComponent<LoadMap>();
    engine::Random::Seed(11);
    LoadMap::infoWave = game::InfoWave{};
    EXPECT_TRUE(map->PickBonusCarriers(0).empty()) << "a boss wave has no entries to carry anything";
    // Tracks the largest draw, so the test shows not only that 4 is never exceeded but also that
    // it is reached.
    size_t most = 0;
    for (int i = 0; i < 200; ++i) {
        const auto carriers = map->PickBonusCarriers(6);
        EXPECT_LE(carriers.size(), 4u);
        most = std::max(most, carriers.size());
        for (int32_t c : carriers) {
            EXPECT_GE(c, 0);
            EXPECT_LT(c, 6);
        }
    }
    EXPECT_EQ(most, 4u);
    // A list that begins with 2, 2 fixes the number of carriers at two, whatever the random draw.
    LoadMap::infoWave.Bonus = {2, 2, 1};
    EXPECT_EQ(map->PickBonusCarriers(3).size(), 2u);
}

// ----------------------------------------------------------- a whole stage

using StageTest = stagetest::StageFixture;

// A line with ";" separates the waves. In an entry the first value picks the enemy template, the
// third is the column, the fourth the row, the fifth the delay and the last the side. The first
// wave thus fills columns 0, 3 and 6 of row 4, with delays 0, 0.2 and 0.4.
constexpr const char* kTwoWaves =
    "tile=one\n"
    "type=0\n"
    "start=5,6\n"
    "bonus=0,0\n"
    "[0,2,0,4,0,1,1][0,2,3,4,0.2,1,1][1,2,6,4,0.4,1,-1]\n"
    ";\n"
    "tile=two\n"
    "type=3\n"
    "bonus=0,0\n"
    "[0,1,1,4,0,1,1][0,1,5,4,0,1,1]\n";

TEST_F(StageTest, FormationEnemiesFlyIntoTheirSlotsAndTheMapMovesOnOnlyInPlay) {
    WriteMap(4, kTwoWaves);
    Play(4);
    ASSERT_EQ(game::GamePlayManager::state, PlayState::PLAY) << LogText();
    EXPECT_EQ(LoadMap::countWave, 2);
    EXPECT_EQ(LoadMap::currentWave, 1);
    // The lead-in, then the three enemies with their delays; each flight takes
    // 2 x time x speed = 2 s.
    ASSERT_TRUE(RunUntil([&] { return ActiveEnemies().size() == 3; }, 4)) << LogText();
    EXPECT_TRUE(LoadMap::isSpawned);
    ASSERT_TRUE(RunUntil(
        [&] {
            auto enemies = ActiveEnemies();
            return std::all_of(enemies.begin(), enemies.end(), [](game::Enemy* e) { return e->isArrived; });
        },
        4));
    for (game::Enemy* e : ActiveEnemies()) {
        // At rest in its slot, in the stage object's (swaying) local space.
        ExpectNear(e->gameObject().transform().localPosition(), e->slotPosition, "slot");
        const Vec3 slot = e->slotPosition;
        // Row 4 with a cell of 0.8 lies at y = -3.2.
        EXPECT_NEAR(slot.y, -4 * 0.8f, 1e-4f);
    }
    // Shot down while the game is paused: the wave is over, the next waits for PLAY.
    game::GamePlayManager::state = PlayState::PAUSE;
    // ActiveEnemies returns a new vector, so enemies may go away during the loop without
    // disturbing it.
    for (game::Enemy* e : ActiveEnemies()) e->gameObject().SendMessage("TakeDamage", 50.0f);
    ASSERT_TRUE(RunUntil([&] { return ActiveEnemies().empty(); }, 2));
    // One second with the field empty: only the paused state keeps the counter back here.
    Frames(50);
    EXPECT_EQ(LoadMap::currentWave, 1);
    game::GamePlayManager::state = PlayState::PLAY;
    // A single frame is enough, so the wait looks at the play state again every frame.
    Frames(1);
    EXPECT_EQ(LoadMap::currentWave, 2);
    // The second wave: a row entry from the left end of the grid.
    ASSERT_TRUE(RunUntil([&] { return ActiveEnemies().size() == 2; }, 4));
    EXPECT_NEAR(LoadMap::cellSize, 0.8f, 1e-6f);
    // The column count belongs to the current wave; it is no longer the 7 the fixture set.
    EXPECT_EQ(LoadMap::columns, 5);
}

TEST_F(StageTest, PathWaveEnemiesAreParkedForAFrameThenFollowTheirSidesPath) {
    // Arrow -1 takes the first name, 1 the second; names are trimmed.
    WriteMap(4, "tile=paths\npath=PathLeftS, PathRightS\nspeed=3\nbonus=0,0\n[0,2,0,0,0,1,-1][1,2,0,0,1,1,1]\n");
    Play(4);
    ASSERT_EQ(game::GamePlayManager::state, PlayState::PLAY) << LogText();
    // Both exist, shrunk to nothing, from the end of the lead-in on.
    ASSERT_TRUE(RunUntil([&] { return ActiveEnemies().size() == 2; }, 3));
    for (game::Enemy* e : ActiveEnemies()) {
        // Parked at (5, 5); the swaying stage object carries it a little since.
        ExpectNear(e->gameObject().transform().position(), {5, 5, 0}, "parked", 0.05f);
        EXPECT_EQ(e->gameObject().transform().localScale().x, 0);
    }
    Frames(2);
    game::Enemy* left = nullptr;
    game::Enemy* right = nullptr;
    // Entry type 0 is TestEnemyA, whose kind is Enemy1, and it carries Arrow -1. The other entry
    // is TestEnemyB, so the kind tells the two sides apart.
    for (game::Enemy* e : ActiveEnemies()) (e->typeEnemy == game::EnemyType::Enemy1 ? left : right) = e;
    ASSERT_TRUE(left && right);
    // On its path's start; the one with no delay sets out and raises the flag.
    EXPECT_LT(left->gameObject().transform().position().x, 0) << "PathLeftS starts on the left";
    EXPECT_GT(right->gameObject().transform().position().x, 0) << "PathRightS starts on the right";
    EXPECT_TRUE(LoadMap::isSpawned);
    EXPECT_EQ(left->gameObject().transform().localScale().x, 1);
    EXPECT_EQ(right->gameObject().transform().localScale().x, 0) << "still waiting for its delay";
    // The right enemy's delay is 1 second, well inside the 2 seconds allowed.
    ASSERT_TRUE(RunUntil([&] { return right->gameObject().transform().localScale().x == 1; }, 2));
    EXPECT_FALSE(left->isArrived) << "named paths never end in a formation slot";
    EXPECT_EQ(LogText().find("couldn't find path"), std::string::npos) << LogText();
}

TEST_F(StageTest, AMapWithoutBossAsksForTheNextLevelOnceAfterItsLastWave) {
    WriteMap(4, "tile=only\nbonus=0,0\n[0,1,1,4,0,0.5,1]\n");
    Play(4);
    ASSERT_EQ(game::GamePlayManager::state, PlayState::PLAY) << LogText();
    ASSERT_TRUE(RunUntil([&] { return ActiveEnemies().size() == 1; }, 3));
    EXPECT_EQ(game::GameManager::Instance().isEndless, false);
    ActiveEnemies()[0]->gameObject().transform().SetPosition({0, 0, 0});
    ActiveEnemies()[0]->gameObject().SendMessage("TakeDamage", 5.0f);
    // The map has one wave, so a counter of 2 means it has moved past the last one.
    ASSERT_TRUE(RunUntil([&] { return LoadMap::currentWave == 2; }, 3));
    // The level-complete wait (2 s without a boss) ends in NEXTLEVEL.
    ASSERT_TRUE(RunUntil([&] { return game::GamePlayManager::state == PlayState::NEXTLEVEL; }, 3));
    // Asking again changes nothing: one level is paid once.
    game::GamePlayManager::state = PlayState::PLAY;
    runner().NextWave();
    // Four seconds, longer than the level-complete wait, so a second request would have changed
    // the state by now.
    Frames(200);
    EXPECT_EQ(game::GamePlayManager::state, PlayState::PLAY);
}

TEST_F(StageTest, EndlessPlayMovesOnOnlyAtTheLastWaveAndGoesRoundTheMaps) {
    WriteMap(1, "tile=a\nbonus=0,0\n[0,1,1,4,0,1,1]\n;\ntile=b\nbonus=0,0\n[0,1,1,4,0,1,1]\n");
    WriteMap(2, "tile=c\nbonus=0,0\n[1,1,1,4,0,1,1]\n");
    // The base fixture wrote maps 1 to 12; removing 3 to 12 leaves two maps to go round.
    for (int n = 3; n <= 12; ++n) std::filesystem::remove(dir_ / "Maps" / ("Map" + std::to_string(n) + ".txt"));
    Play(1);
    ASSERT_EQ(LoadMap::countWave, 2) << LogText();
    runner().NextEndlessMap();
    EXPECT_EQ(LoadMap::idMap, 1) << "wave 1 of 2: not yet";
    // Puts the counter on the last wave by hand instead of playing the first one out.
    LoadMap::currentWave = 2;
    runner().NextEndlessMap();
    EXPECT_EQ(LoadMap::idMap, 2);
    EXPECT_EQ(LoadMap::currentWave, 1);
    EXPECT_EQ(LoadMap::countWave, 1);
    // There is no map 3: endless play starts again from map 1.
    runner().NextEndlessMap();
    EXPECT_EQ(LoadMap::idMap, 1);
    // Two waves again shows that the script of map 1 was really loaded, not just its number set.
    EXPECT_EQ(LoadMap::countWave, 2);
}

TEST_F(StageTest, ABrokenOrMissingScriptStartsNothingAndKeepsWhatWasBought) {
    struct Case {
        const char* script;  // nullptr: no script at all
        const char* mentions;
    };
    // The stage has seven enemy templates, 0 to 6, so type 7 has none. Row -2 puts the slot 1.6
    // above the stage object at y 8, so at 9.6, beyond the view's half height of 6.4.
    const Case cases[] = {
        {nullptr, "Maps/Map4"},
        {"tile=a\n[0,1,1,x,0,1,1]\n", "Maps/Map4 line 2"},
        {"tile=a\n[7,1,1,3,0,1,1]\n", "Maps/Map4 line 2"},
        {"tile=a\nbonus=0,0\n", "Maps/Map4"},
        // Maps that would start and never end, or end before they begin.
        {"", "Maps/Map4 line 1: the script has no wave"},
        {"tile=a\n[0,1,1,-2,0,1,1]\n", "Maps/Map4 line 2: entry 1 slot"},
        {"tile=a\npath=PathNowhere\n[0,1,1,0,0,1,1]\n", "Maps/Map4 line 2: path="},
        {"tile=a\nbonus=0,99999,0\n[0,1,1,4,0,1,1]\n", "Maps/Map4 line 2: bonus="},
    };
    for (const Case& c : cases) {
        // The fixture's own Map4 has to go as well, or the case without a script would find a good
        // one.
        std::filesystem::remove(dir_ / "Maps" / "Map4.txt");
        if (c.script) WriteMap(4, c.script);
        prefs.SetInt("Bullet2", 3);
        // Without this, the message of an earlier case could satisfy the search of a later one.
        log.Clear();
        Play(4);
        EXPECT_EQ(LoadMap::countWave, 0) << c.mentions;
        EXPECT_EQ(game::GameManager::currentScreen(), game::ScreenId::SELECTLEVEL) << c.mentions;
        EXPECT_NE(LogText().find(c.mentions), std::string::npos) << LogText();
        EXPECT_EQ(prefs.GetInt("Bullet2"), 3) << "nothing bought is spent on a map that never starts";
        // Six seconds for any stray spawn to show itself.
        Frames(300);
        EXPECT_TRUE(ActiveEnemies().empty());
    }
}

// An enemy nothing will bring on screen any more (parked by a template that
// never answered its start, or a flight that ended outside) no longer holds
// its wave: it is named in the log once and the wave goes on. One that is
// still on its way holds the wave as before.
TEST_F(StageTest, OnlyEnemiesThatCanStillComeOnScreenHoldTheirWave) {
    // strand gives the enemy one reason to be waited for, or none, and holds says whether the wave
    // should then stay open.
    struct Case {
        const char* name;
        std::function<void(game::Enemy&)> strand;
        bool holds;
    };
    const Case cases[] = {
        {"parked off screen for good", [](game::Enemy&) {}, false},
        {"still waiting for its entry", [](game::Enemy& e) { e.awaitingEntry = true; }, true},
        {"moving back on screen",
         [](game::Enemy& e) { e.gameObject().world().tweens().Move(&e.gameObject(), {0, 0, 0}, 30); }, true},
        {"on a dive", [](game::Enemy& e) { e.isMoving = true; }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteMap(4, "tile=a\nbonus=0,0\n[0,1,1,4,0,0.5,1][0,1,2,4,0,0.5,1]\n;\ntile=b\nbonus=0,0\n[0,1,1,4,0,0.5,1]\n");
        log.Clear();
        Play(4);
        ASSERT_TRUE(RunUntil([&] { return ActiveEnemies().size() == 2 && ActiveEnemies()[1]->isArrived; }, 4))
            << LogText();
        game::Enemy* stranded = ActiveEnemies()[0];
        ActiveEnemies()[1]->gameObject().transform().SetPosition({0, 0, 0});
        ActiveEnemies()[1]->gameObject().SendMessage("TakeDamage", 5.0f);
        // The order counts: the entry flight is stopped and the enemy put outside the view with
        // its flags down before strand runs. Killing the tweens afterwards would also remove the
        // Move that the third case starts.
        world.tweens().Kill(&stranded->gameObject());
        stranded->gameObject().transform().SetPosition({9, 9, 0});
        stranded->isMoving = false;
        c.strand(*stranded);
        // Three seconds, only a part of the 30-second Move, so that enemy is still on its way when
        // the counter is read.
        Frames(150);
        EXPECT_EQ(LoadMap::currentWave, c.holds ? 1 : 2);
        const std::string text = LogText();
        const std::string warning = "TestEnemyA cannot come on screen; its wave goes on without it";
        const size_t first = text.find(warning);
        EXPECT_EQ(first != std::string::npos, !c.holds) << text;
        if (first != std::string::npos) {
            // Searches again from just past the first match, because the warning must not be
            // repeated every frame.
            EXPECT_EQ(text.find(warning, first + 1), std::string::npos) << "once";
        }
        runner().ResetData();
    }
}

TEST_F(StageTest, TheBossWaveIsEndedByTheBossAloneAndRestartsLeaveOneProgressRoutine) {
    WriteMap(4, "tile=a\nbonus=0,0\n[0,1,1,4,0,1,1]\n;\ntile=boss\nboss=0\n");
    Play(4);
    // The boss number is known as soon as the script is loaded, while the first wave is still
    // running.
    ASSERT_EQ(LoadMap::idBoss, 0) << LogText();
    ASSERT_TRUE(RunUntil([&] { return ActiveEnemies().size() == 1; }, 3));
    // Two restarts in a row leave one routine: the wave counter moves once.
    runner().RestartWaveProgress();
    runner().RestartWaveProgress();
    ActiveEnemies()[0]->gameObject().transform().SetPosition({0, 0, 0});
    ActiveEnemies()[0]->gameObject().SendMessage("TakeDamage", 5.0f);
    ASSERT_TRUE(RunUntil([&] { return LoadMap::currentWave == 2; }, 3));
    // A second routine left over from the restarts would raise the counter again within these
    // frames.
    Frames(5);
    EXPECT_EQ(LoadMap::currentWave, 2);
    // The boss flies in after the lead-in.
    ASSERT_TRUE(RunUntil([&] { return runner().boss.Get() != nullptr; }, 3));
    // Field clear and the spawn flag up in the boss wave: no state change, no counter change.
    LoadMap::isSpawned = true;
    Frames(100);
    EXPECT_EQ(LoadMap::currentWave, 2);
    EXPECT_EQ(game::GamePlayManager::state, PlayState::PLAY);
}

TEST_F(StageTest, TheSwayIsOneChainEvenAfterRestarts) {
    // The delay of 50 keeps the only enemy away for the whole test, which runs about 18 seconds.
    WriteMap(4, "tile=a\nbonus=0,0\n[0,1,1,4,50,1,1]\n");
    Play(4);
    runner().ResetData();
    runner().Init();
    runner().ResetData();
    runner().Init();
    float lowest = 0, highest = 0;
    for (int i = 0; i < 900; ++i) {
        world.Frame(0.02f);
        const float x = Object("LoadMap")->transform().position().x;
        lowest = std::min(lowest, x);
        highest = std::max(highest, x);
    }
    EXPECT_NEAR(lowest, -0.5f, 1e-3f);
    EXPECT_NEAR(highest, 0.5f, 1e-3f);
    // Kill returns how many tweens it removed, so a leftover chain from an earlier Init would make
    // this 2 or more.
    EXPECT_EQ(world.tweens().Kill(Object("LoadMap")), 1) << "one sway tween on the stage object";
}

TEST_F(StageTest, BoughtItemsAreDroppedAtTheStartAndSpent) {
    WriteMap(4, "tile=a\nbonus=0,0\n[0,1,1,4,50,1,1]\n");
    prefs.SetInt("Bullet2", 3);
    prefs.SetInt("Rocket", 2);
    // These are the steps of Play written out, because the rocket count has to be read after the
    // first frame but before play begins.
    LoadStage();
    Frames(1);
    const int rocketsBefore = gpm().rocket;
    gm().level = 4;
    gm().ChangeState(game::ScreenId::GAMEPLAY);
    Frames(60);
    EXPECT_EQ(prefs.GetInt("Bullet2"), 0);
    EXPECT_EQ(prefs.GetInt("Rocket"), 0);
    // The two bought rockets go onto the existing count, while the stored number drops to 0.
    EXPECT_EQ(gpm().rocket, rocketsBefore + 2);
    std::vector<game::Item*> items;
    Object("EnemyManager")->GetComponentsInChildren(items, false);
    int bonuses = 0;
    for (game::Item* item : items)
        if (item->typeItem == game::ItemType::BonusBullet && item->weaponKind == game::BulletKind::Bullet2) ++bonuses;
    // Each of the three bought Bullet2 units becomes one bonus item under the enemy manager.
    EXPECT_EQ(bonuses, 3);
}

}  // namespace
