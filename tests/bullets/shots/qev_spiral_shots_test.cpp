// The spirals: one arm, turning fans, several arms, and fans on several arms.
#include "bullets/shots/qev_spiral_multi_nway_shot.h"
#include "bullets/shots/qev_spiral_multi_shot.h"
#include "bullets/shots/qev_spiral_nway_shot.h"
#include "bullets/shots/qev_spiral_shot.h"
#include "shot_test_support.h"

using namespace game;
using bullettest::ExpectAngles;
using bullettest::WaitFrames;

namespace {

class SpiralShots : public bullettest::FamilyWorld {
protected:
    SpiralShots() {
        dt = 0.05f;
        Step();  // the pattern delta of the firing frame is now dt
    }
};

struct Row {
    std::string what;
    // Adds the shot to the fixture's world and changes the settings that the row is about.
    std::function<QevBaseShot*(SpiralShots&)> make;
    std::vector<float> angles;
    // (frames after Shot, bullets leaving then) for every volley
    std::vector<std::pair<int, int>> volleys;
};

// Waits of the defaults at dt 0.05.
const int k02 = WaitFrames(0.2f, 0.05f);
const int k01 = WaitFrames(0.1f, 0.05f);

TEST_F(SpiralShots, WorkedExamplesLeaveAtTheirAnglesAndFrames) {
    // Angles are listed in firing order. A plain spiral adds its shift with each bullet. The n-way
    // spiral turns the whole fan by the shift with each line, so its second line is centred on
    // 185. The multi spiral gives all arms of one volley the same shift: 180, 270, 360, 450, then
    // 185, 275 and so on. Angles past 360 are kept.
    std::vector<Row> rows = {
        {"spiral defaults", [](SpiralShots& w) { return w.Add<QevSpiralShot>(); },
         {180, 185, 190, 195, 200, 205, 210, 215, 220, 225},
         {{0, 1}, {k02, 1}, {2 * k02, 1}, {3 * k02, 1}, {4 * k02, 1}, {5 * k02, 1}, {6 * k02, 1}, {7 * k02, 1},
          {8 * k02, 1}, {9 * k02, 1}}},
        {"spiral no delay, negative shift",
         [](SpiralShots& w) {
             auto* s = w.Add<QevSpiralShot>();
             s->BulletNum = 4;
             // The negative shift turns the arm the other way, and the zero delay below sends all
             // four bullets in one volley.
             s->ShiftAngle = -10;
             s->BetweenDelay = 0;
             return s;
         },
         {180, 170, 160, 150},
         {{0, 4}}},
        {"spiral n-way defaults", [](SpiralShots& w) { return w.Add<QevSpiralNwayShot>(); },
         {180, 185, 175, 190, 170, 185, 190, 180, 195, 175},
         {{0, 5}, {k01, 5}}},
        {"spiral n-way four ways",
         [](SpiralShots& w) {
             auto* s = w.Add<QevSpiralNwayShot>();
             s->BulletNum = 4;
             // An even fan has no way on the centre: with a spacing of 10 its inner ways stand at
             // 175 and 185.
             s->WayNum = 4;
             s->BetweenAngle = 10;
             return s;
         },
         {175, 185, 165, 195},
         {{0, 4}}},
        {"spiral n-way seven bullets",
         [](SpiralShots& w) {
             auto* s = w.Add<QevSpiralNwayShot>();
             // Seven bullets make a line of five and a rest of two, which starts again from the
             // middle of the turned fan.
             s->BulletNum = 7;
             return s;
         },
         {180, 185, 175, 190, 170, 185, 190},
         {{0, 5}, {k01, 2}}},
        {"spiral multi defaults", [](SpiralShots& w) { return w.Add<QevSpiralMultiShot>(); },
         {180, 270, 360, 450, 185, 275, 365, 455, 190, 280},
         {{0, 4}, {k02, 4}, {2 * k02, 2}}},
        {"spiral multi one arm",
         [](SpiralShots& w) {
             auto* s = w.Add<QevSpiralMultiShot>();
             s->BulletNum = 3;
             // With a single arm the angles and frames are those of the plain spiral.
             s->SpiralWayNum = 1;
             return s;
         },
         {180, 185, 190},
         {{0, 1}, {k02, 1}, {2 * k02, 1}}},
        {"spiral multi partial volley",
         [](SpiralShots& w) {
             auto* s = w.Add<QevSpiralMultiShot>();
             // Fewer bullets than the four arms: the volley stops at the third arm and the run
             // ends inside the call.
             s->BulletNum = 3;
             return s;
         },
         {180, 270, 360},
         {{0, 3}}},
        {"spiral multi n-way defaults", [](SpiralShots& w) { return w.Add<QevSpiralMultiNwayShot>(); },
         {180, 185, 175, 190, 170, 275, 280, 270, 285, 265},
         {{0, 10}}},
        {"spiral multi n-way one way a fan",
         [](SpiralShots& w) {
             auto* s = w.Add<QevSpiralMultiNwayShot>();
             s->BulletNum = 8;
             // One way a fan shows the fan centres alone. Fan k stands at 180 + 90 * (k % 4) + 5 *
             // k, so the shift grows with each fan and not with each volley: fan 1 is at 275, fan
             // 3 at 465, and fan 4 is back on the first arm at 200.
             s->WayNum = 1;
             return s;
         },
         {180, 275, 370, 465, 200, 295, 390, 485},
         {{0, 4}, {k01, 4}}},
    };
    for (Row& r : rows) {
        QevBaseShot* s = r.make(*this);
        // Read before the shot, as the volley frames in the table count from this one.
        const uint64_t at = frame();
        const int before = receiver->finished;
        // The longest row sends its last bullet at 9 * k02, so the wait outlasts every row and
        // would catch a late extra volley.
        ShootAndStep(12 * k02);
        ExpectAngles(Facings(), r.angles, r.what);
        EXPECT_EQ(Volleys(at), r.volleys) << r.what;
        for (float v : Speeds()) EXPECT_EQ(v, 2.0f) << r.what;
        EXPECT_EQ(receiver->finished, before + 1) << r.what;
        EXPECT_FALSE(s->shooting()) << r.what;
    }
}

TEST_F(SpiralShots, FortyBulletsOfTheMultiNwayTurnThePatternEachVolley) {
    auto* s = Add<QevSpiralMultiNwayShot>();
    // Four arms of five ways take 20 bullets a volley, so 40 make two volleys, and two rounds of
    // the arms are needed to see the pattern turn.
    s->BulletNum = 40;
    const uint64_t at = frame();
    ShootAndStep(3 * k01);
    ASSERT_EQ(fired.size(), 40u);
    // Way 0 of each fan sits on the fan's centre.
    std::vector<float> centres;
    // Bullets are recorded fan by fan, five each, so every fifth one is way 0.
    for (size_t i = 0; i < fired.size(); i += 5) centres.push_back(fired[i].facing);
    ExpectAngles(centres, {180, 275, 370, 465, 200, 295, 390, 485}, "fan centres");
    EXPECT_EQ(Volleys(at), (std::vector<std::pair<int, int>>{{0, 20}, {k01, 20}}));
}

TEST_F(SpiralShots, LongRunsPassAnglesBeyondATurnUnchanged) {
    auto* s = Add<QevSpiralShot>();
    s->BulletNum = 100;
    // Without a delay all hundred leave in the call, so one Collect is enough.
    s->BetweenDelay = 0;
    s->Shot();
    Collect();
    ASSERT_EQ(fired.size(), 100u);
    // Bullet 99 is at 180 + 99 * 5 = 675, which must not be folded back to 315.
    EXPECT_FLOAT_EQ(fired.back().facing, 675.0f);
}

TEST_F(SpiralShots, AMovingShooterLeavesEachVolleyWhereItIsThen) {
    auto* s = Add<QevSpiralMultiShot>();
    s->BulletNum = 8;
    // So slow that a bullet hardly leaves its starting point: k02 frames of 0.05 s move it by far
    // less than the tolerance of 0.001.
    s->BulletSpeed = 0.001f;
    enemy->transform().SetPosition({-1, 0, 0});
    s->Shot();
    // Records the first volley before the shooter moves.
    Collect();
    enemy->transform().SetPosition({2, 3, 0});
    for (int i = 0; i < k02; ++i) {
        Step();
        Collect();
    }
    ASSERT_EQ(fired.size(), 8u);
    EXPECT_NEAR(fired[0].position.x, -1, 1e-3f);
    // Bullet 7 is in the second volley of four, which leaves after the move and must start at the
    // new place.
    EXPECT_NEAR(fired[7].position.x, 2, 1e-3f);
    EXPECT_NEAR(fired[7].position.y, 3, 1e-3f);
}

// Each shot names exactly the settings it checks, so the text differs from class to class. One bad
// setting is enough to bring the whole list.
TEST_F(SpiralShots, BadSettingsWarnExactlyAndFireNothing) {
    struct {
        std::function<QevBaseShot*(SpiralShots&)> make;
        std::string warning;
    } rows[] = {
        {[](SpiralShots& w) {
             auto* s = w.Add<QevSpiralShot>();
             s->BulletSpeed = 0;
             return s;
         },
         "Cannot shot because BulletNum or BulletSpeed is not set."},
        {[](SpiralShots& w) {
             auto* s = w.Add<QevSpiralNwayShot>();
             s->WayNum = 0;
             return s;
         },
         "Cannot shot because BulletNum or BulletSpeed or WayNum is not set."},
        {[](SpiralShots& w) {
             auto* s = w.Add<QevSpiralMultiShot>();
             s->SpiralWayNum = 0;
             return s;
         },
         "Cannot shot because BulletNum or BulletSpeed or SpiralWayNum is not set."},
        {[](SpiralShots& w) {
             auto* s = w.Add<QevSpiralMultiNwayShot>();
             s->BulletNum = 0;
             return s;
         },
         "Cannot shot because BulletNum or BulletSpeed or WayNum or SpiralWayNum is not set."},
        {[](SpiralShots& w) {
             auto* s = w.Add<QevSpiralMultiNwayShot>();
             // A negative arm count is refused just as a zero one is.
             s->SpiralWayNum = -1;
             return s;
         },
         "Cannot shot because BulletNum or BulletSpeed or WayNum or SpiralWayNum is not set."},
    };
    for (auto& r : rows) {
        log.Clear();
        QevBaseShot* s = r.make(*this);
        s->Shot();
        EXPECT_EQ(bullettest::CountText(log, r.warning), 1) << r.warning;
        // The expected warning must be the only message.
        EXPECT_EQ(log.messages().size(), 1u) << r.warning;
        EXPECT_FALSE(s->shooting());
        EXPECT_TRUE(Pooled().empty());
    }
    // None of the refused shots reported a finish.
    EXPECT_EQ(receiver->finished, 0);
}

TEST_F(SpiralShots, ASecondShotWhileFiringAndDeactivationMidRun) {
    auto* s = Add<QevSpiralMultiNwayShot>();
    s->BulletNum = 40;
    s->Shot();
    s->Shot();
    // Twenty is one volley of four fans of five; the second call added nothing.
    EXPECT_EQ(Flying().size(), 20u);
    EXPECT_TRUE(log.messages().empty());
    // The run is now waiting for its second volley, and switching the shooter off drops that
    // volley without a finish.
    s->gameObject().SetActive(false);
    Step(10);
    EXPECT_FALSE(s->shooting());
    EXPECT_EQ(receiver->finished, 0);
    // Ten frames are well past the wait, yet the count is unchanged: the second volley never left
    // and the first one still flies.
    EXPECT_EQ(Flying().size(), 20u);
    // No template: the run ends at once and still reports.
    s->gameObject().SetActive(true);
    s->BulletPrefab = {};
    s->Shot();
    // A single warning although two volleys were due, because the run stops at the first bullet it
    // cannot make.
    EXPECT_EQ(bullettest::CountText(log, "Cannot generate a bullet because BulletPrefab is not set."), 1);
    EXPECT_EQ(receiver->finished, 1);
}

}  // namespace
