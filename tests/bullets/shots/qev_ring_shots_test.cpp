// Rings: the full circle and the circle with a way through it.
#include "bullets/shots/qev_circle_shot.h"
#include "bullets/shots/qev_hole_circle_shot.h"
#include "shot_test_support.h"

using namespace game;
using bullettest::ExpectAngles;

namespace {

const char* kBadCounts = "Cannot shot because BulletNum or BulletSpeed is not set.";

class QevCircleShotTest : public bullettest::ShotWorld<QevCircleShot> {};
class QevHoleCircleShotTest : public bullettest::ShotWorld<QevHoleCircleShot> {};

// Places are 360 / count apart starting at 0, with no half-step for even counts: ten bullets stand
// 36 degrees apart and end at 324.
TEST_F(QevCircleShotTest, RingsStartAtZeroAndLeaveInsideShot) {
    struct {
        int32_t num;
        std::vector<float> angles;
    } cases[] = {{1, {0}},
                 {2, {0, 180}},
                 {4, {0, 90, 180, 270}},
                 {10, {0, 36, 72, 108, 144, 180, 216, 252, 288, 324}}};
    // A shooter turned in the plane does not turn the ring.
    shot->transform().SetRotation(engine::Quat::Euler(0, 0, 45));
    // Off the origin, so that the position checks below prove the ring starts at the shooter.
    shot->transform().SetPosition({1, 2, 0});
    for (auto& c : cases) {
        ClearFired();
        shot->BulletNum = c.num;
        const int before = receiver->finished;
        shot->Shot();
        Collect();
        ExpectAngles(Facings(), c.angles, std::to_string(c.num));
        // No step has run since the call, so the finish is reported from within it.
        EXPECT_EQ(receiver->finished, before + 1);
        for (const auto& f : fired) {
            EXPECT_EQ(f.speed, 2.0f);
            EXPECT_NEAR(f.position.x, 1, 0.05f);
            EXPECT_NEAR(f.position.y, 2, 0.05f);
        }
    }
    // Every call fires a full ring, also one straight after another.
    ClearFired();
    shot->BulletNum = 3;
    shot->Shot();
    shot->Shot();
    EXPECT_EQ(Flying().size(), 6u);
}

TEST_F(QevCircleShotTest, BadCountsWarnAndSendNothing) {
    // Zero and negative values are refused alike, for the count and for the speed.
    for (auto [num, speed] : {std::pair{0, 2.0f}, {-3, 2.0f}, {4, 0.0f}, {4, -1.0f}}) {
        log.Clear();
        shot->BulletNum = num;
        shot->BulletSpeed = speed;
        shot->Shot();
        EXPECT_EQ(bullettest::CountText(log, kBadCounts), 1);
    }
    EXPECT_EQ(receiver->finished, 0);
    EXPECT_TRUE(Pooled().empty());
    // Valid values again, so that the missing template is the only thing left to warn about.
    shot->BulletNum = 4;
    shot->BulletSpeed = 2;
    shot->BulletPrefab = {};
    shot->Shot();
    // One warning for the ring of four, not one for each bullet.
    EXPECT_EQ(bullettest::CountText(log, "Cannot generate a bullet because BulletPrefab is not set."), 1);
    EXPECT_EQ(receiver->finished, 1);
}

// A place is left out when it lies within half the size of the centre, edges included: 36 places
// about 180 with size 20 lose 170, 180 and 190. The gap does not reach across 0, so a centre of 0
// loses 0 and 10 but keeps 350, and a centre of 360 loses 350 but keeps 0. Size 0 still removes a
// place exactly on the centre; a negative size removes none.
TEST_F(QevHoleCircleShotTest, TheGapLeavesItsPlacesEmpty) {
    struct {
        int32_t num;
        float centre, size;
        std::vector<float> empty;  // places left out
        // The centre after the shot. A negative one is wrapped and written back, -90 becoming 270,
        // while 360 stays as it is.
        float storedCentre;
    } cases[] = {
        {10, 180, 20, {180}, 180},
        {36, 180, 20, {170, 180, 190}, 180},
        {36, 0, 20, {0, 10}, 0},
        {36, 360, 20, {350}, 360},
        {36, -90, 20, {260, 270, 280}, 270},
        {36, 180, 0, {180}, 180},
        {36, 180, -5, {}, 180},
        {1, 180, 20, {}, 180},
        {1, 0, 20, {0}, 0},
    };
    for (auto& c : cases) {
        ClearFired();
        shot->BulletNum = c.num;
        shot->HoleCenterAngle = c.centre;
        shot->HoleSize = c.size;
        shot->Shot();
        Collect();
        std::vector<float> want;
        const float step = 360.0f / float(c.num);
        for (int i = 0; i < c.num; ++i) {
            float a = step * float(i);
            // An exact search works because these places are whole degrees, which a float holds
            // without rounding.
            if (std::find(c.empty.begin(), c.empty.end(), a) == c.empty.end()) want.push_back(a);
        }
        const std::string what = std::to_string(c.num) + " about " + std::to_string(c.centre);
        ExpectAngles(Facings(), want, what);
        EXPECT_EQ(shot->HoleCenterAngle, c.storedCentre) << what;
    }
    EXPECT_EQ(receiver->finished, int(std::size(cases)));
}

TEST_F(QevHoleCircleShotTest, AGapOverEveryPlaceStillFinishes) {
    // Half of this size is a full turn to either side, so no place is left to fire.
    shot->HoleSize = 720;
    shot->Shot();
    EXPECT_TRUE(Flying().empty());
    EXPECT_EQ(receiver->finished, 1);
    // Never refuses for a run in progress: every call is a whole ring.
    shot->HoleSize = 20;
    shot->Shot();
    shot->Shot();
    // Nine bullets for each call, one place of the ring being left out.
    EXPECT_EQ(Flying().size(), 18u);
}

TEST_F(QevHoleCircleShotTest, BadCountsWarnWithoutWrappingTheGap) {
    shot->BulletNum = 0;
    shot->HoleCenterAngle = -90;
    shot->Shot();
    EXPECT_EQ(bullettest::CountText(log, kBadCounts), 1);
    // The settings are checked before the centre is wrapped, so a refused shot leaves the field as
    // it was set.
    EXPECT_EQ(shot->HoleCenterAngle, -90.0f);
    EXPECT_EQ(receiver->finished, 0);
}

}  // namespace
