// The fan family beyond the plain n-way: waving, spread, sine-wave bullets and
// over-take.
#include "bullets/qev_timer.h"
#include "bullets/shots/qev_over_take_nway_shot.h"
#include "bullets/shots/qev_sin_wave_bullet_nway_shot.h"
#include "bullets/shots/qev_spread_nway_shot.h"
#include "bullets/shots/qev_waving_nway_shot.h"
#include "shot_test_support.h"

using namespace game;
using bullettest::ExpectAngles;
using bullettest::WaitFrames;

namespace {

class FanShots : public bullettest::FamilyWorld {
protected:
    FanShots() {
        dt = 0.05f;
        Step();  // the pattern delta of the firing frame is now dt
    }
};

// Speeds line by line: {speed, bullets of that line}.
std::vector<float> Lines(std::initializer_list<std::pair<float, int>> lines) {
    std::vector<float> out;
    for (auto [speed, n] : lines) out.insert(out.end(), size_t(n), speed);
    return out;
}

// One worked example: make adds and configures the shot, and the lists hold what its bullets must
// show, in the order they leave. An empty angles list skips that check. Each volley pairs a number
// of frames after Shot with the bullets that left on that frame.
struct Row {
    std::string what;
    std::function<QevBaseShot*(FanShots&)> make;
    std::vector<float> angles;
    std::vector<float> speeds;
    std::vector<std::pair<int, int>> volleys;
};

const int k01 = WaitFrames(0.1f, 0.05f);
// Eight ways, 10 degrees apart, about 180. An even fan has no bullet on the centre: way 0 sits
// half a step below at 175, and the rest alternate outwards from there as 175 + 10, 175 - 10, 175
// + 20.
const std::vector<float> kEight = {175, 185, 165, 195, 155, 205, 145, 215};

TEST_F(FanShots, WorkedExamplesLeaveAtTheirAnglesSpeedsAndFrames) {
    std::vector<Row> rows = {
        {"spread defaults", [](FanShots& w) { return w.Add<QevSpreadNwayShot>(); },
         [] {
             // Ten bullets over eight ways: the second line starts again at way 0 and holds just
             // two.
             auto a = kEight;
             a.insert(a.end(), {175, 185});
             return a;
         }(),
         Lines({{2, 8}, {1.5f, 2}}), {{0, 10}}},
        {"spread forty bullets keep the last speed above 0",
         [](FanShots& w) {
             // The fifth line would come to 0.5 - 0.5 = 0, so it keeps 0.5 instead.
             auto* s = w.Add<QevSpreadNwayShot>();
             s->BulletNum = 40;
             return s;
         },
         {}, Lines({{2, 8}, {1.5f, 8}, {1, 8}, {0.5f, 8}, {0.5f, 8}}), {{0, 40}}},
        {"spread step of 0.75",
         [](FanShots& w) {
             // Lines fall from 2 to 1.25 to 0.5; the next would be -0.25, so the fourth line stays
             // at 0.5.
             auto* s = w.Add<QevSpreadNwayShot>();
             s->BulletNum = 4;
             s->WayNum = 1;
             s->DiffSpeed = 0.75f;
             return s;
         },
         {180, 180, 180, 180}, {2, 1.25f, 0.5f, 0.5f}, {{0, 4}}},
        {"spread step above the speed",
         [](FanShots& w) {
             // 2 - 3 is already below 0, so no line slows down at all.
             auto* s = w.Add<QevSpreadNwayShot>();
             s->BulletNum = 3;
             s->WayNum = 1;
             s->DiffSpeed = 3;
             return s;
         },
         {180, 180, 180}, {2, 2, 2}, {{0, 3}}},
        {"spread negative step speeds up",
         [](FanShots& w) {
             auto* s = w.Add<QevSpreadNwayShot>();
             s->BulletNum = 3;
             s->WayNum = 1;
             s->DiffSpeed = -0.5f;
             return s;
         },
         {180, 180, 180}, {2, 2.5f, 3}, {{0, 3}}},
        {"over-take defaults", [](FanShots& w) { return w.Add<QevOverTakeNwayShot>(); },
         [] {
             auto a = kEight;
             a.insert(a.end(), {175, 185});
             return a;
         }(),
         Lines({{2, 8}, {2.5f, 2}}), {{0, 8}, {k01, 2}}},
        {"over-take turning lines",
         [](FanShots& w) {
             // The turn adds up line by line: the centres are 180, 185 and 190, and with three
             // ways each line starts on its centre.
             auto* s = w.Add<QevOverTakeNwayShot>();
             s->WayNum = 3;
             s->BulletNum = 9;
             s->ShiftAngle = 5;
             return s;
         },
         {180, 190, 170, 185, 195, 175, 190, 200, 180}, Lines({{2, 3}, {2.5f, 3}, {3, 3}}),
         {{0, 3}, {k01, 3}, {2 * k01, 3}}},
        {"over-take without delay still speeds up; no clamp below 0",
         [](FanShots& w) {
             // Without a delay the four lines leave on one frame. Here the speed passes 0 and goes
             // negative, where the spread would stop lowering it.
             auto* s = w.Add<QevOverTakeNwayShot>();
             s->WayNum = 1;
             s->BulletNum = 4;
             s->DiffSpeed = -1;
             s->NextLineDelay = 0;
             return s;
         },
         {180, 180, 180, 180}, {2, 1, 0, -1}, {{0, 4}}},
        {"sine-wave defaults", [](FanShots& w) { return w.Add<QevSinWaveBulletNwayShot>(); },
         {175, 185, 165, 195, 175, 185, 165, 195, 175, 185}, Lines({{2, 10}}), {{0, 4}, {k01, 4}, {2 * k01, 2}}},
        {"sine-wave odd fan",
         [](FanShots& w) {
             auto* s = w.Add<QevSinWaveBulletNwayShot>();
             s->WayNum = 3;
             s->BulletNum = 3;
             return s;
         },
         {180, 190, 170}, Lines({{2, 3}}), {{0, 3}}},
    };
    for (Row& r : rows) {
        QevBaseShot* s = r.make(*this);
        // Rows share one world, so the frame and the finish count are noted before the shot and
        // checked as differences.
        const uint64_t at = frame();
        const int before = receiver->finished;
        s->Shot();
        Collect();  // the bullets as they left, before any wave turns them
        for (int i = 0; i < 4 * k01; ++i) {
            Step();
            Collect();
        }
        if (!r.angles.empty()) ExpectAngles(Facings(), r.angles, r.what);
        ExpectAngles(Speeds(), r.speeds, r.what + " speeds");
        EXPECT_EQ(Volleys(at), r.volleys) << r.what;
        EXPECT_EQ(receiver->finished, before + 1) << r.what;
        EXPECT_FALSE(s->shooting()) << r.what;
    }
}

TEST_F(FanShots, TheWaveCentreFollowsThePatternTimersFrameCount) {
    Add<QevWavingNwayShot>();
    while (timer->FrameCount() < 6) Step();
    ASSERT_EQ(timer->FrameCount(), 6.0f);
    const uint64_t at = frame();
    ShootAndStep(3 * k01);
    // The later line swings on by the frames between the lines.
    const float later = 180.0f + (40.0f * 0.5f) * std::sin((float(6 + k01) * 5.0f) / 100.0f);
    // Half the range of 40 is swung by the sine of frame count times speed over 100: 20 * sin(6 *
    // 5 / 100) = 5.9104, so the first line is centred on 185.9104. Its five ways alternate by 5
    // degrees.
    ExpectAngles(Facings(),
                 {185.910404f, 190.910404f, 180.910404f, 195.910404f, 175.910404f, later, later + 5, later - 5,
                  later + 10, later - 10},
                 "waving defaults from frame count 6");
    EXPECT_EQ(Volleys(at), (std::vector<std::pair<int, int>>{{0, 5}, {k01, 5}}));

    // No range or no speed: no swing, a plain fan about the wave centre.
    for (auto [range, speed] : {std::pair{0.0f, 5.0f}, {40.0f, 0.0f}}) {
        // The frame count has left 0, so a centre of exactly 180 must come from the zero range or
        // speed. Three bullets on three ways make a single line, which one Collect straight after
        // Shot can see.
        auto* flat = Add<QevWavingNwayShot>();
        flat->BulletNum = 3;
        flat->WayNum = 3;
        flat->WaveRangeSize = range;
        flat->WaveSpeed = speed;
        flat->Shot();
        Collect();
        ExpectAngles(Facings(), {180, 185, 175}, "no swing");
    }
}

// The wave belongs to the game's frame count: a fresh timer stands at 0, where
// the wave is at its centre.
class FanShotsAtStart : public bullettest::FamilyWorld {};

TEST_F(FanShotsAtStart, ALineAtFrameCountZeroLeavesAboutTheCentre) {
    // FanShots steps a frame while being built, so this test uses the plain FamilyWorld and
    // confirms the count before firing.
    ASSERT_EQ(timer->FrameCount(), 0.0f);
    auto* s = Add<QevWavingNwayShot>();
    s->BulletNum = 5;
    s->Shot();
    Collect();
    ExpectAngles(Facings(), {180, 185, 175, 190, 170}, "frame count 0");
    EXPECT_EQ(receiver->finished, 1);
}

TEST_F(FanShots, SineWaveBulletsSwingAboutTheirLaunchAngle) {
    auto* s = Add<QevSinWaveBulletNwayShot>();
    s->BulletNum = 1;
    s->WayNum = 1;
    s->Shot();
    engine::GameObject* b = Flying().at(0);
    float low = 1e9f, high = -1e9f;
    Step(3);
    EXPECT_GT(FacingOf(b), 180.0f) << "first towards larger angles";
    // Seventy frames cover a full swing, so both extremes are met. Whole frames can miss a peak by
    // half a frame's phase, about 0.05 radians, or 20 * (1 - cos 0.05) = 0.025 degrees, well
    // inside the tolerance.
    for (int i = 0; i < 70; ++i) {
        Step();
        low = std::min(low, FacingOf(b));
        high = std::max(high, FacingOf(b));
    }
    // About 62.8 frames a swing, 20 degrees to either side.
    EXPECT_NEAR(high, 200.0f, 0.1f);
    EXPECT_NEAR(low, 160.0f, 0.1f);
}

// The rows bring a zero way count, speed and bullet number, and a negative speed. Each gives the
// one shared message, creates no bullet and leaves the shot idle; a refusal does not count as a
// finish.
TEST_F(FanShots, BadSettingsWarnExactlyAndFireNothing) {
    const std::string kWays = "Cannot shot because BulletNum or BulletSpeed or WayNum is not set.";
    std::vector<std::function<QevBaseShot*(FanShots&)>> rows = {
        [](FanShots& w) {
            auto* s = w.Add<QevWavingNwayShot>();
            s->WayNum = 0;
            return s;
        },
        [](FanShots& w) {
            auto* s = w.Add<QevSpreadNwayShot>();
            s->BulletSpeed = 0;
            return s;
        },
        [](FanShots& w) {
            auto* s = w.Add<QevSinWaveBulletNwayShot>();
            s->BulletNum = 0;
            return s;
        },
        [](FanShots& w) {
            auto* s = w.Add<QevOverTakeNwayShot>();
            s->BulletSpeed = -1;
            return s;
        },
    };
    for (auto& make : rows) {
        log.Clear();
        QevBaseShot* s = make(*this);
        s->Shot();
        EXPECT_EQ(bullettest::CountText(log, kWays), 1) << s->gameObject().name();
        EXPECT_EQ(log.messages().size(), 1u);
        EXPECT_FALSE(s->shooting());
        EXPECT_TRUE(Pooled().empty());
    }
    EXPECT_EQ(receiver->finished, 0);
}

TEST_F(FanShots, ASecondShotWhileLinesRemainAddsNothing) {
    // The spread is left out because it sends all its lines inside Shot and so has none remaining.
    for (QevBaseShot* s : std::initializer_list<QevBaseShot*>{Add<QevWavingNwayShot>(), Add<QevOverTakeNwayShot>(),
                                                             Add<QevSinWaveBulletNwayShot>()}) {
        s->Shot();
        const size_t first = Flying().size();
        s->Shot();
        EXPECT_EQ(Flying().size(), first) << s->gameObject().name();
        // Switching the object off drops the lines still to come, which is why no finish is
        // reported at the end.
        s->gameObject().SetActive(false);
        EXPECT_FALSE(s->shooting());
    }
    EXPECT_EQ(receiver->finished, 0);
    EXPECT_TRUE(log.messages().empty());
}

}  // namespace
