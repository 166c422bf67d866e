#include "player/player_controller.h"

#include <gtest/gtest.h>

#include "../shell/shell_fixture.h"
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
    game::GamePlayManager::state = game::PlayState::GAMEOVER;
    ship().gameObject().SetActive(false);
    ship().OnInit();
    EXPECT_EQ(game::GamePlayManager::state, game::PlayState::PLAY);
    EXPECT_TRUE(ship().gameObject().activeSelf());
    EXPECT_EQ(ship().transform().position(), (engine::Vec3{0, -8, 0}));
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
        ship().RestartFiring();
        EXPECT_FLOAT_EQ(ship().firePeriod(), c.period) << int(c.kind);
        EXPECT_TRUE(ship().IsInvoking("Fire"));
    }
}

TEST_F(PlayerControllerTest, MaximumPowerEndsFiveSecondsAfterTheLastPickUp) {
    EnterPlay();
    game::EventDispatcher::Instance().PostEvent(game::EventId::Bullet, BulletKind::Power);
    ASSERT_TRUE(ship().isMaxBullet);
    Frames(16, 0.25f);
    game::EventDispatcher::Instance().PostEvent(game::EventId::Bullet, BulletKind::Power);  // starts the 5 s over
    Frames(19, 0.25f);
    EXPECT_TRUE(ship().isMaxBullet);
    Frames(2, 0.25f);
    EXPECT_FALSE(ship().isMaxBullet);
    EXPECT_FALSE(Active("Player/FxPower"));
}

}  // namespace
