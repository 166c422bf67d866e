/*
 * Fires bullets through Shot and checks where they are and how they face after a known number of
 * frames. Shot makes the first move itself, so a bullet that is free to move has moved n + 1 times
 * after n steps, and the expected numbers build on that. A frame lasts dt, which the expected
 * values take as 0.02 unless a test sets its own. Such a test sets dt before MakeBullet, because
 * the frame run there fixes the delta Shot moves by. Angles are in degrees; on the X and Y plane 0
 * flies toward +Y and 90 toward -X.
 */
#include "bullets/qev_bullet.h"

#include <cmath>

#include "bullet_test_support.h"

using namespace game;
using bullettest::BulletWorld;
using engine::Vec3;

namespace {

class QevBulletTest : public BulletWorld {
protected:
    // A bullet on its own object at `at`, after one frame so the pattern
    // delta of the frame it is fired in is dt.
    QevBullet* MakeBullet(Vec3 at = {}) {
        engine::GameObject* o = world.CreateObject("EnemyBullet");
        o->transform().SetPosition(at);
        Step();
        return o->AddComponent<QevBullet>();
    }
    // Leaves homing, waving and the pause window off and flies on X and Y; tests of those features
    // call Shot directly.
    void Fire(QevBullet* b, float speed, float angle, float accelSpeed = 0, float accelTurn = 0) {
        b->Shot(speed, angle, accelSpeed, accelTurn, false, {}, 0, false, 0, 0, false, 0, 0, MoveAxis::X_AND_Y);
    }
    Vec3 Pos(QevBullet* b) { return b->transform().position(); }
};

TEST_F(QevBulletTest, TheFirstMoveHappensInsideShot) {
    QevBullet* b = MakeBullet();
    Fire(b, 2.0f, 0.0f, 3.0f);
    EXPECT_TRUE(b->Shooting());
    EXPECT_EQ(Pos(b).x, 0.0f);
    // Acceleration is added before the move: the speed becomes 2 + 0.02 * 3 = 2.06, and 2.06 *
    // 0.02 gives 0.0412.
    EXPECT_EQ(Pos(b).y, (2.0f + 0.02f * 3.0f) * 0.02f);
    // Not stepped again in the frame it was fired; the next frame moves it on.
    Vec3 before = Pos(b);
    Step();
    EXPECT_GT(Pos(b).y, before.y);
}

TEST_F(QevBulletTest, AgeLagsByAFrameAndThePauseWindowHolds) {
    dt = 0.25f;
    QevBullet* b = MakeBullet();
    // The window runs from age 0 to age 1, yet the move inside Shot still goes ahead and gives 1 *
    // 0.25.
    b->Shot(1.0f, 0.0f, 0, 0, false, {}, 0, false, 0, 0, true, 0.0f, 1.0f, MoveAxis::X_AND_Y);
    float fired = Pos(b).y;
    EXPECT_EQ(fired, 0.25f);
    Step(3);  // ages 0.25, 0.5, 0.75: held
    EXPECT_EQ(Pos(b).y, fired);
    Step();  // age reaches 1: moves in this very frame
    EXPECT_EQ(Pos(b).y, 0.5f);
}

TEST_F(QevBulletTest, APauseWindowThatCannotOpenNeverHolds) {
    dt = 0.25f;
    struct {
        float pause, resume;
    } cases[] = {{-1, 1}, {1, 1}, {2, 1}};
    for (auto c : cases) {
        QevBullet* b = MakeBullet();
        b->Shot(1.0f, 0.0f, 0, 0, false, {}, 0, false, 0, 0, true, c.pause, c.resume, MoveAxis::X_AND_Y);
        Step(4);
        // One move inside Shot and four stepped ones, 0.25 each, make 1.25; a single held frame
        // would leave 1.0.
        EXPECT_EQ(Pos(b).y, 1.25f) << c.pause << " " << c.resume;
    }
}

TEST_F(QevBulletTest, WavingSwingsInPlaceWhilePatternTimeIsPaused) {
    QevBullet* b = MakeBullet();
    b->Shot(2.0f, 180.0f, 0, 0, false, {}, 0, true, 50.0f, 40.0f, false, 0, 0, MoveAxis::X_AND_Y);
    timer->Pause();
    Step();
    Vec3 held = Pos(b);
    std::vector<float> facings;
    for (int i = 0; i < 4; ++i) {
        Step();
        EXPECT_EQ(Pos(b), held);
        facings.push_back(FacingOf(&b->gameObject()));
    }
    // The swing follows the frame count, not time.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(facings[size_t(i)], 180.0f + 40.0f * 0.5f * std::sin(50.0f * float(i + 2) / 100.0f));
}

TEST_F(QevBulletTest, AWaveWithoutSpeedFliesStraightThoughItsAngleTurns) {
    QevBullet* b = MakeBullet();
    b->Shot(2.0f, 90.0f, 0, 30.0f, false, {}, 0, true, 0.0f, 40.0f, false, 0, 0, MoveAxis::X_AND_Y);
    Step(10);
    // Wave speed 0 keeps the sine at 0, and the turn of 30 degrees a second does not reach the
    // facing. Eleven moves of 0.04 end near x = -0.44.
    EXPECT_EQ(FacingOf(&b->gameObject()), 90.0f);
    EXPECT_NEAR(Pos(b).y, 0.0f, 1e-5f);
    EXPECT_LT(Pos(b).x, -0.4f);
}

TEST_F(QevBulletTest, HomingTurnsTheShortWayAndATargetBehindCountsAsPlus180) {
    dt = 0.1f;
    engine::GameObject* target = world.CreateObject("Target");
    // Exactly behind a bullet that faces +Y, so both ways round are 180 degrees and the tie has to
    // go to the positive side, toward -X.
    target->transform().SetPosition({0, -5, 0});
    QevBullet* b = MakeBullet();
    b->Shot(1.0f, 0.0f, 0, 0, true, target->handle(), 90.0f, false, 0, 0, false, 0, 0, MoveAxis::X_AND_Y);
    EXPECT_FLOAT_EQ(FacingOf(&b->gameObject()), 9.0f);
    EXPECT_NEAR(b->transform().eulerAngles().z, 9.0f, 1e-3f);
    EXPECT_LT(Pos(b).x, 0.0f);
    Step();
    EXPECT_FLOAT_EQ(FacingOf(&b->gameObject()), 18.0f);

    // Lost target: it keeps its last facing.
    world.Destroy(target);
    world.FlushDestroys();
    Step(3);
    EXPECT_FLOAT_EQ(FacingOf(&b->gameObject()), 18.0f);
}

TEST_F(QevBulletTest, HomingLandsOnTheTargetAngleWhenWithinOneStep) {
    dt = 0.1f;
    engine::GameObject* target = world.CreateObject("Target");
    target->transform().SetPosition({-5, 0.2f, 0});
    QevBullet* b = MakeBullet();
    // The target lies at about 87.7 degrees, 7.7 from the start, while one step may turn 200 * 0.1
    // = 20, so the turn has to stop there instead of running on to 100. Speed 0 keeps the bullet
    // at the origin, so the angle computed afterwards is the one it aimed along.
    b->Shot(0.0f, 80.0f, 0, 0, true, target->handle(), 200.0f, false, 0, 0, false, 0, 0, MoveAxis::X_AND_Y);
    EXPECT_FLOAT_EQ(FacingOf(&b->gameObject()), QevUtil::AngleTowardXY(b->gameObject().handle(), target->handle()));
}

TEST_F(QevBulletTest, OnTheGroundPlaneNinetyFacesMinusX) {
    QevBullet* b = MakeBullet();
    b->Shot(1.0f, 90.0f, 0, 0, false, {}, 0, false, 0, 0, false, 0, 0, MoveAxis::X_AND_Z);
    // Rotation about Y runs against the pattern angle, so 90 shows up as 360 - 90 = 270.
    EXPECT_NEAR(b->transform().eulerAngles().y, 270.0f, 1e-3f);
    Step(5);
    Vec3 p = Pos(b);
    EXPECT_NEAR(p.x, -0.12f, 1e-5f);
    EXPECT_NEAR(p.y, 0.0f, 1e-6f);
    EXPECT_NEAR(p.z, 0.0f, 1e-5f);
}

TEST_F(QevBulletTest, PlainTurningAddsToTheFacing) {
    QevBullet* b = MakeBullet();
    Fire(b, 1.0f, 350.0f, 0, 500.0f);  // 10 degrees a frame, through a whole turn
    EXPECT_FLOAT_EQ(FacingOf(&b->gameObject()), 360.0f);
    Step();
    // 370 reads back as 10, although exactly one whole turn read as 360 and not 0.
    EXPECT_FLOAT_EQ(FacingOf(&b->gameObject()), 10.0f);
}

TEST_F(QevBulletTest, ASecondShotChangesNothingAndReleaseResets) {
    engine::GameObject* parent = world.CreateObject("Pool");
    // Away from the origin, so that a reset of the local position cannot be mistaken for a reset
    // of the world position.
    parent->transform().SetPosition({5, 5, 0});
    QevBullet* b = MakeBullet();
    b->gameObject().SetParent(parent);
    Fire(b, 2.0f, 0.0f);
    Vec3 after = Pos(b);
    Fire(b, 9.0f, 90.0f);
    EXPECT_EQ(Pos(b), after);
    EXPECT_FLOAT_EQ(FacingOf(&b->gameObject()), 0.0f);

    b->gameObject().SetActive(false);
    EXPECT_FALSE(b->Shooting());
    EXPECT_EQ(b->transform().localPosition(), (Vec3{0, 0, 0}));
    EXPECT_EQ(b->transform().localRotation(), engine::Quat::Identity());
    EXPECT_EQ(system().flyingCount(), 0u);

    b->gameObject().SetActive(true);
    b->transform().SetPosition({1, 1, 0});
    Fire(b, 1.0f, 180.0f);
    EXPECT_TRUE(b->Shooting());
    // The reused bullet flies by its new speed and angle alone: one move of 0.02 down from y = 1.
    EXPECT_NEAR(Pos(b).y, 1.0f - 0.02f, 1e-6f);
}

TEST_F(QevBulletTest, ShotOnAnInactiveBulletDoesNothing) {
    QevBullet* b = MakeBullet();
    b->gameObject().SetActive(false);
    Fire(b, 2.0f, 0.0f);
    EXPECT_FALSE(b->Shooting());
    EXPECT_EQ(system().flyingCount(), 0u);
    // Waking the bullet must not start the shot that was refused while it slept.
    b->gameObject().SetActive(true);
    Step();
    EXPECT_EQ(Pos(b), (Vec3{0, 0, 0}));
}

TEST_F(QevBulletTest, TimeScaleZeroStandsEveryBulletStill) {
    QevBullet* b = MakeBullet();
    Fire(b, 2.0f, 0.0f, 1.0f, 45.0f);
    Vec3 fired = Pos(b);
    world.time().SetTimeScale(0);
    Step(5);
    EXPECT_EQ(Pos(b), fired);
    world.time().SetTimeScale(1);
    Step();
    EXPECT_NE(Pos(b), fired);
}

}  // namespace
