/*
 * Drives a one-bullet linear shot by hand and checks what the shot passes on to its bullets, when
 * they are released and whom it tells at the end. The fixture leaves the shot object inactive, so
 * a test can change settings before activation; Fire then activates it and shoots, and later shots
 * call Shot() directly. Some settings are fixed at firing while the release time stays live, so
 * where a test assigns a value relative to the shot is part of what it checks.
 */
#include "bullets/qev_base_shot.h"

#include "bullet_test_support.h"
#include "bullets/qev_shot_ctrl.h"
#include "bullets/shots/qev_linear_shot.h"

using namespace game;
using bullettest::BulletWorld;

namespace {

class QevBaseShotTest : public BulletWorld {
protected:
    QevBaseShotTest() {
        enemy = world.CreateObject("Enemy");
        ctrl = enemy->AddComponent<QevShotCtrl>();
        ctrl->StartOnAwake = false;
        shotObject = world.CreateObject("Shot", enemy);
        // Deactivated before the shot component is added, because activation is what triggers
        // initial pooling and the tests must set InitialPooling and BulletNum ahead of it.
        shotObject->SetActive(false);
        shot = shotObject->AddComponent<QevLinearShot>();
        shot->BulletPrefab = bulletTemplate->handle();
        shot->BulletNum = 1;
        Step();
    }
    void Fire() {
        shotObject->SetActive(true);
        shot->Shot();
    }
    engine::GameObject* enemy;
    QevShotCtrl* ctrl;
    engine::GameObject* shotObject;
    QevLinearShot* shot;
};

TEST_F(QevBaseShotTest, InitialPoolingPreMakesFreeCopies) {
    shot->InitialPooling = true;
    shot->BulletNum = 10;
    // Activation alone makes the ten copies; Shot() is not called here.
    shotObject->SetActive(true);
    ASSERT_EQ(Pooled().size(), 10u);
    for (auto* o : Pooled()) {
        EXPECT_FALSE(o->activeSelf());
        EXPECT_EQ(o->parent(), &pool().gameObject());
    }
}

TEST_F(QevBaseShotTest, InitialPoolingWithoutATemplateWarnsOncePerBullet) {
    shot->InitialPooling = true;
    shot->BulletNum = 3;
    shot->BulletPrefab = {};
    shotObject->SetActive(true);
    EXPECT_EQ(bullettest::CountText(log, "Cannot generate a bullet because BulletPrefab is not set."), 3);
}

TEST_F(QevBaseShotTest, AutoReleaseAtZeroIsImmediateAndNegativeIsNever) {
    shot->UseAutoRelease = true;
    shot->AutoReleaseTime = 0;
    Fire();
    // No frame has been stepped yet, so a time of 0 must release the bullet within the shot
    // itself.
    EXPECT_EQ(Flying().size(), 0u);
    shot->AutoReleaseTime = -1;
    shot->Shot();
    // 600 frames of 0.02 are 12 seconds of flight.
    Step(600);
    EXPECT_EQ(Flying().size(), 1u);
}

TEST_F(QevBaseShotTest, AutoReleaseFollowsPatternTimeAndTheLiveSetting) {
    // Quarter seconds add up exactly in binary floats, so the release frame is certain: three
    // steps give 0.75, below 1.0, and the fourth reaches 1.0.
    dt = 0.25f;
    shot->UseAutoRelease = true;
    shot->AutoReleaseTime = 1.0f;
    Fire();
    Step(3);
    EXPECT_EQ(Flying().size(), 1u);
    Step();
    EXPECT_EQ(Flying().size(), 0u);

    // A longer time set while the bullet flies keeps it longer.
    shot->Shot();
    // The second flight is 0.5 old when its limit moves to 2.0. Five more steps bring it to 1.75,
    // past the old limit but still flying, and the next reaches 2.0.
    Step(2);
    shot->AutoReleaseTime = 2.0f;
    Step(5);
    EXPECT_EQ(Flying().size(), 1u);
    Step();
    EXPECT_EQ(Flying().size(), 0u);
}

TEST_F(QevBaseShotTest, AutoReleaseOutlivesTheShotWithItsLastSetting) {
    dt = 0.25f;
    shot->UseAutoRelease = true;
    shot->AutoReleaseTime = 5.0f;
    Fire();
    // Changed after firing and just before the shot goes, so a release at the fourth step shows
    // that 1.0 was kept, not the 5.0 in force when the bullet was fired.
    shot->AutoReleaseTime = 1.0f;
    world.Destroy(shotObject);
    Step(3);
    EXPECT_EQ(Flying().size(), 1u);
    Step();
    EXPECT_EQ(Flying().size(), 0u);
}

TEST_F(QevBaseShotTest, AnEarlierFlightsTimerNeverReleasesALaterFlight) {
    dt = 0.25f;
    shot->UseAutoRelease = true;
    shot->AutoReleaseTime = 1.0f;
    Fire();
    Step();
    engine::GameObject* first = Flying().at(0);
    first->SetActive(false);  // released early (a hit)
    shot->AutoReleaseTime = 2.0f;
    shot->Shot();  // the same object, a new flight
    ASSERT_EQ(Flying().size(), 1u);
    EXPECT_EQ(Flying()[0], first);
    // Seven steps age the new flight to 1.75. Had the 0.25 from the first flight carried over, the
    // total would be 2.0 and the bullet would already be gone; the eighth step is the rightful
    // one.
    Step(7);
    EXPECT_EQ(Flying().size(), 1u);
    Step();
    EXPECT_EQ(Flying().size(), 0u);
}

TEST_F(QevBaseShotTest, SettingsAreReadWhenABulletIsFired) {
    shot->AccelerationSpeed = 10;
    Fire();
    game::QevBulletSystem::FlightView before;
    auto* bullet = Flying().at(0)->GetComponent<QevBullet>();
    // Cleared after firing to show that the bullet keeps the acceleration it was given, unlike
    // AutoReleaseTime, which is followed in flight.
    shot->AccelerationSpeed = 0;
    Step();
    ASSERT_TRUE(system().View(*bullet, before));
    // Two moves have happened, one at firing and one in the step, each adding 10 * 0.02: 2.0
    // becomes 2.2, then 2.4.
    EXPECT_FLOAT_EQ(before.speed, 2.0f + 2 * 10 * dt);
}

TEST_F(QevBaseShotTest, BulletsTakeTheControllersPlane) {
    ctrl->AxisMove = MoveAxis::X_AND_Z;
    Fire();
    game::QevBulletSystem::FlightView view;
    ASSERT_TRUE(system().View(*Flying().at(0)->GetComponent<QevBullet>(), view));
    EXPECT_EQ(view.moveAxis, MoveAxis::X_AND_Z);

    engine::GameObject* loose = world.CreateObject("Loose");
    auto* alone = loose->AddComponent<QevLinearShot>();
    alone->BulletPrefab = bulletTemplate->handle();
    alone->BulletNum = 1;
    alone->Shot();
    // Counting avoids relying on list order: the first bullet stays on X_AND_Z, so exactly one,
    // from the shot without a controller, is on X_AND_Y.
    int onPlane = 0;
    for (auto* o : Flying()) {
        ASSERT_TRUE(system().View(*o->GetComponent<QevBullet>(), view));
        if (view.moveAxis == MoveAxis::X_AND_Y) ++onPlane;
    }
    EXPECT_EQ(onPlane, 1);
}

class QevLooseShotTest : public BulletWorld {};

TEST_F(QevLooseShotTest, AControllerMadeOrGoneBetweenBulletsSetsTheirPlane) {
    // Fired first while no controller exists anywhere, so the shot must not
    // remember having found none.
    engine::GameObject* enemy = world.CreateObject("Enemy");
    auto* shot = world.CreateObject("Shot", enemy)->AddComponent<QevLinearShot>();
    shot->BulletPrefab = bulletTemplate->handle();
    shot->BulletNum = 1;
    auto planeOfNewest = [&] {
        game::QevBulletSystem::FlightView view;
        // Taking the last entry as the newest needs every earlier bullet to be still flying, since
        // a reused copy would not join the end of the list.
        EXPECT_TRUE(system().View(*QevBullet::Find(*Flying().back()), view));
        return view.moveAxis;
    };
    shot->Shot();
    EXPECT_EQ(planeOfNewest(), MoveAxis::X_AND_Y);

    auto* ctrl = enemy->AddComponent<QevShotCtrl>();
    ctrl->StartOnAwake = false;
    ctrl->AxisMove = MoveAxis::X_AND_Z;
    shot->Shot();
    EXPECT_EQ(planeOfNewest(), MoveAxis::X_AND_Z);

    world.Destroy(ctrl);
    // Completes the pending destroy without running a frame, so the next shot looks for a
    // controller after it has gone.
    world.FlushDestroys();
    shot->Shot();
    EXPECT_EQ(planeOfNewest(), MoveAxis::X_AND_Y);
    EXPECT_EQ(Flying().size(), 3u);
}

TEST_F(QevBaseShotTest, FinishTellsTheReceiverByName) {
    auto* receiver = world.CreateObject("Receiver")->AddComponent<bullettest::Receiver>();
    shot->CallbackMethod = "OnFinished";
    Fire();  // no receiver: no callback, still idle
    EXPECT_FALSE(shot->shooting());
    shot->CallbackReceiver = receiver->gameObject().handle();
    shot->Shot();
    // Checked without a step: the callback arrives before Shot() returns.
    EXPECT_EQ(receiver->finished, 1);
    shot->CallbackMethod = "NoSuchHandler";
    shot->Shot();
    // An unknown handler name leaves the count at 1 and does not fall back to the earlier handler.
    EXPECT_EQ(receiver->finished, 1);
}

TEST_F(QevBaseShotTest, ATemplateWithoutABulletGetsOne) {
    engine::GameObject* plain = world.CreateTemplateObject("Plain");
    shot->BulletPrefab = plain->handle();
    Fire();
    // Asks the pool for this template by name, as Pooled() would list copies of bulletTemplate
    // instead.
    auto copies = pool().PooledObjects(*plain);
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_NE(copies[0]->GetComponent<QevBullet>(), nullptr);
    EXPECT_TRUE(copies[0]->GetComponent<QevBullet>()->Shooting());
}

}  // namespace
