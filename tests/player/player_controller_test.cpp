/*
 * Plays the ship through whole frames and checks its weapon timing, power mode, steering, hits,
 * shield and the slow motion on release. The tests enter play through a fixture call, set state on
 * the ship or the game managers, then step fixed amounts of time so that a timer can be checked
 * just before and just after it runs out. GamePlayManager::state and PlayerController::isDie are
 * static, so a value set in one step holds for the next until something sets it back. Pointer
 * input is given in world units and turned into screen points.
 */
#include "player/player_controller.h"

#include <gtest/gtest.h>

#include "../shell/shell_fixture.h"
#include "engine/ui_rect.h"
#include "ship_fixture.h"
#include "shell/event_dispatcher.h"

namespace {

using game::BulletKind;
using game::PlayerController;

class PlayerControllerTest : public shelltest::ShellFixture {
protected:
    PlayerController& ship() const { return *Get<PlayerController>("Player"); }
};

TEST_F(PlayerControllerTest, OnInitRequestsPlayAndFliesInFromBelow) {
    EnterPlay();
    // Game over and an inactive ship are what OnInit has to undo; without them the checks on state
    // and activity could pass with nothing done.
    game::GamePlayManager::state = game::PlayState::GAMEOVER;
    ship().gameObject().SetActive(false);
    ship().OnInit();
    EXPECT_EQ(game::GamePlayManager::state, game::PlayState::PLAY);
    EXPECT_TRUE(ship().gameObject().activeSelf());
    EXPECT_EQ(ship().transform().position(), (engine::Vec3{0, -8, 0}));
    // Two seconds are enough for the fly-in to finish. Exact equality means that the ship lands on
    // -4 and does not stop just near it.
    Frames(100, 0.02f);
    EXPECT_EQ(ship().transform().position(), (engine::Vec3{0, -4, 0}));
}

TEST_F(PlayerControllerTest, FirePeriodFollowsTheWeaponKind) {
    EnterPlay();
    struct Case {
        BulletKind kind;
        float period;
    };
    for (const Case& c : {Case{BulletKind::Bullet1, 0.1f}, Case{BulletKind::Bullet2, 0.12f},
                          Case{BulletKind::Bullet3, 0.08f}, Case{BulletKind::None, 0.4f}}) {
        gpm().typeBullet = c.kind;
        // RefreshWeapon takes the period from typeBullet, and the repeating FireTick must still be
        // scheduled afterwards or the ship would stop firing.
        ship().RefreshWeapon();
        EXPECT_FLOAT_EQ(ship().firePeriod(), c.period) << int(c.kind);
        EXPECT_TRUE(ship().IsInvoking("FireTick"));
    }
}

TEST_F(PlayerControllerTest, MaximumPowerEndsFiveSecondsAfterTheLastPickUp) {
    EnterPlay();
    game::EventDispatcher::Instance().PostEvent(game::EventId::Bullet, BulletKind::Power);
    ASSERT_TRUE(ship().isMaxBullet);
    // 4 s pass before the second pick-up. The 19 frames after it make 4.75 s, though 8.75 s since
    // the first, so power is still on; two more reach 5.25 s and end it.
    Frames(16, 0.25f);
    game::EventDispatcher::Instance().PostEvent(game::EventId::Bullet, BulletKind::Power);  // starts the 5 s over
    Frames(19, 0.25f);
    EXPECT_TRUE(ship().isMaxBullet);
    Frames(2, 0.25f);
    EXPECT_FALSE(ship().isMaxBullet);
    EXPECT_FALSE(Active("Player/FxPower"));
}

}  // namespace

namespace {

using game::PlayState;

class ShipTest : public shiptest::ShipFixture {
protected:
    // Press, move and release each get a frame of their own, so the ship sees a held pointer
    // change place between two updates.
    void Drag(engine::Vec2 fromWorld, engine::Vec2 toWorld) {
        engine::Vec2 a = ScreenOf(fromWorld), b = ScreenOf(toWorld);
        world.input().PushPointerDown(a.x, a.y);
        Frames(1);
        world.input().PushPointerMove(b.x, b.y);
        Frames(1);
        world.input().PushPointerUp();
        Frames(1);
    }
    void PressShipAt(engine::Vec2 worldPoint) {
        engine::Vec2 s = ScreenOf(worldPoint);
        world.input().PushPointerDown(s.x, s.y);
        Frames(1);
    }
    void Release() {
        world.input().PushPointerUp();
        Frames(1);
    }
    float timeScale() { return world.time().timeScale(); }
};

TEST_F(ShipTest, ADragAnywhereMovesTheShipByTheFingersDisplacementInsideTheBox) {
    EnterOpenPlay();
    StopAutoFire();
    struct Case {
        engine::Vec2 from, to;
        engine::Vec3 expected;
    };
    // Each drag starts with the ship at (0, -4). The first moves it by (1, -0.5) to (1, -4.5). The
    // bounded ones would overshoot: x -5.6 is held at -3.5, x 5.7 at 3.5, y -7.2 at -5 and y 5.6
    // at 5.5.
    const Case cases[] = {
        {{2, 3}, {3, 2.5f}, {1, -4.5f, 0}},
        {{-2, -2}, {-2.5f, 0}, {-0.5f, -2, 0}},
        {{3, 0}, {-2.6f, 0}, {-3.5f, -4, 0}},     // left bound
        {{-3, 1}, {2.7f, 1}, {3.5f, -4, 0}},      // right bound
        {{1, 1}, {1, -2.2f}, {0, -5, 0}},         // lower bound
        {{-2, -4.8f}, {-2, 4.8f}, {0, 5.5f, 0}},  // upper bound
        {{2, 2}, {2, 2}, {0, -4, 0}},             // held still
    };
    for (const Case& c : cases) {
        // Starts at z 1 so that a drag can be seen to write z as 0. The held-still case is left
        // out of that check further down.
        ship().transform().SetPosition({0, -4, 1});
        Drag(c.from, c.to);
        engine::Vec3 p = ship().transform().position();
        EXPECT_NEAR(p.x, c.expected.x, 1e-4f) << c.from.x << "," << c.from.y << " -> " << c.to.x << "," << c.to.y;
        EXPECT_NEAR(p.y, c.expected.y, 1e-4f) << c.from.x << "," << c.from.y << " -> " << c.to.x << "," << c.to.y;
        if (c.from.x != c.to.x || c.from.y != c.to.y) {
            EXPECT_EQ(p.z, 0.0f);
        }
    }
    // No steering outside play or while dying.
    game::GamePlayManager::state = PlayState::PAUSE;
    ship().transform().SetPosition({0, -4, 0});
    Drag({2, 2}, {3, 2});
    EXPECT_EQ(ship().transform().position(), (engine::Vec3{0, -4, 0}));
    game::GamePlayManager::state = PlayState::PLAY;
    ship().isDying = true;
    Drag({2, 2}, {3, 2});
    EXPECT_EQ(ship().transform().position(), (engine::Vec3{0, -4, 0}));
    ship().isDying = false;
}

TEST_F(ShipTest, APilotSteersTowardsItsTargetInsideTheBox) {
    EnterOpenPlay();
    ship().transform().SetPosition({0, -4, 0});
    ship().pilotSpeed = 10;
    ship().SetPilotTarget({10, -4});
    // The target is clamped to the box when it is set, not on the way there.
    EXPECT_EQ(ship().pilotTarget().x, 3.5f);
    Frames(1, 0.02f);
    // 10 units/s for 0.02 s is 0.2. The next 30 frames could cover 6 more units, so the ship must
    // land on 3.5 without overshooting.
    EXPECT_NEAR(ship().transform().position().x, 0.2f, 1e-5f);
    Frames(30, 0.02f);
    EXPECT_EQ(ship().transform().position(), (engine::Vec3{3.5f, -4, 0}));
    ship().ClearPilotTarget();
    ship().transform().SetPosition({0, -4, 0});
    Frames(5);
    EXPECT_EQ(ship().transform().position(), (engine::Vec3{0, -4, 0}));
}

TEST_F(ShipTest, HitsAreIgnoredUnderTheShieldBeforeTheStageOutsidePlayAndWhileDying) {
    EnterShipPlay();
    const int32_t lives = gpm().health;
    ASSERT_TRUE(ship().shieldUp());
    ship().gameObject().SendMessage("TakeDamage");
    EXPECT_EQ(gpm().health, lives);
    // Runs until the starting shield has expired, so that each refusal below has its own cause.
    Frames(300);
    ASSERT_FALSE(ship().shieldUp());

    game::PlayerController::isDie = true;  // the stage has not started
    ship().TakeDamage();
    EXPECT_EQ(gpm().health, lives);
    game::PlayerController::isDie = false;
    for (PlayState s : {PlayState::PAUSE, PlayState::LOADING, PlayState::NEXTLEVEL}) {
        game::GamePlayManager::state = s;
        ship().TakeDamage();
        EXPECT_EQ(gpm().health, lives) << int(s);
    }
    game::GamePlayManager::state = PlayState::PLAY;

    ship().gameObject().SendMessage("TakeDamage");
    EXPECT_EQ(gpm().health, lives - 1);
    EXPECT_TRUE(ship().isDying);
    // The ship is now dying, and a second hit in that time must not cost another life.
    Frames(10);
    ship().TakeDamage();  // during the death sequence
    EXPECT_EQ(gpm().health, lives - 1);
}

TEST_F(ShipTest, AHitEndsInGameOverAfterOneSecondWithTheShipParkedBelow) {
    EnterOpenPlay();
    ship().transform().SetPosition({1.25f, -3, 0});
    // Slow motion is on when the hit lands. The hit puts the scale back to 1, so the death second
    // below runs at full speed.
    world.time().SetTimeScale(0.4f);
    ship().TakeDamage();
    EXPECT_EQ(timeScale(), 1.0f);
    EXPECT_TRUE(game::PlayerController::isDie);
    EXPECT_FALSE(ship().shipCollider->enabled());
    // 49 frames make 0.98 s, just short of the second; two more make 1.02 s.
    Frames(49, 0.02f);
    EXPECT_TRUE(ship().gameObject().activeSelf());
    EXPECT_EQ(game::GamePlayManager::state, PlayState::PLAY);
    Frames(2, 0.02f);
    EXPECT_EQ(game::GamePlayManager::state, PlayState::GAMEOVER);
    EXPECT_FALSE(ship().gameObject().activeSelf());
    EXPECT_FALSE(ship().isDying);
    EXPECT_EQ(ship().transform().position(), (engine::Vec3{1.25f, -8, 0}));

    // Back in play behind a fresh shield of five seconds.
    world.time().SetTimeScale(1);
    ship().OnInit();
    EXPECT_EQ(game::GamePlayManager::state, PlayState::PLAY);
    EXPECT_FALSE(game::PlayerController::isDie);
    EXPECT_TRUE(ship().shipCollider->enabled());
    EXPECT_TRUE(ship().shieldUp());
    EXPECT_TRUE(ship().shipCollider->isTrigger());
    // 4.9 s, still inside the shield; ten more frames make 5.1 s. The collider is a trigger while
    // the shield is up and solid again after it.
    Frames(245, 0.02f);
    EXPECT_TRUE(ship().shieldUp());
    Frames(10, 0.02f);
    EXPECT_FALSE(ship().shieldUp());
    EXPECT_FALSE(ship().shipCollider->isTrigger());
}

TEST_F(ShipTest, RammingAnEnemyHurtsBothUnlessInTestMode) {
    EnterOpenPlay();
    StopAutoFire();
    game::EventDispatcher::Instance().PostEvent(game::EventId::Disable);
    const int32_t lives = gpm().health;
    gm().isTest = true;
    Object("Target")->transform().SetPosition(ship().transform().position());
    Frames(2);
    EXPECT_TRUE(target().received.empty());
    EXPECT_EQ(gpm().health, lives);
    // Moves the target away for a frame, so that the next overlap is a new contact.
    Object("Target")->transform().SetPosition({0, 20, 0});
    Frames(1);

    gm().isTest = false;
    Object("Target")->transform().SetPosition(ship().transform().position());
    Frames(1);
    ASSERT_EQ(target().received.size(), 1u);
    EXPECT_EQ(target().received[0], 50.0f);
    EXPECT_EQ(gpm().health, lives - 1);
    EXPECT_TRUE(game::PlayerController::isDie);
}

TEST_F(ShipTest, AnEnemyWithATriggerHitColliderRamsTheSameWay) {
    EnterOpenPlay();
    StopAutoFire();
    game::EventDispatcher::Instance().PostEvent(game::EventId::Disable);
    const int32_t lives = gpm().health;
    Object("Target/Body")->GetComponent<engine::Collider2D>()->SetIsTrigger(true);
    Object("Target")->transform().SetPosition(ship().transform().position());
    Frames(1);
    ASSERT_EQ(target().received.size(), 1u);
    EXPECT_EQ(target().received[0], 50.0f);
    EXPECT_EQ(gpm().health, lives - 1);
}

TEST_F(ShipTest, AnEnemyUnderTheShieldRaisesNoContact) {
    EnterShipPlay();
    StopAutoFire();
    game::EventDispatcher::Instance().PostEvent(game::EventId::Disable);
    const int32_t lives = gpm().health;
    ASSERT_TRUE(ship().shieldUp());
    // A solid and a trigger hit collider are both tried, and the target is moved off between them
    // so that each begins a new contact.
    for (bool trigger : {false, true}) {
        Object("Target/Body")->GetComponent<engine::Collider2D>()->SetIsTrigger(trigger);
        Object("Target")->transform().SetPosition(ship().transform().position());
        Frames(2);
        EXPECT_TRUE(target().received.empty()) << trigger;
        EXPECT_EQ(gpm().health, lives) << trigger;
        Object("Target")->transform().SetPosition({0, 20, 0});
        Frames(1);
    }
}

TEST_F(ShipTest, ReleasingTheShipSlowsTheGameAndShowsTheButtons) {
    EnterOpenPlay();
    engine::GameObject* rocket = Object("Canvas/GamePlay/BtnRocket");
    engine::GameObject* pause = Object("Canvas/GamePlay/BtnPause");
    ship().transform().SetPosition({0, -4, 0});
    ASSERT_GT(gpm().rocket, 0);

    PressShipAt({0, -4});
    EXPECT_EQ(timeScale(), 1.0f);
    Release();
    EXPECT_EQ(timeScale(), 0.4f);
    EXPECT_TRUE(pause->activeSelf());
    EXPECT_TRUE(rocket->activeSelf());
    // The rocket button stands at the anchor's screen point.
    engine::Vec2 anchor = ScreenOf({1.5f, -4});
    engine::Vec2 at = engine::UiRect::FrameOf(*rocket).ToScreen().center();
    EXPECT_NEAR(at.x, anchor.x, 0.01f);
    EXPECT_NEAR(at.y, anchor.y, 0.01f);

    // The press is 0.1 off the ship's centre, yet it counts as on the ship and undoes the release.
    PressShipAt({0.1f, -4});
    EXPECT_EQ(timeScale(), 1.0f);
    EXPECT_FALSE(pause->activeSelf());
    EXPECT_FALSE(rocket->activeSelf());

    // Without rockets the button stays away.
    gpm().rocket = 0;
    Release();
    EXPECT_EQ(timeScale(), 0.4f);
    EXPECT_TRUE(pause->activeSelf());
    EXPECT_FALSE(rocket->activeSelf());
}

TEST_F(ShipTest, APressNearTheRocketAnchorOrThePauseButtonKeepsTheSlowMotion) {
    EnterOpenPlay();
    ship().transform().SetPosition({0, -4, 0});
    // Brought in from 1.5 so that one press can be on the ship and near the anchor at once.
    Object("Player/RocketAnchor")->transform().SetLocalPosition({0.5f, 0, 0});
    PressShipAt({0, -4});
    Release();
    ASSERT_EQ(timeScale(), 0.4f);

    PressShipAt({0.3f, -4});  // on the ship, 0.2 from the anchor
    EXPECT_EQ(timeScale(), 0.4f);
    Release();

    // The pause button is measured where it shows, brought into the world.
    Object("Player/RocketAnchor")->transform().SetLocalPosition({1.5f, 0, 0});
    engine::GameObject* pause = Object("Canvas/GamePlay/BtnPause");
    engine::Vec2 screen = engine::UiRect::FrameOf(*pause).ToScreen().center();
    engine::Vec3 w = camera().ScreenToWorldPoint({screen.x, screen.y, 0});
    // The ship stands 0.2 left of the button, so a press on the button is also on the ship. The
    // anchor is back at 1.5, which puts it 1.3 from that press and out of the way.
    ship().transform().SetPosition({w.x - 0.2f, w.y, 0});
    PressShipAt({w.x, w.y});
    EXPECT_EQ(timeScale(), 0.4f);
    Release();
    PressShipAt({w.x - 0.45f, w.y});  // on the ship, 0.45 off the button
    EXPECT_EQ(timeScale(), 0.4f);
    Release();
    // 0.5 left and 0.15 down is about 0.52 from the button but 0.34 from the ship, so the press
    // takes hold of the ship and full speed returns.
    PressShipAt({w.x - 0.5f, w.y - 0.15f});  // on the ship, farther than 0.5
    EXPECT_EQ(timeScale(), 1.0f);
}

TEST_F(ShipTest, AWeaponPickupDuringPowerModeLeavesTheFirePeriod) {
    EnterShipPlay();
    auto post = [](BulletKind k) { game::EventDispatcher::Instance().PostEvent(game::EventId::Bullet, k); };
    ASSERT_EQ(ship().firePeriod(), 0.1f);
    post(BulletKind::Power);
    post(BulletKind::Bullet3);
    // The pickup is stored at once, but the period stays at 0.1 instead of Bullet3's 0.08, even
    // after power ends; the next pickup applies it.
    EXPECT_EQ(gpm().typeBullet, BulletKind::Bullet3);
    EXPECT_EQ(ship().firePeriod(), 0.1f);
    // 5.2 s, past the five seconds of power.
    Frames(260, 0.02f);
    ASSERT_FALSE(ship().isMaxBullet);
    EXPECT_EQ(ship().firePeriod(), 0.1f);  // the end of power mode changes nothing
    post(BulletKind::Bullet3);
    EXPECT_EQ(ship().firePeriod(), 0.08f);
}

}  // namespace
