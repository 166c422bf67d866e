/*
 * Fires fan-shaped shots in a small test world and checks the angles, frames and warnings that
 * come out. The ShotWorld fixture supplies the shot, a receiver that counts finishes, a log and a
 * frame step. A run sends one line of bullets inside Shot and any further lines during later
 * steps, so tests about timing set dt and step once before they fire. The lock-on tests add an
 * object tagged Player, whose position decides the centre of the fan.
 */
#include "bullets/shots/qev_nway_shot.h"

#include "bullets/shots/qev_nway_lock_on_shot.h"
#include "shot_test_support.h"

using namespace game;

namespace {

class QevNwayShotTest : public bullettest::ShotWorld<QevNwayShot> {};
class QevNwayLockOnShotTest : public bullettest::ShotWorld<QevNwayLockOnShot> {};

const char* kBadCounts = "Cannot shot because BulletNum or BulletSpeed or WayNum is not set.";

// Ways alternate sides from the centre outward. An odd count has a way on 180 itself; an even
// count straddles it by half the 10 degree spacing, so four ways give 175, 185, 165, 195.
TEST_F(QevNwayShotTest, FansAreSymmetricAboutTheCentre) {
    struct {
        int32_t ways;
        std::vector<float> angles;
    } cases[] = {{1, {180}},
                 {2, {175, 185}},
                 {3, {180, 190, 170}},
                 {4, {175, 185, 165, 195}},
                 {5, {180, 190, 170, 200, 160}}};
    for (auto& c : cases) {
        // Switches off the fan of the previous case, so that the comparison below sees only the
        // bullets of this one.
        for (auto* o : Flying()) o->SetActive(false);
        shot->WayNum = c.ways;
        // As many bullets as ways makes exactly one line, which leaves inside Shot without a step.
        shot->BulletNum = c.ways;
        shot->Shot();
        // The pool hands the newest free copies out first, so read the
        // angles in firing order from the flights of this shot.
        std::vector<float> angles;
        for (int w = 0; w < c.ways; ++w) angles.push_back(shot->WayAngle(w));
        EXPECT_EQ(angles, c.angles) << c.ways;
        std::vector<float> flying = FacingsOf(Flying());
        // Sorting both lists takes the pool's order out of the comparison, while a missing, extra
        // or doubled angle still fails.
        std::sort(flying.begin(), flying.end());
        std::sort(angles.begin(), angles.end());
        EXPECT_EQ(flying, angles) << c.ways;
    }
}

TEST_F(QevNwayShotTest, LinesLeaveNextLineDelayApartWithAShortLastLine) {
    dt = 0.05f;
    Step();  // the pattern delta of the firing frame is now dt
    // Seven bullets over five ways leave a rest of two, and the short line takes the first two
    // ways, 180 and 190.
    shot->BulletNum = 7;
    shot->Shot();
    EXPECT_EQ(FacingsOf(Flying()), (std::vector<float>{180, 190, 170, 200, 160}));
    Step();
    // One step of 0.05 s is not enough for the delay; the second line leaves on the next one.
    EXPECT_EQ(Flying().size(), 5u);
    Step();
    EXPECT_EQ(FacingsOf(Flying()), (std::vector<float>{180, 190, 170, 200, 160, 180, 190}));
    // The finish comes in the same step as the last line, with no delay waited out after it.
    EXPECT_EQ(receiver->finished, 1);
    EXPECT_FALSE(shot->shooting());
}

TEST_F(QevNwayShotTest, OneLineOrNoDelayFinishesInsideShot) {
    shot->BulletNum = 3;
    shot->Shot();
    EXPECT_EQ(Flying().size(), 3u);
    EXPECT_EQ(receiver->finished, 1);
    shot->BulletNum = 10;
    // Without a delay both lines of the ten leave in the call, giving 3 + 10 = 13 in flight.
    shot->NextLineDelay = 0;
    shot->Shot();
    EXPECT_EQ(Flying().size(), 13u);
    EXPECT_EQ(receiver->finished, 2);
}

TEST_F(QevNwayShotTest, BadSettingsWarnEvenWhenTheOthersAreValid) {
    struct {
        int32_t num;
        float speed;
        int32_t ways;
    } cases[] = {{0, 2, 5}, {10, 0, 5}, {10, 2, 0}};
    for (auto c : cases) {
        log.Clear();
        shot->BulletNum = c.num;
        shot->BulletSpeed = c.speed;
        shot->WayNum = c.ways;
        shot->Shot();
        EXPECT_EQ(bullettest::CountText(log, kBadCounts), 1);
    }
    // A refused shot neither reports a finish nor takes a copy from the pool.
    EXPECT_EQ(receiver->finished, 0);
    EXPECT_TRUE(Pooled().empty());
}

TEST_F(QevNwayShotTest, ASecondShotDuringThePausesAddsNothing) {
    shot->Shot();
    shot->Shot();
    EXPECT_EQ(Flying().size(), 5u);
    EXPECT_TRUE(log.messages().empty());
}

TEST_F(QevNwayShotTest, DeactivationDuringAPauseStopsWithoutAFinish) {
    shot->Shot();
    shot->gameObject().SetActive(false);
    Step(10);
    EXPECT_FALSE(shot->shooting());
    EXPECT_EQ(receiver->finished, 0);
    shot->gameObject().SetActive(true);
    // One line of five finishes inside Shot, so the abandoned run has not blocked the new one. The
    // total of ten also shows that the first five bullets outlived the pause in activity.
    shot->BulletNum = 5;
    shot->Shot();
    EXPECT_EQ(receiver->finished, 1);
    EXPECT_EQ(Flying().size(), 10u);
}

TEST_F(QevNwayLockOnShotTest, CentresTheFanOnTheTarget) {
    engine::GameObject* ship = world.CreateObject("Ship");
    ship->SetTag("Player");
    ship->transform().SetPosition({0, -6, 0});
    shot->BulletNum = 3;
    shot->Shot();
    // Angle 0 points up and a target to the right is -90, so straight below is -180. The fan keeps
    // that sign: its last way is -190, not 170.
    EXPECT_FLOAT_EQ(shot->CenterAngle, -180.0f);
    EXPECT_EQ(FacingsOf(Flying()), (std::vector<float>{-180, -170, -190}));
}

TEST_F(QevNwayLockOnShotTest, AimsBeforeItRefuses) {
    engine::GameObject* ship = world.CreateObject("Ship");
    ship->SetTag("Player");
    ship->transform().SetPosition({3, 0, 0});
    // The shot is refused for its way count, yet the centre has already moved to the target:
    // aiming runs before the settings are checked.
    shot->WayNum = 0;
    shot->Aiming = true;
    shot->Shot();
    EXPECT_FLOAT_EQ(shot->CenterAngle, -90.0f);
    EXPECT_EQ(bullettest::CountText(log, kBadCounts), 1);
    EXPECT_FALSE(shot->shooting());
}

TEST_F(QevNwayLockOnShotTest, AimingTurnsEachLineTowardTheMovingTarget) {
    dt = 0.05f;
    Step();  // the pattern delta of the firing frame is now dt
    engine::GameObject* ship = world.CreateObject("Ship");
    ship->SetTag("Player");
    ship->transform().SetPosition({0, -6, 0});
    shot->BulletNum = 2;
    // One way makes each bullet a line of its own, so the two facings show the aim of the two
    // lines.
    shot->WayNum = 1;
    shot->Aiming = true;
    shot->Shot();
    ship->transform().SetPosition({6, 0, 0});
    Step(2);
    EXPECT_EQ(FacingsOf(Flying()), (std::vector<float>{-180, -90}));

    // Without aiming every line keeps the first aim.
    for (auto* o : Flying()) o->SetActive(false);
    shot->Aiming = false;
    shot->Shot();
    // The target moves up between the lines, but the second bullet still leaves at -90, where the
    // target stood when Shot was called.
    ship->transform().SetPosition({0, 6, 0});
    Step(2);
    EXPECT_EQ(FacingsOf(Flying()), (std::vector<float>{-90, -90}));
}

}  // namespace
