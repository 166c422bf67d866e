// The pattern bosses' fight: the warning on arrival, the opening pattern of
// each class, the move / stand cycle, damage and the death that ends the map.
#include <gtest/gtest.h>

#include "bullets/qev_bullet_system.h"
#include "bullets/qev_object_pool.h"
#include "boss_fixture.h"
#include "enemies/boss.h"
#include "enemies/boss1.h"
#include "enemies/boss2.h"
#include "enemies/boss3.h"
#include "enemies/boss4.h"
#include "enemies/boss5.h"
#include "engine/input.h"
#include "engine/tween.h"
#include "shell/event_dispatcher.h"

namespace bosstest {
namespace {

using game::ItemType;


class BossFightTest : public BossTest {
protected:
    // A pattern boss of the class by name, or the generic one.
    engine::Component* SpawnClass(const std::string& cls) {
        if (cls == "Boss") return Spawn<game::Boss>(kGenericBossText);
        if (cls == "Boss1") return Spawn<game::Boss1>(PatternBossText(cls));
        if (cls == "Boss2") return Spawn<game::Boss2>(PatternBossText(cls));
        if (cls == "Boss3") return Spawn<game::Boss3>(PatternBossText(cls));
        if (cls == "Boss4") return Spawn<game::Boss4>(PatternBossText(cls));
        return Spawn<game::Boss5>(PatternBossText(cls));
    }
    bool Shooting(const engine::Component& boss, const char* pattern) {
        game::QevShotCtrl* c = Pattern(boss, pattern);
        return c && c->shooting();
    }
};

TEST_F(BossFightTest, EveryBossButTheFirstAnnouncesItself) {
    struct Case {
        const char* cls;
        bool warns;
    } cases[] = {{"Boss", true}, {"Boss1", false}, {"Boss2", true}, {"Boss3", true}, {"Boss4", true}, {"Boss5", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cls);
        warning->SetActive(false);
        engine::Component* boss = SpawnClass(c.cls);
        ASSERT_NE(boss, nullptr);
        EXPECT_EQ(warning->activeSelf(), c.warns);
        Seconds(2);  // the warning blinks out
        boss->gameObject().SetActive(false);
    }
}

TEST_F(BossFightTest, StartFightOpensWithTheClassPatternAndAFullBar) {
    struct Case {
        const char* cls;
        bool moving, standing;
    } cases[] = {{"Boss1", false, false},
                 {"Boss2", false, true},
                 {"Boss3", true, false},
                 {"Boss4", true, false},
                 {"Boss5", true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cls);
        engine::Component* boss = SpawnClass(c.cls);
        ASSERT_NE(boss, nullptr);
        boss->gameObject().Find("Bar")->transform().SetLocalScale({0.3f, 1, 1});
        boss->gameObject().SendMessage("StartFight");
        EXPECT_EQ(Shooting(*boss, "Moving"), c.moving);
        EXPECT_EQ(Shooting(*boss, "Standing"), c.standing);
        EXPECT_EQ(boss->gameObject().Find("Bar")->transform().localScale(), (engine::Vec3{1, 1, 1}));
        boss->gameObject().SetActive(false);
    }
}

TEST_F(BossFightTest, MovesFiringTheMovingPatternThenStandsFiringTheOther) {
    auto* boss = Spawn<game::Boss3>(PatternBossText("Boss3"));
    boss->Move();
    EXPECT_TRUE(Shooting(*boss, "Moving"));
    EXPECT_FALSE(Shooting(*boss, "Standing"));
    // The move starts after 1 s and takes at most 6 s more.
    Seconds(0.9f);
    EXPECT_EQ(boss->transform().position(), (engine::Vec3{0, 3, 0}));
    Seconds(6.2f);
    const engine::Vec3 p = boss->transform().position();
    EXPECT_GE(p.x, -2.5f);
    EXPECT_LE(p.x, 2.5f);
    EXPECT_GE(p.y, 0.0f);
    EXPECT_LE(p.y, 3.5f);
    EXPECT_FALSE(Shooting(*boss, "Moving"));
    EXPECT_TRUE(Shooting(*boss, "Standing"));
    EXPECT_TRUE(boss->IsInvoking("Move"));
    // 5 to 6 s later it sets off again with the moving pattern.
    Seconds(6.1f);
    EXPECT_TRUE(Shooting(*boss, "Moving"));
}

TEST_F(BossFightTest, DamageLowersHealthAndBarAndOverkillStopsAtZero) {
    auto* boss = Spawn<game::Boss2>(PatternBossText("Boss2"));
    engine::GameObject& self = boss->gameObject();
    self.SendMessage("TakeDamage", 25.0f);
    EXPECT_EQ(boss->Health, 75.0f);
    EXPECT_EQ(self.Find("Bar")->transform().localScale(), (engine::Vec3{0.75f, 1, 1}));
    EXPECT_FALSE(log.Contains("Bomb explode"));
    self.SendMessage("TakeDamage", 15.0f);
    EXPECT_TRUE(log.Contains("Bomb explode"));
    self.SendMessage("TakeDamage", 500.0f);
    EXPECT_EQ(boss->Health, 0.0f);
    EXPECT_TRUE(boss->isDead);
    EXPECT_EQ(self.Find("Bar")->transform().localScale(), (engine::Vec3{0, 1, 1}));
}

TEST_F(BossFightTest, DeathEndsTheMapOnceClearsTheFieldAndShowersRewards) {
    auto* boss = Spawn<game::Boss1>(PatternBossText("Boss1"));
    boss->gameObject().SendMessage("StartFight");
    boss->Shoot(0);
    Seconds(1.2f);
    ASSERT_GT(game::QevBulletSystem::Instance().flyingCount(), 0u);
    // What lies on the field: a hostile egg and a coin.
    game::Item* egg = manager->SpawnEgg({1, 1, 0});
    ASSERT_NE(egg, nullptr);
    game::Item* coin = manager->SpawnItemOfKind(ItemType::Gold, manager->goGold);
    ASSERT_NE(coin, nullptr);
    coin->gameObject().SetActive(true);
    coin->Init({-1, 1, 0}, game::BulletKind::Bullet1);
    const int coinsBefore = ActiveItems({ItemType::Gold, ItemType::Silver, ItemType::DuiGa});
    const engine::Vec3 at = boss->transform().position();

    // Two hits in one frame past zero: one death. (The engine drops messages
    // to the now inactive boss, so the second comes as a direct call.)
    boss->gameObject().SendMessage("TakeDamage", 150.0f);
    boss->TakeDamage(150.0f);
    EXPECT_TRUE(boss->isDead);
    EXPECT_FALSE(boss->gameObject().activeSelf());
    EXPECT_EQ(boss->gameObject().parent(), &stage->gameObject());
    EXPECT_TRUE(playManager->levelCompletePending());
    EXPECT_EQ(game::ObjectPool::CountSpawned(effect), 1);
    std::vector<engine::GameObject*> fx = game::ObjectPool::GetSpawned(effect);
    ASSERT_EQ(fx.size(), 1u);
    EXPECT_EQ(fx[0]->transform().position(), at);
    EXPECT_EQ(game::QevObjectPool::Instance().GetActivePooledObjectCount(), 0);
    EXPECT_FALSE(egg->gameObject().activeSelf());
    EXPECT_TRUE(coin->gameObject().activeSelf());
    // The first boss's shower: 60 to 79 requests, all granted on a boss wave.
    const int shower = ActiveItems({ItemType::Gold, ItemType::Silver, ItemType::DuiGa}) - coinsBefore;
    EXPECT_GE(shower, 60);
    EXPECT_LT(shower, 80);
    EXPECT_EQ(ActiveItems({ItemType::ThitGa1, ItemType::ThitGa2}), 0);

    // The death ended the map; no late spawn flag follows it into the next one.
    Seconds(2.5f);
    EXPECT_FALSE(game::LoadMap::isSpawned);
    // The effect has played and gone back to the effects pool.
    EXPECT_EQ(game::ObjectPool::CountPooled(effect), 1);
}

TEST_F(BossFightTest, ABossKilledOnItsWayInOrWithAMovePendingStartsNothingMore) {
    auto* early = Spawn<game::Boss3>(PatternBossText("Boss3"));
    early->gameObject().SendMessage("TakeDamage", 1000.0f);
    ASSERT_TRUE(early->isDead);
    early->gameObject().SendMessage("StartFight");
    EXPECT_FALSE(Shooting(*early, "Moving"));

    auto* late = Spawn<game::Boss4>(PatternBossText("Boss4"));
    late->gameObject().SendMessage("StartFight");
    Seconds(0.5f);
    late->gameObject().SendMessage("TakeDamage", 1000.0f);
    ASSERT_FALSE(late->gameObject().activeSelf());
    // A move called anyway (a stale delayed call) does nothing on a dead boss.
    late->Move();
    late->OnArrived();
    Seconds(12);
    EXPECT_FALSE(Shooting(*late, "Moving"));
    EXPECT_FALSE(Shooting(*late, "Standing"));
    EXPECT_FALSE(world.tweens().IsTweening(&late->gameObject()));
    EXPECT_FALSE(late->IsInvoking("Move"));
    EXPECT_EQ(late->gameObject().Find("Bar")->transform().localScale(), (engine::Vec3{0, 1, 1}));
}

TEST_F(BossFightTest, TheDisableEventTakesTheBossOffTheField) {
    auto* boss = Spawn<game::Boss5>(PatternBossText("Boss5"));
    boss->gameObject().SendMessage("StartFight");
    game::EventDispatcher::Instance().PostEvent(game::EventId::Disable);
    EXPECT_FALSE(boss->gameObject().activeSelf());
    EXPECT_EQ(boss->gameObject().GetSiblingIndex(), 0);
}

TEST_F(BossFightTest, TheFirstAndFourthBossesSwitchPatternsOnKeysOneAndTwo) {
    auto* b1 = Spawn<game::Boss1>(PatternBossText("Boss1"));
    auto* b2 = Spawn<game::Boss2>(PatternBossText("Boss2"));
    world.input().PushKeyDown(engine::Key::Alpha2);
    Frames(1);
    EXPECT_TRUE(Shooting(*b1, "Standing"));
    EXPECT_FALSE(Shooting(*b2, "Standing"));
    world.input().PushKeyUp(engine::Key::Alpha2);
    Frames(1);
    world.input().PushKeyDown(engine::Key::Alpha1);
    Frames(1);
    EXPECT_TRUE(Shooting(*b1, "Moving"));
    EXPECT_FALSE(Shooting(*b1, "Standing"));
}

}  // namespace
}  // namespace bosstest
