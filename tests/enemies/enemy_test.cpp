/*
 * Tests enemies on a simulated field: hits, death and its drops, flights to a slot, dives, laid
 * items and the return to the pool. A test makes an enemy through the fixture, drives it by direct
 * calls or by messages sent to its object, steps the world in frames and then reads its public
 * flags and the active items. Random outcomes are pinned by scripting or seeding engine::Random,
 * so the order of the draws is part of what is tested. The wave position lives in static fields of
 * game::LoadMap, and the rows of a table share one world, so tables that count items clear the
 * leftovers before each row.
 */
#include <string>
#include <vector>

#include "enemies_fixture.h"
#include "engine/tween.h"
#include "shell/event_dispatcher.h"
#include "shell/sound_manager.h"
#include "engine/audio_source.h"

namespace enemytest {
namespace {

using game::BulletKind;
using game::Enemy;
using game::EnemyType;
using game::ItemType;
using engine::Vec3;

// The enemy starts with 10 health and takes all the hits within a single frame; health and dead
// are what must be left after the last one.
struct HitCase {
    const char* name;
    Vec3 position;
    std::vector<float> hits;
    float health;
    bool dead;
};

// The first three rows lie on or beyond the edge of the field and keep their 10 health, while
// {3.99, 6.39} is just inside it and dies. A hit of 9 leaves 1, a hit of 10 leaves 0 and kills,
// and 25 ends at 0, not at -15.
TEST_F(EnemiesTest, HitTable) {
    world.CreateObject("Sound")->AddComponent<game::SoundManager>()->clipEnemyHit = "hit";
    const HitCase cases[] = {
        {"off screen right edge", {4, 0, 0}, {5}, 10, false},
        {"off screen bottom edge", {0, -6.4f, 0}, {50}, 10, false},
        {"still flying in from above", {1, 7, 0}, {50}, 10, false},
        {"one short", {0, 0, 0}, {9}, 1, false},
        {"exactly zero kills", {0, 0, 0}, {10}, 0, true},
        {"overkill stops at zero", {3.99f, 6.39f, 0}, {25}, 0, true},
        {"two lethal hits in one frame, one death", {0, 0, 0}, {6, 6}, 0, true},
    };
    for (const HitCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A bonus dropped in an earlier row is still active in the shared world and would be
        // counted again below.
        for (game::Item* i : ActiveItems()) i->DespawnSelf();
        Enemy* e = MakeEnemy(c.position);
        e->idBonus = BulletKind::Bullet2;
        game::SoundManager* sm = game::SoundManager::Instance();
        // Emptied so that the clip read afterwards can only come from this row's hits.
        sm->enemySource(0)->SetClip({});
        // With {6, 6} the health goes from 10 to 4 and then to 0, with no frame in between.
        for (float h : c.hits) e->gameObject().SendMessage("TakeDamage", h);
        EXPECT_EQ(e->Health, c.health);
        EXPECT_EQ(e->isDie, c.dead);
        // Ignored hits make no sound.
        EXPECT_EQ(sm->enemySource(0)->clip(), c.health == 10 ? "" : "hit");
        int bonuses = 0;
        for (game::Item* i : ActiveItems())
            if (i->typeItem == ItemType::BonusBullet) {
                ++bonuses;
                EXPECT_EQ(i->weaponKind, BulletKind::Bullet2);
                EXPECT_EQ(i->transform().position(), c.position);
            }
        EXPECT_EQ(bonuses, c.dead ? 1 : 0);
        // A survivor would otherwise stay on the field during the following rows.
        e->gameObject().SetActive(false);
    }
}

// The length of draws follows the path taken: a lost roll ends after two numbers, a won roll needs
// a third, and the barrier is given none.
struct DropCase {
    const char* name;
    EnemyType type;
    BulletKind bonus;
    int map;
    bool bossWave;
    std::deque<float> draws;
    std::vector<ItemType> expected;  // active items after death
};

// Draws in order: the bonus's kind index, then (unless every drop is made)
// the half-chance roll, then the second drop's kind index.
TEST_F(EnemiesTest, DeathDropsFollowTheKindTables) {
    manager->effEnemyDie = {};  // particles would take scripted draws
    // The roll is won at 0.6, 0.7 and 0.9 and lost at 0.1 and 0.2. The last draw picks from the
    // table of the enemy's kind: for coins 0 gives Gold, 0.5 Silver and 0.99 DuiGa; for meat 0.5
    // gives ThitGa1 and 0.99 ThitGa2.
    const DropCase cases[] = {
        {"coin kind, roll won, first", EnemyType::Enemy1, BulletKind::Bullet1, 5, false, {0, 0.9f, 0.0f},
         {ItemType::BonusBullet, ItemType::Gold}},
        {"coin kind, roll lost", EnemyType::Enemy3, BulletKind::Bullet1, 5, false, {0, 0.2f},
         {ItemType::BonusBullet}},
        {"coin kind, last", EnemyType::Enemy2, BulletKind::Bullet1, 5, false, {0, 0.7f, 0.99f},
         {ItemType::BonusBullet, ItemType::DuiGa}},
        {"meat kind, no bonus given", EnemyType::Enemy4, BulletKind::None, 5, false, {0, 0.6f, 0.5f},
         {ItemType::ThitGa1}},
        {"meat kind, last", EnemyType::SuperEnemy, BulletKind::Bullet3, 5, false, {0, 0.6f, 0.99f},
         {ItemType::BonusBullet, ItemType::ThitGa2}},
        {"boss wave of an early map: no roll", EnemyType::Enemy2, BulletKind::None, 2, true, {0, 0.5f},
         {ItemType::Silver}},
        {"boss wave of a late map still rolls", EnemyType::Enemy2, BulletKind::None, 4, true, {0, 0.1f}, {}},
        {"barrier drops nothing", EnemyType::ThanhChan, BulletKind::Bullet2, 1, true, {}, {}},
    };
    for (const DropCase& c : cases) {
        SCOPED_TRACE(c.name);
        for (game::Item* i : ActiveItems()) i->DespawnSelf();
        game::LoadMap::idMap = c.map;
        // A boss wave needs both idBoss at 0 or above and the current wave equal to countWave. The
        // map decides the rest: on map 2 the roll is skipped, on map 4 it is still made.
        game::LoadMap::idBoss = c.bossWave ? 0 : -1;
        game::LoadMap::currentWave = c.bossWave ? game::LoadMap::countWave : 1;
        Enemy* e = MakeEnemy({1, 2, 0}, c.type);
        e->idBonus = c.bonus;
        // Scripted after the enemy is made, so that numbers drawn during its set-up cannot use up
        // those meant for its death.
        engine::Random::Script(c.draws);
        e->TakeDamage(100);
        engine::Random::ClearScript();
        std::vector<ItemType> got;
        for (game::Item* i : ActiveItems()) got.push_back(i->typeItem);
        // Comparing whole vectors checks the order as well: the bonus has to come before the
        // second drop.
        EXPECT_EQ(got, c.expected);
        e->gameObject().SetActive(false);
    }
}

TEST_F(EnemiesTest, DeathShowsTheEffectHidesTheBodyThenPoolsAfterOneSecond) {
    Enemy* e = MakeEnemy({0, 0, 0});
    e->TakeDamage(10);
    EXPECT_FALSE(e->body.Get()->activeSelf());
    EXPECT_TRUE(e->gameObject().activeSelf());
    // The effect is accepted with or without the suffix of a copied object.
    engine::GameObject* effect = world.FindByName("EffEnemyDie(Clone)");
    if (!effect) effect = world.FindByName("EffEnemyDie");
    EXPECT_NE(effect, nullptr);
    // At 60 frames a second, 59 frames stop just short of the one second and two more pass it, so
    // the delay is bounded on both sides.
    Frames(59);
    EXPECT_TRUE(e->gameObject().activeSelf());
    Frames(2);
    EXPECT_FALSE(e->gameObject().activeSelf());
}

// The flight takes 2 x time x Speed = 2 x 1.5 x 0.5 = 1.5 s, or 90 frames. A larger Speed
// therefore makes it longer, not shorter.
TEST_F(EnemiesTest, PointPathEndsOnTheSlotAfterTwiceTimeTimesSpeed) {
    Enemy* e = MakeEnemy({-3, 3, 0});
    game::EnemyInitTable t;
    t.path = {{-3, 3, 0}, {0, 1, 0}, {2, 1, 0}, {1, -1, 0}};
    t.time = 1.5f;
    t.info.Speed = 0.5f;  // 1.5 s in all
    t.info.Health = 12;
    // Hidden first, as a death would leave it, to prove that Init shows the body again.
    e->body.Get()->SetActive(false);
    e->Init(t);
    EXPECT_TRUE(e->body.Get()->activeSelf());
    EXPECT_EQ(e->Health, 12);
    EXPECT_EQ(e->MaxHealth, 12);
    // The last path point becomes the slot during Init, before the enemy has flown at all.
    EXPECT_EQ(e->slotPosition, Vec3(1, -1, 0));
    Frames(45);
    EXPECT_TRUE(e->isMoving);
    EXPECT_FALSE(e->isArrived);
    EXPECT_NE(e->transform().localPosition(), Vec3(1, -1, 0));
    // 45 + 46 = 91 frames, one more than the flight needs, which leaves room for rounding in the
    // summed frame times.
    Frames(46);
    EXPECT_FALSE(e->isMoving);
    EXPECT_TRUE(e->isArrived);
    EXPECT_EQ(e->transform().localPosition(), Vec3(1, -1, 0));
}

struct DegenerateFlight {
    const char* name;
    std::vector<Vec3> path;
    float time;
    float speed;
    Vec3 landing;
};

// A flight without duration or length must not leave the enemy waiting to arrive, so Init itself
// puts it on the last point and sets isArrived. An empty path has no last point, and the place
// where the enemy stands becomes its slot.
TEST_F(EnemiesTest, FlightsWithNothingToFlyLandAtOnce) {
    const DegenerateFlight cases[] = {
        {"zero time", {{-3, 3, 0}, {1, -1, 0}}, 0, 1, {1, -1, 0}},
        {"zero speed", {{-3, 3, 0}, {1, -1, 0}}, 1, 0, {1, -1, 0}},
        {"zero length", {{2, 2, 0}, {2, 2, 0}, {2, 2, 0}}, 1, 1, {2, 2, 0}},
        {"negative time", {{-3, 3, 0}, {1, -1, 0}}, -1, 1, {1, -1, 0}},
        {"no points: stays where it stands", {}, 1, 1, {-3, 3, 0}},
    };
    for (const DegenerateFlight& c : cases) {
        SCOPED_TRACE(c.name);
        Enemy* e = MakeEnemy({-3, 3, 0});
        game::EnemyInitTable t;
        t.path = c.path;
        t.time = c.time;
        t.info.Speed = c.speed;
        t.info.Health = 3;
        e->Init(t);
        EXPECT_TRUE(e->isArrived);
        EXPECT_FALSE(e->isMoving);
        EXPECT_EQ(e->transform().localPosition(), c.landing);
        EXPECT_EQ(e->slotPosition, c.landing);
        // One frame more shows that no flight was left running that would carry it off again.
        Frames(1);
        EXPECT_EQ(e->transform().localPosition(), c.landing);
    }
}

// Disable is not a kill: the enemies go without items and without the death effect, and with no
// delay.
TEST_F(EnemiesTest, DisableEventPoolsEveryEnemyAtOnceWithoutDrops) {
    Enemy* a = MakeEnemy({0, 0, 0});
    Enemy* b = MakeEnemy({1, 0, 0});
    Frames(1);
    game::EventDispatcher::Instance().PostEvent(game::EventId::Disable);
    EXPECT_FALSE(a->gameObject().activeSelf());
    EXPECT_FALSE(b->gameObject().activeSelf());
    EXPECT_TRUE(ActiveItems().empty());
    EXPECT_EQ(world.FindByName("EffEnemyDie"), nullptr);
    // Pooled enemies gather at the front of the stage.
    EXPECT_LT(b->gameObject().GetSiblingIndex(), 2);
    // Back from the pool, the flags start over.
    a->isDie = a->isArrived = a->isMoving = true;
    // The flags were raised while the object was inactive, so it is the enabling that resets them.
    a->gameObject().SetActive(true);
    EXPECT_FALSE(a->isDie || a->isArrived || a->isMoving);
}

// The wave settings make every drop certain, so a row that lays nothing is a refusal by the
// enemy's kind or health and not bad luck.
TEST_F(EnemiesTest, LayItemDropsTheTemplateKindWhereTheEnemyIs) {
    game::LoadMap::idMap = 1;
    game::LoadMap::idBoss = 0;
    game::LoadMap::currentWave = game::LoadMap::countWave;  // every drop made
    struct Case {
        const char* name;
        EnemyType type;
        float health;
        bool lays;
    } cases[] = {{"plain", EnemyType::Enemy1, 5, true},
                 {"ninth kind never lays", EnemyType::Enemy9, 5, false},
                 {"barrier never lays", EnemyType::ThanhChan, 5, false},
                 {"dead", EnemyType::Enemy1, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (game::Item* i : ActiveItems()) i->DespawnSelf();
        Enemy* e = MakeEnemy({1, 2, 0}, c.type, c.health);
        e->typeItem = ItemType::Shit;
        e->gameObject().SendMessage("LayItem");
        auto items = ActiveItems();
        // Must stop the test on failure, because items[0] is read next.
        ASSERT_EQ(items.size(), c.lays ? 1u : 0u);
        if (c.lays) {
            EXPECT_EQ(items[0]->typeItem, ItemType::Shit);
            EXPECT_EQ(items[0]->transform().position(), Vec3(1, 2, 0));
            EXPECT_EQ(items[0]->moveSpeed, 5);
        }
        e->gameObject().SetActive(false);
    }
    // A kind the manager has no template for lays nothing.
    Enemy* e = MakeEnemy({0, 0, 0});
    e->typeItem = ItemType::BulletSpace;
    e->LayItem();
    EXPECT_TRUE(ActiveItems().empty());
}

// A dive has four steps: one second straight down by 1.5, the leg to a point by the ship, a pause,
// and the way back. With these draws the leg ends at frame 60 + 180 = 240 and the pause near frame
// 300.
TEST_F(EnemiesTest, DiveSwoopsAtTheShipAndComesBackToItsSlot) {
    // Raising the stage makes local and world coordinates differ: the target is -4 - 1 + 0.4 =
    // -4.6 in the stage's space, where a mix-up would give -3.6.
    stage->transform().SetPosition({0, 1, 0});
    Enemy* e = ArrivedEnemy({1, 2, 0});
    manager->SetEnabled(false);  // its timers would take scripted draws
    engine::Random::Script({0.5f, 0.5f, 0.99f, 0.99f});  // x +0, y +0.4, 3 s leg, 0.99 s pause
    e->gameObject().SendMessage("Dive");
    EXPECT_TRUE(e->isMoving);
    // Diving: a second request changes nothing.
    e->Dive();
    Frames(60);
    EXPECT_EQ(e->transform().localPosition(), Vec3(1, 0.5f, 0));
    Frames(180);
    // The ship at (0, -4) seen from the stage at (0, 1), lifted by 0.4; the
    // target was fixed at the start, so moving the ship now changes nothing.
    ship->transform().SetPosition({3, 3, 0});
    Vec3 p = e->transform().localPosition();
    EXPECT_NEAR(p.x, 0, 1e-5);
    EXPECT_NEAR(p.y, -4.6f, 1e-5);
    // 55 frames stay within the 0.99 s pause, during which the enemy stands still but still counts
    // as moving.
    Frames(55);
    EXPECT_EQ(e->transform().localPosition(), p);
    EXPECT_TRUE(e->isMoving);
    Frames(70);
    EXPECT_EQ(e->transform().localPosition(), Vec3(1, 2, 0));
    EXPECT_FALSE(e->isMoving);
}

// Dive is refused by kind, by not having arrived and by the state of the game, and each refusal
// leaves isMoving false.
TEST_F(EnemiesTest, DiveRefusals) {
    Enemy* plain = ArrivedEnemy({0, 2, 0});
    Enemy* ninth = ArrivedEnemy({1, 2, 0}, EnemyType::Enemy9);
    Enemy* flying = MakeEnemy({2, 2, 0});  // never arrived
    for (Enemy* e : {ninth, flying}) {
        e->Dive();
        EXPECT_FALSE(e->isMoving);
    }
    // Paused or over: nothing changes, but the target's two draws are taken.
    for (game::PlayState s : {game::PlayState::PAUSE, game::PlayState::GAMEOVER}) {
        game::GamePlayManager::state = s;
        // Seeding makes the number of draws visible: the value after Dive must equal the third
        // value from the same seed, so exactly two were taken.
        engine::Random::Seed(3);
        plain->Dive();
        float after = engine::Random::Value();
        engine::Random::Seed(3);
        engine::Random::Value();
        engine::Random::Value();
        EXPECT_EQ(after, engine::Random::Value());
        EXPECT_FALSE(plain->isMoving);
        // isMoving alone would not reveal a tween that had been started all the same.
        EXPECT_FALSE(world.tweens().IsTweening(&plain->gameObject()));
    }
}

TEST_F(EnemiesTest, NamedPathEnemyTakesItsGridSlotAndNeverDives) {
    game::LoadMap::cellSize = 1;
    game::LoadMap::columns = 4;
    Enemy* e = MakeEnemy({5, 5, 0});
    // Starts at scale zero so that the full size seen later must come from the enemy's own start.
    e->transform().SetLocalScale({0, 0, 0});
    game::InfoEnemy info;
    info.Health = 7;
    info.dx = 3;
    info.dy = 2;
    info.Delay = 0.5f;
    e->StartOnPath("NoSuchPath", info, 4, true);
    EXPECT_EQ(e->Health, 7);
    // The slot comes from the grid: x = (dx - columns / 2) x cellSize = (3 - 2) x 1 = 1 and y =
    // -dy x cellSize = -2.
    EXPECT_EQ(e->slotPosition, Vec3(1, -2, 0));
    EXPECT_FALSE(game::LoadMap::isSpawned);
    // The Delay of 0.5 s is 30 frames, and one more allows for rounding.
    Frames(31);
    EXPECT_EQ(e->transform().localScale(), Vec3(1, 1, 1));
    EXPECT_TRUE(game::LoadMap::isSpawned);
    game::LoadMap::idMap = 9;
    e->Dive();
    EXPECT_FALSE(e->isMoving);
    EXPECT_FALSE(e->isArrived);
}

}  // namespace
}  // namespace enemytest
