/*
 * Tests the plain stream of bullets and its lock-on form, which turns Angle toward a target before
 * the same stream starts. Each test configures the fixture's shot, calls Shot, steps frames where
 * the stream needs time, then reads the bullets in flight, the log or the receiver, which records
 * finishes. Shot sends the first bullet at once; the others follow BetweenDelay apart, and the
 * last one brings the finish.
 */
#include "bullets/shots/qev_linear_shot.h"

#include "bullets/shots/qev_linear_lock_on_shot.h"
#include "shot_test_support.h"

using namespace game;

namespace {

class QevLinearShotTest : public bullettest::ShotWorld<QevLinearShot> {};
class QevLinearLockOnShotTest : public bullettest::ShotWorld<QevLinearLockOnShot> {};

const char* kBadCounts = "Cannot shot because BulletNum or BulletSpeed is not set.";
const char* kNoTarget = "Cannot shot because TargetTransform is not set.";

TEST_F(QevLinearShotTest, StreamsBulletsBetweenDelayApart) {
    dt = 0.05f;
    Step();  // the pattern delta of the firing frame is now dt
    shot->BulletNum = 3;
    shot->Angle = 90;
    shot->Shot();
    EXPECT_EQ(Flying().size(), 1u);
    EXPECT_TRUE(shot->shooting());
    // One frame adds 0.05, short of the delay; the second frame reaches it. Bullets thus leave on
    // frames 0, 2 and 4 after Shot.
    Step();
    EXPECT_EQ(Flying().size(), 1u);
    Step();
    EXPECT_EQ(Flying().size(), 2u);
    Step(2);
    EXPECT_EQ(Flying().size(), 3u);
    // The finish falls on the very frame of the last bullet, with no further delay after it.
    EXPECT_EQ(receiver->frames, (std::vector<uint64_t>{frame()}));
    EXPECT_FALSE(shot->shooting());
    EXPECT_EQ(FacingsOf(Flying()), (std::vector<float>{90, 90, 90}));
}

TEST_F(QevLinearShotTest, OneBulletOrNoDelayFinishesInsideShot) {
    shot->BulletNum = 1;
    shot->Shot();
    EXPECT_EQ(receiver->finished, 1);
    shot->BulletNum = 4;
    shot->BetweenDelay = 0;
    shot->Shot();
    EXPECT_EQ(receiver->finished, 2);
    // One bullet from the first shot and four from the second, as no frame has passed.
    EXPECT_EQ(Flying().size(), 5u);
}

TEST_F(QevLinearShotTest, ASecondShotWhileStreamingDoesNothing) {
    shot->Shot();
    shot->Shot();
    EXPECT_EQ(Flying().size(), 1u);
    EXPECT_TRUE(log.messages().empty());
}

TEST_F(QevLinearShotTest, BadSettingsWarnAndStayIdle) {
    struct {
        int32_t num;
        float speed;
    } cases[] = {{0, 2}, {-1, 2}, {3, 0}, {3, -1}};
    for (auto c : cases) {
        log.Clear();
        shot->BulletNum = c.num;
        shot->BulletSpeed = c.speed;
        shot->Shot();
        EXPECT_EQ(bullettest::CountText(log, kBadCounts), 1);
        EXPECT_FALSE(shot->shooting());
    }
    EXPECT_EQ(receiver->finished, 0);
    EXPECT_TRUE(Pooled().empty());
}

// A missing template ends the stream at the first bullet: one warning, not one for each bullet,
// and still a finish, unlike the refused settings above.
TEST_F(QevLinearShotTest, NoTemplateFinishesAtOnce) {
    shot->BulletPrefab = {};
    shot->Shot();
    EXPECT_EQ(bullettest::CountText(log, "Cannot generate a bullet because BulletPrefab is not set."), 1);
    EXPECT_EQ(receiver->finished, 1);
    EXPECT_FALSE(shot->shooting());
}

TEST_F(QevLinearShotTest, DeactivationStopsTheStreamWithoutAFinish) {
    shot->Shot();
    shot->gameObject().SetActive(false);
    Step(20);
    EXPECT_EQ(receiver->finished, 0);
    EXPECT_FALSE(shot->shooting());
    EXPECT_EQ(Flying().size(), 1u);
}

TEST_F(QevLinearLockOnShotTest, AimsAtTheTaggedTarget) {
    engine::GameObject* ship = world.CreateObject("Ship");
    ship->SetTag("Player");
    ship->transform().SetPosition({4, 0, 0});
    shot->BulletNum = 1;
    shot->Shot();
    EXPECT_EQ(shot->TargetTransform.Get(), ship);
    EXPECT_FLOAT_EQ(shot->Angle, -90.0f);
    EXPECT_EQ(FacingsOf(Flying()), (std::vector<float>{-90.0f}));
    ship->transform().SetPosition({0, -3, 0});
    // The single-bullet shot ended inside the call, so this one is accepted and aims afresh.
    shot->Shot();
    EXPECT_FLOAT_EQ(shot->Angle, -180.0f);
}

TEST_F(QevLinearLockOnShotTest, AimsBeforeItRefusesAndWarnsWithoutATarget) {
    shot->Shot();
    shot->Shot();
    EXPECT_EQ(bullettest::CountText(log, kNoTarget), 2);
    EXPECT_EQ(shot->Angle, 180.0f);

    engine::GameObject* ship = world.CreateObject("Ship");
    ship->SetTag("Player");
    ship->transform().SetPosition({-2, 0, 0});
    // The aim is taken before the counts are checked, so the refused shot still moves Angle.
    shot->BulletNum = 0;
    shot->Shot();
    EXPECT_FLOAT_EQ(shot->Angle, -270.0f);
    EXPECT_EQ(bullettest::CountText(log, kBadCounts), 1);
    EXPECT_FALSE(shot->shooting());

    // A firing in progress refuses without aiming again.
    shot->BulletNum = 5;
    shot->Shot();
    ship->transform().SetPosition({0, 5, 0});
    shot->Shot();
    EXPECT_FLOAT_EQ(shot->Angle, -270.0f);
}

TEST_F(QevLinearLockOnShotTest, WithoutTagLookupOnlyTheSetTargetCounts) {
    engine::GameObject* ship = world.CreateObject("Ship");
    ship->SetTag("Player");
    shot->SetTargetFromTag = false;
    shot->Shot();
    EXPECT_EQ(bullettest::CountText(log, kNoTarget), 1);
    engine::GameObject* marker = world.CreateObject("Marker");
    marker->transform().SetPosition({0, 1, 0});
    shot->TargetTransform = marker->handle();
    shot->BulletNum = 1;
    shot->Shot();
    EXPECT_FLOAT_EQ(shot->Angle, 0.0f);
    // With the lookup off, nothing replaces the destroyed target, though a tagged ship exists; the
    // count below includes the first warning.
    world.Destroy(marker);
    world.FlushDestroys();
    shot->Shot();
    EXPECT_EQ(bullettest::CountText(log, kNoTarget), 2);
}

TEST_F(QevLinearLockOnShotTest, AimingFollowsAMovingTarget) {
    engine::GameObject* ship = world.CreateObject("Ship");
    ship->SetTag("Player");
    ship->transform().SetPosition({1, 0, 0});
    shot->Aiming = true;
    shot->BulletNum = 2;
    shot->BetweenDelay = 0.05f;
    shot->Shot();
    // The first bullet has left at -90. Moving the target now shows that the angle is brought up
    // to date before the second.
    ship->transform().SetPosition({-1, 0, 0});
    Step(4);
    EXPECT_EQ(FacingsOf(Flying()), (std::vector<float>{-90.0f, -270.0f}));
}

}  // namespace
