/*
 * Checks volleys on two levels. The Layout tests call a static function and compare its shots with
 * tables, with no world running. The fixture tests put a ship into play, fire through Volley and
 * then look at the active bullets under the bullet manager's object. Fire places its bullets
 * within the call, but flight, hits and expiry need Frames to step the world. Prefs, ship and play
 * state must therefore be set before a volley, and posting Disable clears the field before the
 * next count.
 */
#include "player/bullet_manager.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/template_loader.h"
#include "player/bullet.h"
#include "ship_fixture.h"
#include "shell/event_dispatcher.h"

namespace {

using game::BulletKind;
using game::BulletManager;
using Shot = BulletManager::Shot;

// The size of a layout is the number of armed shots, which need not equal the level: Bullet1 arms
// 10 at level 11, and Bullet2 arms 3 at level 4.
TEST(BulletManagerLayout, ArmsAsManyBulletsAsTheTableNames) {
    struct Case {
        BulletKind kind;
        std::vector<size_t> armed;  // for n = 1, 2, ...
    };
    const Case cases[] = {
        {BulletKind::Bullet1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 10, 12, 12, 12}},
        {BulletKind::Bullet2, {1, 2, 3, 3, 5, 5, 5, 5, 5, 5, 5, 5, 5}},
        {BulletKind::Bullet3, {1, 2, 3, 4, 5, 5, 5, 5, 5, 5, 5, 5, 5}},
        {BulletKind::BulletAll, {0, 0, 0, 0}},
        {BulletKind::Power, {0, 0, 0}},
        {BulletKind::None, {0, 0}},
    };
    for (const Case& c : cases) {
        // Levels of zero and below give an empty layout instead of falling back to level 1.
        EXPECT_TRUE(BulletManager::Layout(c.kind, 0).empty()) << int(c.kind);
        EXPECT_TRUE(BulletManager::Layout(c.kind, -3).empty()) << int(c.kind);
        // Entry i belongs to level i + 1, so the eleventh entry of the Bullet1 row, 10, is checked
        // against level 11.
        for (size_t i = 0; i < c.armed.size(); ++i)
            EXPECT_EQ(BulletManager::Layout(c.kind, int32_t(i + 1)).size(), c.armed[i])
                << "kind " << int(c.kind) << " n " << i + 1;
    }
    // Above twelve the twelve layout holds.
    for (BulletKind k : {BulletKind::Bullet1, BulletKind::Bullet2, BulletKind::Bullet3}) {
        auto twelve = BulletManager::Layout(k, 12), forty = BulletManager::Layout(k, 40);
        // A mismatch has to stop the test here, because the loop below indexes both layouts by the
        // size of the first.
        ASSERT_EQ(twelve.size(), forty.size());
        for (size_t i = 0; i < twelve.size(); ++i) EXPECT_EQ(twelve[i], forty[i]);
    }
}

// Each row pins one shot at a fixed index, so the order within a layout is checked along with its
// values. Shots are compared with ==, so a row must hold the very float that Layout produces.
TEST(BulletManagerLayout, PlacesAnglesFactorsAndSpeedsByKindAndLevel) {
    struct Case {
        BulletKind kind;
        int32_t n;
        size_t index;
        Shot shot;
    };
    // A shot reads as offset from the gun, angle in degrees, damage factor and speed. At Bullet1
    // level 3 the shot at x = -0.08 has angle 7.5 and the one at x = 0.08 has -7.5; positive
    // angles turn left, so the pair spreads outward.
    const Case cases[] = {
        {BulletKind::Bullet1, 1, 0, {{0, 0}, 0, 1, 8}},
        {BulletKind::Bullet1, 3, 1, {{-0.08f, 0}, 7.5f, 1, 8}},
        {BulletKind::Bullet1, 3, 2, {{0.08f, 0}, -7.5f, 1, 8}},
        {BulletKind::Bullet1, 4, 3, {{0, 0}, 11.5f, 1, 8}},
        {BulletKind::Bullet1, 7, 0, {{0, 0.1f}, 0, 1, 8}},
        {BulletKind::Bullet1, 7, 6, {{0.08f, 0}, 7.5f, 1, 8}},
        {BulletKind::Bullet1, 9, 0, {{0, 0}, 0, 2, 8}},
        {BulletKind::Bullet1, 9, 8, {{-0.08f, 0}, 15, 1, 8}},
        {BulletKind::Bullet1, 10, 1, {{-0.08f, 0}, 0, 2, 8}},
        {BulletKind::Bullet1, 11, 0, {{0.08f, 0}, 0, 1, 10}},
        {BulletKind::Bullet1, 11, 9, {{-0.08f, 0}, 15, 2, 10}},
        {BulletKind::Bullet1, 12, 0, {{0.08f, 0}, 0, 2, 12}},
        {BulletKind::Bullet1, 12, 10, {{-0.1f, 0}, -22.5f, 2, 12}},
        {BulletKind::Bullet1, 12, 11, {{0.1f, 0}, 22.5f, 2, 12}},
        {BulletKind::Bullet2, 2, 1, {{-0.12f, 0}, 0, 1.8f, 6}},
        {BulletKind::Bullet2, 4, 0, {{0, 0}, 0, 1.8f, 6.1f}},
        {BulletKind::Bullet2, 4, 2, {{0.15f, -0.15f}, 0, 1.8f, 6}},
        {BulletKind::Bullet2, 5, 4, {{0.3f, -0.15f}, 0, 1.8f, 6}},
        {BulletKind::Bullet2, 6, 0, {{0, 0.15f}, 0, 1.8f, 6.1f}},
        {BulletKind::Bullet2, 7, 0, {{0, 0.15f}, 0, 2.8f, 6.1f}},
        {BulletKind::Bullet2, 7, 3, {{-0.34f, -0.15f}, 0, 1.8f, 6}},
        {BulletKind::Bullet2, 9, 1, {{-0.19f, 0}, 0, 2, 6.1f}},
        {BulletKind::Bullet2, 12, 2, {{0.19f, 0}, 0, 3, 6.2f}},
        {BulletKind::Bullet2, 12, 4, {{0.38f, -0.15f}, 0, 2, 6.1f}},
        {BulletKind::Bullet3, 1, 0, {{0, 0}, 0, 0.75f, 30}},
        {BulletKind::Bullet3, 3, 1, {{-0.17f, -0.12f}, 0, 0.9f, 30}},
        {BulletKind::Bullet3, 4, 0, {{-0.25f, -0.15f}, 0, 0.8f, 30}},
        {BulletKind::Bullet3, 4, 3, {{-0.08f, 0}, 0, 0.8f, 30}},
        {BulletKind::Bullet3, 5, 0, {{0, 0.15f}, 0, 0.9f, 30}},
        {BulletKind::Bullet3, 8, 3, {{-0.32f, -0.15f}, 0, 1, 30}},
        {BulletKind::Bullet3, 9, 2, {{0.19f, 0}, 0, 1.8f, 30}},
        {BulletKind::Bullet3, 9, 4, {{0.36f, -0.15f}, 0, 1.2f, 30}},
        {BulletKind::Bullet3, 12, 0, {{0, 0.15f}, 0, 2, 30}},
        {BulletKind::Bullet3, 12, 3, {{-0.38f, -0.15f}, 0, 1.9f, 30}},
    };
    for (const Case& c : cases) {
        auto layout = BulletManager::Layout(c.kind, c.n);
        ASSERT_LT(c.index, layout.size()) << int(c.kind) << " " << c.n;
        const Shot& s = layout[c.index];
        EXPECT_EQ(s, c.shot) << "kind " << int(c.kind) << " n " << c.n << " #" << c.index << ": got (" << s.offset.x
                             << ", " << s.offset.y << ") " << s.angle << " x" << s.factor << " v" << s.speed;
    }
}

// Starts each test with a ship in play, its own firing stopped and no bullet in the air, so that
// the bullets counted come from the test's volleys.
class BulletManagerTest : public shiptest::ShipFixture {
protected:
    // The automatic fire is stopped before Disable is posted; in the other order a shot could
    // still appear after the field was cleared.
    void SetUp() override {
        EnterShipPlay();
        StopAutoFire();
        game::EventDispatcher::Instance().PostEvent(game::EventId::Disable);
        ASSERT_TRUE(LiveBullets().empty());
    }
    // Sets all three inputs on every call, so a power volley does not leave isMaxBullet on for the
    // next one. Nothing is returned, since Fire may rightly fire nothing; callers read
    // LiveBullets.
    void Volley(BulletKind kind, int32_t level, bool power = false) {
        gpm().typeBullet = kind;
        gpm().bullet = level;
        ship().isMaxBullet = power;
        bullets().Fire();
    }
    // Brings the angle into the signed form a Shot uses: 337.5 becomes -22.5, while 22.5 stays as
    // it is.
    static float AngleOf(const game::Bullet* b) {
        float z = b->transform().localEulerAngles().z;
        return z > 180 ? z - 360 : z;
    }
};

// Level 2 alone would give two shots, so twelve bullets show that isMaxBullet overrides the level.
TEST_F(BulletManagerTest, PowerModeFiresTheTwelveLayoutWhateverTheLevel) {
    prefs.SetInt("power", 3);
    const float power = gm().config.dataGame.PowerFactor(3);
    const engine::Vec3 gun = Object("Player/Gun")->transform().position();
    Volley(BulletKind::Bullet1, 2, true);
    std::vector<game::Bullet*> live = LiveBullets();
    auto layout = BulletManager::Layout(BulletKind::Bullet1, 12);
    ASSERT_EQ(live.size(), 12u);
    // Spares and new copies mix in the pool, so each shot of the layout is
    // looked for among the live bullets.
    std::vector<bool> used(live.size(), false);
    // Pairs each shot with one bullet. The used flags keep a single bullet from standing in for
    // two shots of the layout.
    for (size_t i = 0; i < layout.size(); ++i) {
        bool found = false;
        for (size_t j = 0; j < live.size() && !found; ++j) {
            engine::Vec3 p = live[j]->transform().position();
            // No frame has run since the volley, so positions must equal gun plus offset exactly.
            // The angle is read back from the transform and gets a small tolerance.
            if (used[j] || p.x != gun.x + layout[i].offset.x || p.y != gun.y + layout[i].offset.y ||
                std::fabs(AngleOf(live[j]) - layout[i].angle) > 1e-3f)
                continue;
            used[j] = found = true;
            EXPECT_EQ(live[j]->speed, 12.0f);
            EXPECT_EQ(live[j]->damage, power * 2.0f);
            EXPECT_EQ(live[j]->bulletType, BulletKind::Bullet1);
        }
        EXPECT_TRUE(found) << "shot " << i;
    }
    game::EventDispatcher::Instance().PostEvent(game::EventId::Disable);
    // Level 1 would arm one shot of either kind; five is the size of their level 12 layouts.
    for (BulletKind k : {BulletKind::Bullet2, BulletKind::Bullet3}) {
        Volley(k, 1, true);
        EXPECT_EQ(LiveBullets().size(), 5u) << int(k);
        game::EventDispatcher::Instance().PostEvent(game::EventId::Disable);
    }
}

TEST_F(BulletManagerTest, BulletsFlyAlongTheirOwnUpAxis) {
    Volley(BulletKind::Bullet1, 5);
    std::vector<game::Bullet*> live = LiveBullets();
    ASSERT_EQ(live.size(), 5u);
    std::vector<engine::Vec3> before;
    // Positions are kept before the step because the bullets move in place.
    for (auto* b : live) before.push_back(b->transform().position());
    Frames(1, 0.02f);
    for (size_t i = 0; i < live.size(); ++i) {
        engine::Vec3 d = live[i]->transform().position() - before[i];
        // The up axis (0, 1) turned by a is (-sin a, cos a). At 8 units a second a 0.02 s frame
        // covers 0.16 units, so a shot at 7.5 degrees moves about -0.021 in x and 0.159 in y.
        float a = AngleOf(live[i]) * 3.14159265f / 180.0f;
        // Positive angles turn the flight to the left.
        EXPECT_NEAR(d.x, -std::sin(a) * 8 * 0.02f, 1e-5f) << i;
        EXPECT_NEAR(d.y, std::cos(a) * 8 * 0.02f, 1e-5f) << i;
    }
}

TEST_F(BulletManagerTest, UnarmedPlacesStayInactiveEvenFromAnActiveTemplate) {
    engine::TemplateLoader loader(world, registry);
    // The template does not ask to be inactive, so a copy may start out active and the volley
    // itself has to switch off the places it does not arm.
    engine::GameObject* hot = loader.LoadTemplate(
        R"({"name": "Hot", "components": [{"type": "Bullet"}, {"type": "CircleCollider2D", "isTrigger": true, "radius": 0.1}]})",
        "templates/Hot.json");
    bullets().prbBullet = {hot->GetComponent<game::Bullet>()->HandleAs<game::Bullet>()};
    // No spares: every place of the volley is a new copy.
    engine::GameObject& pool = bullets().gameObject();
    // Destroy only marks the children, and they go at FlushDestroys. The rising index relies on
    // that: if children left at once, the loop would skip every second one.
    for (int i = 0; i < pool.childCount(); ++i) world.Destroy(pool.GetChild(i));
    world.FlushDestroys();
    ASSERT_EQ(PoolSize(), 0);
    Volley(BulletKind::Bullet2, 4);
    // Level 4 of Bullet2 takes four places from the pool while its layout arms three of them.
    EXPECT_EQ(PoolSize(), 4);
    EXPECT_EQ(LiveBullets().size(), 3u);
    // The fourth waits at the front as a spare; nothing unarmed flies.
    engine::GameObject* first = bullets().gameObject().GetChild(0);
    EXPECT_FALSE(first->activeSelf());
    Frames(5);
    EXPECT_EQ(LiveBullets().size(), 3u);
}

TEST_F(BulletManagerTest, SteadyFiringReusesThePool) {
    // Five of eight places armed: the other three must stay reusable.
    Volley(BulletKind::Bullet2, 8);
    // The size after the first volley is the baseline. If the unarmed or spent bullets were not
    // taken up again, later rounds would have to add copies and the pool would grow.
    const int pool = PoolSize();
    for (int round = 0; round < 6; ++round) {
        Frames(120);  // every bullet has passed the top
        ASSERT_TRUE(LiveBullets().empty()) << round;
        Volley(BulletKind::Bullet2, 8);
        EXPECT_EQ(LiveBullets().size(), 5u) << round;
        EXPECT_EQ(PoolSize(), pool) << round;
    }
}

TEST_F(BulletManagerTest, ABulletKeepsFlyingAtTheTopAndIsSpentJustAbove) {
    Volley(BulletKind::Bullet1, 1);
    std::vector<game::Bullet*> live = LiveBullets();
    ASSERT_EQ(live.size(), 1u);
    game::Bullet* b = live[0];
    // Without speed the bullet stays where it is put, so only the position decides. At y = 8 it is
    // still alive and at 8.001 it is spent: the limit itself is inside.
    b->speed = 0;
    b->transform().SetPosition({0, 8, 0});
    Frames(1);
    EXPECT_TRUE(b->gameObject().activeSelf());
    b->transform().SetPosition({0, 8.001f, 0});
    Frames(1);
    EXPECT_FALSE(b->gameObject().activeSelf());
    // A spent bullet is moved to the front of the pool, the same end where an unarmed spare waits.
    EXPECT_EQ(bullets().gameObject().GetChild(0), &b->gameObject());
}

// Both objects stop the bullet, but only Target records damage, so received holds one entry after
// the two rounds.
TEST_F(BulletManagerTest, AnEnemyHitSendsTheDamageAndSpendsTheBullet) {
    prefs.SetInt("power", 2);
    const float expected = gm().config.dataGame.PowerFactor(2) * 1.8f;
    for (const char* name : {"Target", "Deaf"}) {
        SCOPED_TRACE(name);
        engine::Vec3 gun = Object("Player/Gun")->transform().position();
        Object(name)->transform().SetPosition({gun.x, gun.y + 2, 0});
        Volley(BulletKind::Bullet2, 1);
        ASSERT_EQ(LiveBullets().size(), 1u);
        Frames(40);
        // Spent on the enemy, not flown to the top.
        EXPECT_TRUE(LiveBullets().empty());
        // Out of the line of fire, so that it cannot catch the next round's bullet.
        Object(name)->transform().SetPosition({0, 20, 0});
    }
    ASSERT_EQ(target().received.size(), 1u);
    EXPECT_EQ(target().received[0], expected);
}

// At a slow frame a bullet jumps farther than an enemy is deep; it still hits
// the first enemy on its way, whatever the step.
TEST_F(BulletManagerTest, ASlowFrameDoesNotCarryABulletThroughAnEnemy) {
    // At 30 units a second the steps are jumps of 0.75, 1.5, 2.4 and 3 units. With the longest, an
    // enemy 1.3 ahead lies between the bullet's positions before and after a single frame, so
    // testing only where the bullet lands would miss it.
    for (float dt : {0.025f, 0.05f, 0.08f, 0.1f})
        for (float ahead : {1.3f, 1.75f, 2.2f, 2.65f}) {
            SCOPED_TRACE(testing::Message() << "step " << dt << ", enemy " << ahead << " ahead");
            // Hits add up in received, so each combination starts from an empty list.
            target().received.clear();
            const engine::Vec3 gun = Object("Player/Gun")->transform().position();
            Object("Target")->transform().SetPosition({gun.x, gun.y + ahead, 0});
            // The fastest kind: 30 units a second, 3 units in a 0.1 s frame.
            Volley(BulletKind::Bullet3, 1);
            ASSERT_EQ(LiveBullets().size(), 1u);
            // Runs about one second whatever the step.
            Frames(int(1.0f / dt), dt);
            EXPECT_TRUE(LiveBullets().empty()) << "flew through to the top";
            // Exactly one hit: the bullet neither misses the enemy nor strikes it again in a later
            // frame.
            EXPECT_EQ(target().received.size(), 1u);
            Object("Target")->transform().SetPosition({0, 20, 0});
            game::EventDispatcher::Instance().PostEvent(game::EventId::Disable);
        }
}

TEST_F(BulletManagerTest, NothingIsFiredOutsidePlay) {
    // The state is static and outlives a volley, so it is put back to PLAY after the loop. The
    // loop uses EXPECT, so a failed case still reaches that line.
    for (game::PlayState s :
         {game::PlayState::PAUSE, game::PlayState::LOADING, game::PlayState::GAMEOVER, game::PlayState::NEXTLEVEL}) {
        game::GamePlayManager::state = s;
        Volley(BulletKind::Bullet1, 3);
        EXPECT_TRUE(LiveBullets().empty()) << int(s);
    }
    game::GamePlayManager::state = game::PlayState::PLAY;
    // Even in PLAY an inactive manager fires nothing. It is active again before the count is
    // taken.
    bullets().gameObject().SetActive(false);
    Volley(BulletKind::Bullet1, 3);
    bullets().gameObject().SetActive(true);
    EXPECT_TRUE(LiveBullets().empty());
}

TEST_F(BulletManagerTest, TheStoredPowerLevelIsClampedToTheDamageTable) {
    const std::vector<float>& table = gm().config.dataGame.valuePower;
    // The cases read table[2], so a shorter table must end the test first.
    ASSERT_GE(table.size(), 3u);
    struct Case {
        int32_t stored;
        float value;
    };
    // Covers an index in range, one far above, one below zero and the first one past the end. The
    // two high ones take the last entry and the negative one takes the first.
    for (const Case& c : {Case{2, table[2]}, Case{99, table.back()}, Case{-4, table.front()},
                          Case{int32_t(table.size()), table.back()}}) {
        prefs.SetInt("power", c.stored);
        Volley(BulletKind::Bullet3, 1);
        std::vector<game::Bullet*> live = LiveBullets();
        ASSERT_EQ(live.size(), 1u);
        // 0.75 is the factor of the single shot in Bullet3's level 1 layout.
        EXPECT_EQ(live[0]->damage, c.value * 0.75f) << c.stored;
        game::EventDispatcher::Instance().PostEvent(game::EventId::Disable);
    }
}

TEST_F(BulletManagerTest, TheShipFiresOnItsTimerOnlyWhileAlive) {
    gpm().typeBullet = BulletKind::Bullet1;
    gpm().bullet = 2;
    // Starts the automatic fire that SetUp stopped; no Volley is called in this test.
    ship().RefreshWeapon();
    Frames(1);
    EXPECT_EQ(LiveBullets().size(), 2u);  // the first volley comes at once
    game::EventDispatcher::Instance().PostEvent(game::EventId::Disable);
    game::PlayerController::isDie = true;
    Frames(20);
    EXPECT_TRUE(LiveBullets().empty());
    // Firing resumes without another RefreshWeapon, so death holds the volleys back but does not
    // end the timer.
    game::PlayerController::isDie = false;
    Frames(5);
    EXPECT_FALSE(LiveBullets().empty());
}

}  // namespace
