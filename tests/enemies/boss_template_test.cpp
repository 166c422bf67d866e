// Boss templates: broken data starts nothing and says so instead of
// crashing, and the shipped bosses of the first maps fight and die.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>

#include "boss_fixture.h"
#include "bullets/qev_base_shot.h"
#include "bullets/qev_bullet_system.h"
#include "bullets/qev_shot_ctrl.h"
#include "bullets/shots/qev_homing_shot.h"
#include "enemies/boss1.h"
#include "enemies/boss2.h"
#include "enemies/boss3.h"
#include "enemies/bullet_boss.h"
#include "enemies/bullet_boss_system.h"

namespace bosstest {
namespace {

class BossTemplateTest : public BossTest {};

// Swaps the pattern list in the Boss3 text for another JSON array. The searched text must match
// PatternBossText exactly: if it is not found, find returns npos and replace throws
// std::out_of_range.
std::string WithShotList(const std::string& list) {
    std::string text = PatternBossText("Boss3");
    const std::string from = R"("goShotList": [{"ref": "TestBoss/Moving"}, {"ref": "TestBoss/Standing"}])";
    text.replace(text.find(from), from.size(), "\"goShotList\": " + list);
    return text;
}

// Each row breaks one thing in an otherwise working Boss3. The boss must report it by the time
// Spawn returns, keep whatever still works, and die normally.
TEST_F(BossTemplateTest, BrokenTemplatesStartNothingDrawAnEmptyBarAndSayWhy) {
    struct Case {
        const char* name;
        std::string text;
        // Empties the manager's effect list for this case, a fault in the surroundings and not in
        // the boss's own text.
        bool clearEffects;
        const char* message;
        bool moving, standing;  // what fires after StartFight and a move / stop cycle
    } cases[] = {
        {"empty goShotList", WithShotList("[]"), false, "goShotList has 0 entries", false, false},
        {"standing pattern missing", WithShotList(R"([{"ref": "TestBoss/Moving"}])"), false,
         "the standing pattern (index 1) is missing", true, false},
        {"pattern without a controller", WithShotList(R"([{"ref": "TestBoss/Moving"}, {"ref": "TestBoss/Bar"}])"), false,
         "goShotList[1] carries no QevShotCtrl", true, false},
        {"no full health", PatternBossText("Boss3", "\"MaxHealth\": 0"), false, "MaxHealth must be above 0", true, true},
        {"no death effect", PatternBossText("Boss3"), true, "effBoss is empty", true, true},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this a message from an earlier case could satisfy the check.
        log.Clear();
        // Emptied before Spawn, because the complaint is expected in the log as soon as Spawn
        // returns.
        if (c.clearEffects) manager->effBoss.clear();
        auto* boss = Spawn<game::Boss3>(c.text);
        ASSERT_NE(boss, nullptr);
        EXPECT_TRUE(log.Contains(c.message));
        EXPECT_TRUE(log.Contains("TestBoss") || log.Contains("Boss"));
        boss->gameObject().SendMessage("StartFight");
        // A missing controller counts as not shooting. In the rows that drop the standing pattern
        // the Standing child still exists with a working controller, but the list no longer leads
        // to it, so it must stay silent.
        auto shooting = [&](const char* n) {
            game::QevShotCtrl* p = Pattern(*boss, n);
            return p && p->shooting();
        };
        EXPECT_EQ(shooting("Moving"), c.moving);
        // Asks for the standing pattern even where index 1 is missing or unusable. The call must
        // not crash, and the moving pattern has to stop all the same.
        boss->Shoot(1);
        EXPECT_EQ(shooting("Standing"), c.standing);
        EXPECT_FALSE(shooting("Moving"));

        const std::string noFull = "no full health";
        engine::GameObject* bar = boss->gameObject().Find("Bar");
        // Compares the characters because noFull is a std::string; two plain const char pointers
        // would compare addresses.
        if (c.name == noFull) {
            // The bar normally shows health over full health, 75 of 100 giving 0.75. With a full
            // health of 0 that division has no usable result, so the bar must stay at 0, also
            // after the hit of 10 that leaves health to spare.
            EXPECT_EQ(bar->transform().localScale().x, 0.0f);
            boss->gameObject().SendMessage("TakeDamage", 10.0f);
            EXPECT_EQ(bar->transform().localScale().x, 0.0f);
        }
        // Effects of earlier cases may still be playing, as only 0.1 s passes between cases, so
        // the check uses the difference.
        const int effectsBefore = game::ObjectPool::CountSpawned(effect);
        boss->gameObject().SendMessage("TakeDamage", 1000.0f);
        EXPECT_TRUE(boss->isDead);
        EXPECT_FALSE(boss->gameObject().activeSelf());
        // With no effect to show the boss still has to die and leave the field; only the effect is
        // missing.
        EXPECT_EQ(game::ObjectPool::CountSpawned(effect) - effectsBefore, c.clearEffects ? 0 : 1);
        EXPECT_EQ(bar->transform().localScale().x, 0.0f);
        Seconds(0.1f);
        // The manager is shared by the whole loop, so the list is put back for any case that
        // follows.
        if (c.clearEffects) manager->effBoss = {effect->handle()};
    }
}

// Uses the real templates instead of the test text, so it also covers the data: the component
// class, the Hit child, its tag and its collider.
TEST_F(BossTemplateTest, ShippedBossesFireHostileBulletsAndEndTheirMapWhenKilled) {
    struct Case {
        const char* name;
        // Compared by address with the type of each component, which shows that the template
        // really carries this class.
        const engine::ComponentType* type;
    } cases[] = {{"Boss1", &engine::TypeOf<game::Boss1>()},
                 {"Boss2", &engine::TypeOf<game::Boss2>()},
                 {"Boss3", &engine::TypeOf<game::Boss3>()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.Clear();
        engine::GameObject* boss = library.Instantiate(c.name, &stage->gameObject());
        ASSERT_NE(boss, nullptr);
        boss->SendMessage("Init");
        EXPECT_EQ(log.Count(engine::LogType::Error), 0);
        boss->transform().SetPosition({0, 3, 0});
        boss->SendMessage("StartFight");
        Seconds(12);
        // Something of the boss's flew at the ship and can hurt it.
        EXPECT_GT(game::BulletBossSystem::Instance().count(), 0u);
        // Equal counts mean that no bullet is in flight without being tracked as the boss's.
        EXPECT_EQ(game::BulletBossSystem::Instance().count(), game::QevBulletSystem::Instance().flyingCount());

        engine::Component* component = nullptr;
        for (engine::Component* k : boss->components())
            if (&k->type() == c.type) component = k;
        ASSERT_NE(component, nullptr);
        engine::GameObject* hit = boss->Find("Hit");
        ASSERT_NE(hit, nullptr);
        EXPECT_TRUE(hit->CompareTag("Enemy"));
        ASSERT_NE(hit->GetComponent<engine::Collider2D>(), nullptr);
        EXPECT_TRUE(hit->GetComponent<engine::Collider2D>()->enabled());

        // A completion still pending from the previous boss would let the check after the kill
        // pass by itself, so the play manager is restarted before each kill. The state is then set
        // to PLAY again, as in SetUp.
        playManager->gameObject().SetActive(false);
        playManager->gameObject().SetActive(true);
        game::GamePlayManager::state = game::PlayState::PLAY;
        // Many small hits, as in play, until the boss goes inactive. The limit of 1000 hits, 10000
        // damage in all, keeps a boss that cannot die from hanging the test; the next check then
        // fails.
        for (int i = 0; i < 1000 && boss->activeSelf(); ++i) boss->SendMessage("TakeDamage", 10.0f);
        EXPECT_FALSE(boss->activeSelf());
        EXPECT_TRUE(playManager->levelCompletePending());
        // The death must take the boss's bullets with it, which also lets the next boss start from
        // zero.
        EXPECT_EQ(game::BulletBossSystem::Instance().count(), 0u);
        Seconds(0.1f);
    }
}


// What each shipped boss fires, from its shot lists, and that between them
// every shot class the game has is fired by some boss: a class dropped from
// its last boss, or a pattern left out of its list, shows here. Each boss
// then fights a while: a pattern that cannot fire (a picture that is not
// there, a target never found) says so in the log.
TEST_F(BossTemplateTest, ShippedBossesFireTheirPatternsAndBetweenThemEveryShotClass) {
    // The keys are template names and the values the exact set of shot classes in that boss's
    // lists. The generic Boss has an empty set because it fires no patterns. A change to a shipped
    // boss's shots has to be repeated here.
    const std::map<std::string, std::set<std::string>> fires = {
        {"Boss1", {"QevLinearLockOnShot", "QevNwayShot"}},
        {"Boss2", {"QevLinearLockOnShot", "QevLinearShot", "QevNwayLockOnShot", "QevNwayShot"}},
        {"Boss3", {"QevLinearLockOnShot", "QevNwayLockOnShot", "QevNwayShot"}},
        {"Boss", {}},
        {"Boss4", {"QevCircleShot", "QevSpiralShot", "QevWavingNwayShot"}},
        {"Boss5", {"QevRandomShot", "QevSinWaveBulletNwayShot", "QevSpiralMultiShot"}},
        {"Boss7", {"QevHoleCircleLockOnShot", "QevLinearLockOnShot", "QevSpreadNwayLockOnShot"}},
        {"Boss8", {"QevOverTakeNwayShot", "QevSpiralNwayShot"}},
        {"Boss9", {"QevHomingShot", "QevNwayShot", "QevPaintShot", "QevRandomLockOnShot", "QevSpiralMultiNwayShot"}},
        {"Boss10", {"QevCircleShot", "QevHoleCircleShot", "QevRandomSpiralShot", "QevWavingNwayLockOnShot"}},
        {"Boss11", {"QevPaintLockOnShot", "QevRandomSpiralMultiShot", "QevSinWaveBulletNwayLockOnShot"}},
        {"Boss12", {"QevCircleShot", "QevHomingShot", "QevOverTakeNwayLockOnShot", "QevSpiralMultiNwayShot",
                    "QevSpreadNwayShot"}},
    };
    // The paint patterns read their pictures from the assets, as in play.
    world.SetResources(&resources);
    std::set<std::string> fired;
    for (const auto& [name, expected] : fires) {
        SCOPED_TRACE(name);
        log.Clear();
        engine::GameObject* boss = library.Instantiate(name, &stage->gameObject());
        ASSERT_NE(boss, nullptr);
        boss->SendMessage("Init");
        std::vector<game::QevShotCtrl*> patterns;
        boss->GetComponentsInChildren(patterns);
        std::set<std::string> listed;
        for (game::QevShotCtrl* p : patterns)
            for (const game::ShotInfoRef& entry : p->ShotList) {
                // Checked before the shot is used below; an entry without a shot ends the whole
                // test, not just this boss.
                ASSERT_NE(entry->shot(), nullptr) << p->gameObject().name();
                listed.insert(entry->shot()->type().name);
                // A seeker that misses circles its target; only a lifetime takes it back.
                if (auto* seeker = dynamic_cast<game::QevHomingShot*>(entry->shot())) {
                    EXPECT_TRUE(seeker->UseAutoRelease) << p->gameObject().name();
                }
            }
        // The sets must be equal, so an unexpected class fails as well as a missing one. A class
        // listed several times counts once.
        EXPECT_EQ(listed, expected);
        fired.insert(listed.begin(), listed.end());

        boss->transform().SetPosition({0, 3, 0});
        boss->SendMessage("StartFight");
        // Long enough for both patterns: by the Boss3 timing in the fight tests, a move takes up
        // to 7 s and a stand up to 6 s, so a round ends within 13 s.
        Seconds(25);
        // Gathers the logged text so that a failure shows what was said and not just a count.
        std::string said;
        for (const engine::LogMessage& m : log.messages()) said += m.message + "\n";
        EXPECT_EQ(log.Count(engine::LogType::Warning), 0) << said;
        EXPECT_EQ(log.Count(engine::LogType::Error), 0);
        boss->SetActive(false);
        Seconds(0.1f);
    }
    std::set<std::string> shotClasses;
    for (const std::string& n : registry.names()) {
        // Creates one loose instance of each registered component just to ask whether it is a
        // shot, and the unique_ptr deletes it. A newly registered shot class therefore fails the
        // test until some boss in the table lists it.
        std::unique_ptr<engine::Component> made(registry.Find(n)->create());
        if (dynamic_cast<game::QevBaseShot*>(made.get())) shotClasses.insert(n);
    }
    EXPECT_EQ(fired, shotClasses);
}

}  // namespace
}  // namespace bosstest
