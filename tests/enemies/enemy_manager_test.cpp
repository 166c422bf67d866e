/*
 * Checks how the enemy manager makes drops and eggs, picks enemies to lay, and times its lay and
 * dive ticks. The tests steer it through the static fields of LoadMap (map, boss and wave), which
 * the fixture's SetUp resets before each test, so changes made here do not carry over. Chance
 * comes from engine::Random, seeded in SetUp or scripted for a single call. Ticks are either
 * called directly, to test one step, or reached by running frames, to test the timing.
 */
#include <vector>

#include "enemies_fixture.h"

namespace enemytest {
namespace {

using game::ItemType;
using engine::Vec3;

// Fifty tries on each map make a halved drop show up: passing every time by luck would be
// practically impossible.
TEST_F(EnemiesTest, WeaponBonusIsNeverDeclined) {
    for (int map : {1, 2, 5, 12}) {
        game::LoadMap::idMap = map;
        for (int i = 0; i < 50; ++i) {
            game::Item* item = manager->SpawnDrop({ItemType::BonusBullet});
            ASSERT_NE(item, nullptr);
            EXPECT_EQ(item->typeItem, ItemType::BonusBullet);
            EXPECT_TRUE(item->gameObject().activeSelf());
            item->DespawnSelf();
        }
    }
}

TEST_F(EnemiesTest, OrdinaryDropsAreHalvedExceptInEarlyBossWaves) {
    const ItemType coins[] = {ItemType::Gold, ItemType::Silver, ItemType::DuiGa};
    int made = 0;
    game::LoadMap::idMap = 5;
    for (int i = 0; i < 400; ++i)
        if (game::Item* item = manager->SpawnDrop(coins)) {
            ++made;
            EXPECT_TRUE(item->IsKindOf(coins));
            // Given back before the next draw so that the pool can hand it out again. Without
            // reuse the two loops would leave over 450 objects, which the child count at the end
            // would catch.
            item->DespawnSelf();
        }
    // Half of 400 is 200, with a spread of about 10, so the bounds sit some five spreads away and
    // still rule out "always" and "never".
    EXPECT_GT(made, 150);
    EXPECT_LT(made, 250);

    game::LoadMap::idMap = 2;
    game::LoadMap::idBoss = 1;
    // Current wave equal to the wave count means the last one; with a boss set on map 2, no drop
    // may be declined.
    game::LoadMap::currentWave = game::LoadMap::countWave;
    int seen[3] = {};
    for (int i = 0; i < 300; ++i) {
        game::Item* item = manager->SpawnDrop(coins);
        ASSERT_NE(item, nullptr);
        for (int k = 0; k < 3; ++k) seen[k] += item->typeItem == coins[k];
        item->DespawnSelf();
    }
    // An even pick gives each kind about 100 of the 300, so 60 allows for chance but not for a
    // neglected kind.
    for (int k : seen) EXPECT_GT(k, 60);
    // Items are pooled per template: three kinds, three objects.
    EXPECT_LE(manager->gameObject().childCount(), 6);
}

TEST_F(EnemiesTest, SpawnDropEdgeCases) {
    // Only the first kind is compared with the weapon bonus.
    engine::Random::Script({0.2f});
    // The bonus is in the list but not first, so the drop can still be declined, and a roll of 0.2
    // declines it.
    EXPECT_EQ(manager->SpawnDrop({ItemType::DuiGa, ItemType::BonusBullet}), nullptr);
    // 0.7 gets past the decline, then 0.9 lands on the second of the two kinds.
    engine::Random::Script({0.7f, 0.9f});
    game::Item* bonus = manager->SpawnDrop({ItemType::DuiGa, ItemType::BonusBullet});
    ASSERT_NE(bonus, nullptr);
    EXPECT_EQ(bonus->typeItem, ItemType::BonusBullet);
    engine::Random::ClearScript();
    // Kinds without a template make nothing.
    game::LoadMap::idMap = 1;
    game::LoadMap::idBoss = 0;
    // The last boss wave of map 1 switches the declining off, so a null below means there was
    // nothing to make, and the loop over the kinds cannot fail by chance.
    game::LoadMap::currentWave = game::LoadMap::countWave;
    EXPECT_EQ(manager->SpawnDrop({ItemType::BulletSpace}), nullptr);
    EXPECT_EQ(manager->SpawnDrop({ItemType(42)}), nullptr);
    EXPECT_EQ(manager->SpawnDrop(std::span<const ItemType>{}), nullptr);
    manager->goHamberger = {};
    EXPECT_EQ(manager->SpawnDrop({ItemType::Hamberger}), nullptr);
    // Every other kind has its template.
    for (int k = 0; k <= 9; ++k) {
        auto kind = ItemType(k);
        if (kind == ItemType::BulletSpace) continue;
        game::Item* item = manager->SpawnDrop({kind});
        ASSERT_NE(item, nullptr) << k;
        EXPECT_EQ(item->typeItem, kind);
    }
}

// Both limits are strict, 4 in x and 6.4 in y, and z plays no part: (3.99, 6.39, 100) is on screen
// while (4, 0, 0) is not.
TEST_F(EnemiesTest, IsOnScreenExcludesTheBounds) {
    struct {
        Vec3 p;
        bool on;
    } cases[] = {{{4, 0, 0}, false},         {{-4, 0, 0}, false},        {{0, -6.4f, 0}, false},
                 {{0, 6.4f, 0}, false},       {{3.99f, 6.39f, 100}, true}, {{-3.99f, -6.39f, -5}, true},
                 {{0, 0, 0}, true}};
    for (auto& c : cases) EXPECT_EQ(game::EnemyManager::IsOnScreen(c.p), c.on) << c.p.x << "," << c.p.y;
}

TEST_F(EnemiesTest, LayTickPicksAnActiveEnemyAndAlwaysRearms) {
    // No enemy: nothing sent, still re-armed, and the dive timer armed once.
    manager->LayTick();
    EXPECT_TRUE(manager->IsInvoking("LayTick"));
    EXPECT_TRUE(manager->IsInvoking("DiveTick"));
    EXPECT_TRUE(ActiveItems().empty());

    game::LoadMap::idMap = 1;
    game::LoadMap::idBoss = 0;
    game::LoadMap::currentWave = game::LoadMap::countWave;
    game::Enemy* pooled = MakeEnemy({0, 0, 0});
    // Inactive but still under the stage, as a pooled enemy would be. The tick must pass over it.
    pooled->gameObject().SetActive(false);
    game::Enemy* live = MakeEnemy({2, 1, 0});
    live->typeItem = ItemType::Trung;
    manager->LayTick();
    auto items = ActiveItems();
    // One tick lays one item. This is an ASSERT because the lines below index the first entry.
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0]->typeItem, ItemType::Trung);
    // The stage is at the origin, so the live enemy's local point is also its world position.
    EXPECT_EQ(items[0]->transform().position(), Vec3(2, 1, 0));
}

TEST_F(EnemiesTest, TimersStartAfterTheLeadInAndDivesStayAtOneTimer) {
    game::LoadMap::idMap = 4;
    engine::GameObject* child = world.CreateObject("Diver", &stage->gameObject());
    auto* counter = child->AddComponent<DiveCounter>();
    // Two seconds of frames fall within the lead-in, before either timer may act.
    Frames(2 * 60);
    EXPECT_EQ(counter->dives, 0);
    EXPECT_FALSE(manager->IsInvoking("LayTick"));
    // Two minutes of play: a single dive timer re-arms at least a second
    // apart, however many lay ticks have run meanwhile.
    Frames(120 * 60, 1.0f / 60.0f);
    EXPECT_GT(counter->dives, 20);
    // 120 seconds at no less than one second apart allow at most 120 dives. If each lay tick
    // started another dive timer, the count would climb past that.
    EXPECT_LE(counter->dives, 120);
}

TEST_F(EnemiesTest, NoDivesBeforeMapFour) {
    game::LoadMap::idMap = 3;
    auto* counter = world.CreateObject("Diver", &stage->gameObject())->AddComponent<DiveCounter>();
    // Called directly, so the zero comes from the map check and not from a timer that has yet to
    // fire.
    for (int i = 0; i < 50; ++i) manager->DiveTick();
    EXPECT_EQ(counter->dives, 0);
    game::LoadMap::idMap = 4;
    for (int i = 0; i < 5; ++i) manager->DiveTick();
    // The counter is on the stage's only child, so each of the five ticks has to reach it.
    EXPECT_EQ(counter->dives, 5);
}

TEST_F(EnemiesTest, EggsFallSlantedAndReuseADespawnedEgg) {
    game::Item* first = manager->SpawnEgg({1, 3, 0});
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->typeItem, ItemType::Trung);
    EXPECT_EQ(first->transform().position(), Vec3(1, 3, 0));
    EXPECT_GE(first->moveSpeed, 0.5f);
    EXPECT_LE(first->moveSpeed, 2.0f);
    EXPECT_NEAR(first->moveDirection.Magnitude(), 1, 1e-6);
    // For a unit vector, y below -0.95 keeps the slant within about 18 degrees of straight down.
    EXPECT_LT(first->moveDirection.y, -0.95f);
    first->DespawnSelf();
    engine::ObjectHandle reused = first->gameObject().handle();
    game::Item* a = manager->SpawnEgg({0, 0, 0});
    game::Item* b = manager->SpawnEgg({0, 0, 0});
    // The first new egg takes the despawned object. With that one in use again, the second has to
    // be a different object.
    EXPECT_EQ(a->gameObject().handle(), reused);
    EXPECT_NE(b->gameObject().handle(), reused);
    const float y = a->transform().position().y;
    Frames(60);
    // Sixty frames of 1/60 make one second, so the fall equals the y part of the direction times
    // the speed. The tolerance covers rounding over the sixty steps.
    EXPECT_NEAR(a->transform().position().y, y + a->moveDirection.y * a->moveSpeed, 1e-3);
}

}  // namespace
}  // namespace enemytest
