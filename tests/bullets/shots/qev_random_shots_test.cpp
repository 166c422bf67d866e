// The random family: sprays into a sector, along one spiral and along several
// arms, with a seeded generator.
#include "bullets/shots/qev_random_lock_on_shot.h"
#include "bullets/shots/qev_random_shot.h"
#include "bullets/shots/qev_random_spiral_multi_shot.h"
#include "bullets/shots/qev_random_spiral_shot.h"
#include "engine/random.h"
#include "shot_test_support.h"

using namespace game;

namespace {

class RandomShots : public bullettest::FamilyWorld {
protected:
    RandomShots() {
        // A fixed seed makes the drawn angles, speeds and pauses the same each time a test runs.
        engine::Random::Seed(7);
        Step();
    }
    // Runs the current shot to its end and returns (frame, angle, speed) per bullet.
    std::vector<bullettest::Fired> RunToEnd() {
        const int before = receiver->finished;
        current->Shot();
        // Collects before the first step, so that bullets leaving inside Shot are recorded in the
        // frame of the call.
        Collect();
        // The cap turns a run that never ends into a failed check below instead of a hang. Ten
        // bullets need at most 9 pauses of 5 frames, 45 in all, so 200 leaves ample room.
        for (int i = 0; i < 200 && receiver->finished == before; ++i) {
            Step();
            Collect();
        }
        EXPECT_EQ(receiver->finished, before + 1);
        return fired;
    }
};

// Every bullet in its own frame, each pause 0.01 to 0.1 s: at dt 0.02 that is
// 1 to 5 frames, and none after the last bullet.
void ExpectOneBulletPerPause(const std::vector<bullettest::Fired>& f, size_t volley, const std::string& what) {
    for (size_t i = 0; i < f.size(); ++i) {
        // Index of the bullet that opens this volley: with volleys of 4, bullet 6 belongs to the
        // one opened by bullet 4. The others must share its frame.
        const size_t first = i - i % volley;
        if (i % volley) {
            EXPECT_EQ(f[i].frame, f[first].frame) << what << " bullet " << i;
        } else if (i > 0) {
            // Bullet i opens a volley here, so bullet i - 1 is the last of the volley before. The
            // difference is unsigned: frames out of order would wrap to a huge gap and fail the
            // upper bound.
            const uint64_t gap = f[i].frame - f[i - 1].frame;
            // A pause shorter than a frame still costs a whole one.
            EXPECT_GE(gap, 1u) << what << " bullet " << i;
            EXPECT_LE(gap, 5u) << what << " bullet " << i;
        }
    }
}

// The exact angles are random, so each row states the sector that bullet i must fall into. An arm
// adds 360 / arms to the centre and a volley adds the shift: with four arms bullet 6 is arm 2 of
// volley 1, centred on 180 + 180 + 5 = 365. Angles are not brought back below 360.
TEST_F(RandomShots, SectorsSpeedsAndPausesOfEachShot) {
    struct {
        std::string what;
        std::function<QevBaseShot*(RandomShots&)> make;
        size_t volley;
        std::function<float(size_t)> centre;  // of bullet i's sector
        // Half of the range size, to either side of the centre. A range of 0 leaves no spread,
        // which pins that row to its exact spiral.
        float halfWidth;
    } rows[] = {
        {"random spiral defaults", [](RandomShots& w) { return w.Add<QevRandomSpiralShot>(); }, 1,
         [](size_t i) { return 180.0f + 5.0f * float(i); }, 15},
        {"random spiral without shift", [](RandomShots& w) {
             auto* s = w.Add<QevRandomSpiralShot>();
             s->ShiftAngle = 0;
             return s;
         }, 1, [](size_t) { return 180.0f; }, 15},
        {"random spiral turning the other way", [](RandomShots& w) {
             auto* s = w.Add<QevRandomSpiralShot>();
             s->ShiftAngle = -5;
             s->RandomRangeSize = 0;
             return s;
         }, 1, [](size_t i) { return 180.0f - 5.0f * float(i); }, 0},
        {"random spiral multi defaults", [](RandomShots& w) { return w.Add<QevRandomSpiralMultiShot>(); }, 4,
         [](size_t i) { return 180.0f + 90.0f * float(i % 4) + 5.0f * float(i / 4); }, 15},
        {"random spiral multi of three arms", [](RandomShots& w) {
             auto* s = w.Add<QevRandomSpiralMultiShot>();
             s->SpiralWayNum = 3;
             return s;
         }, 3, [](size_t i) { return 180.0f + 120.0f * float(i % 3) + 5.0f * float(i / 3); }, 15},
        {"random spiral multi of one arm is the random spiral", [](RandomShots& w) {
             auto* s = w.Add<QevRandomSpiralMultiShot>();
             s->SpiralWayNum = 1;
             return s;
         }, 1, [](size_t i) { return 180.0f + 5.0f * float(i); }, 15},
    };
    for (auto& r : rows) {
        // The returned pointer is not needed, as RunToEnd fires the fixture's current shot.
        r.make(*this);
        auto f = RunToEnd();
        // Stops the test on a wrong count. Ten bullets on four arms make volleys of 4, 4 and 2, so
        // the last one may be short.
        ASSERT_EQ(f.size(), 10u) << r.what;
        for (size_t i = 0; i < f.size(); ++i) {
            EXPECT_NEAR(f[i].facing, r.centre(i), r.halfWidth + 1e-3f) << r.what << " bullet " << i;
            EXPECT_GE(f[i].speed, 1.0f);
            EXPECT_LE(f[i].speed, 3.0f);
        }
        ExpectOneBulletPerPause(f, r.volley, r.what);
    }
}

TEST_F(RandomShots, TheSameSeedGivesTheSameVolley) {
    std::function<QevBaseShot*(RandomShots&)> makers[] = {
        [](RandomShots& w) { return w.Add<QevRandomShot>(); },
        [](RandomShots& w) { return w.Add<QevRandomSpiralShot>(); },
        [](RandomShots& w) { return w.Add<QevRandomSpiralMultiShot>(); },
    };
    for (auto& make : makers) {
        std::vector<std::vector<bullettest::Fired>> runs;
        // Runs 0 and 1 share a seed and must match; run 2 has another and must not.
        for (uint64_t seed : {11u, 11u, 12u}) {
            make(*this);
            // Seeded right before the run, after the shot is made, so that all the draws of the
            // run start from the same state.
            engine::Random::Seed(seed);
            auto f = RunToEnd();
            const uint64_t first = f.front().frame;
            // The runs start at different frames, so only frames counted from the first bullet can
            // be compared. The first frame is held in its own variable because this loop sets the
            // front entry to 0.
            for (auto& b : f) b.frame -= first;
            runs.push_back(f);
        }
        ASSERT_EQ(runs[0].size(), runs[1].size());
        bool differs = false;
        for (size_t i = 0; i < runs[0].size(); ++i) {
            EXPECT_EQ(runs[0][i].facing, runs[1][i].facing);
            EXPECT_EQ(runs[0][i].speed, runs[1][i].speed);
            EXPECT_EQ(runs[0][i].frame, runs[1][i].frame);
            // One differing facing is enough, as single draws might land close together under two
            // seeds.
            differs = differs || runs[0][i].facing != runs[2][i].facing;
        }
        EXPECT_TRUE(differs) << "another seed, another volley";
    }
}

// Each quarter takes a fourth of the bullets, rounded down, in turn. For ten that is two a
// quarter: bullets 0 to 7 fill the four quarters, and bullets 8 and 9 go to a fifth slice from 360
// to 450.
TEST_F(RandomShots, EvenDistributionPutsBulletsInEachQuarter) {
    struct {
        int32_t num;
        std::vector<int> perSlice;  // bullets per quarter slice from the lower bound
    } rows[] = {
        {8, {2, 2, 2, 2}},
        {10, {2, 2, 2, 2, 2}},  // the last two fall a quarter beyond the sector
        {4, {1, 1, 1, 1}},
    };
    for (auto& r : rows) {
        auto* s = Add<QevRandomShot>();
        s->BulletNum = r.num;
        // A zero upper bound switches the pauses off.
        s->RandomDelayMax = 0;
        auto f = RunToEnd();
        std::vector<int> slices(r.perSlice.size(), 0);
        for (auto& b : f) {
            // Centre 180, width 360: the sector runs 0 to 360.
            int q = int(std::floor(b.facing / 90.0f));
            // The floor above sends a facing just below 0 to slice -1, which is caught here; a
            // plain cast would have counted it in slice 0. Both bounds must hold before q is used
            // as an index.
            ASSERT_GE(q, 0);
            ASSERT_LT(q, int(slices.size())) << b.facing;
            ++slices[size_t(q)];
        }
        EXPECT_EQ(slices, r.perSlice) << r.num;
        // With no pause the whole run leaves inside the Shot call.
        EXPECT_EQ(f.front().frame, f.back().frame);
    }
    // Off: every bullet anywhere in the sector, here a narrow one.
    auto* s = Add<QevRandomShot>();
    s->EvenlyDistribute = false;
    // A range of 10 reaches 5 degrees to either side of 180.
    s->RandomRangeSize = 10;
    for (auto& b : RunToEnd()) EXPECT_NEAR(b.facing, 180.0f, 5.0f + 1e-3f);
    // Under four bullets there are no quarters: the whole sector serves.
    auto* few = Add<QevRandomShot>();
    few->BulletNum = 3;
    few->RandomRangeSize = 10;
    for (auto& b : RunToEnd()) EXPECT_NEAR(b.facing, 180.0f, 5.0f + 1e-3f);
}

TEST_F(RandomShots, PauseBoundsThatFailMakeNoPause) {
    // One bad bound is enough: first a negative minimum beside a valid maximum, then a valid
    // minimum beside a zero maximum.
    for (auto [low, high] : {std::pair{-0.01f, 0.1f}, {0.01f, 0.0f}}) {
        auto* s = Add<QevRandomSpiralMultiShot>();
        s->RandomDelayMin = low;
        s->RandomDelayMax = high;
        const int before = receiver->finished;
        s->Shot();
        Collect();
        // No step has run, so all ten bullets left within the call.
        EXPECT_EQ(fired.size(), 10u);
        EXPECT_EQ(receiver->finished, before + 1) << "finished inside the Shot call";
    }
}

TEST_F(RandomShots, BadSettingsWarnExactly) {
    const std::string kSpeeds = "Cannot shot because BulletNum or RandomSpeedMin or RandomSpeedMax is not set.";
    const std::string kArms =
        "Cannot shot because BulletNum or RandomSpeedMin or RandomSpeedMax or SpiralWayNum is not set.";
    struct {
        std::function<QevBaseShot*(RandomShots&)> make;
        std::string warning;
    } rows[] = {
        {[](RandomShots& w) {
             auto* s = w.Add<QevRandomShot>();
             s->BulletNum = 0;
             return s;
         },
         kSpeeds},
        {[](RandomShots& w) {
             auto* s = w.Add<QevRandomShot>();
             // Zero counts as not set, and so does the negative maximum in the next case.
             s->RandomSpeedMin = 0;
             return s;
         },
         kSpeeds},
        {[](RandomShots& w) {
             auto* s = w.Add<QevRandomSpiralShot>();
             s->RandomSpeedMax = -1;
             return s;
         },
         kSpeeds},
        {[](RandomShots& w) {
             auto* s = w.Add<QevRandomSpiralMultiShot>();
             // The shot with several arms also checks its arm count and names it in its warning,
             // whichever of the settings is the bad one.
             s->SpiralWayNum = 0;
             return s;
         },
         kArms},
        {[](RandomShots& w) {
             auto* s = w.Add<QevRandomSpiralMultiShot>();
             s->RandomSpeedMin = 0;
             return s;
         },
         kArms},
    };
    for (auto& r : rows) {
        log.Clear();
        QevBaseShot* s = r.make(*this);
        s->Shot();
        EXPECT_EQ(bullettest::CountText(log, r.warning), 1) << r.warning;
        // Exactly one message in total, so no second warning comes with the expected one.
        EXPECT_EQ(log.messages().size(), 1u);
        EXPECT_FALSE(s->shooting());
        EXPECT_TRUE(Pooled().empty());
    }
    EXPECT_EQ(receiver->finished, 0);
    // No template: nothing leaves, yet the run reports and clears.
    auto* s = Add<QevRandomShot>();
    // Unlike the bad settings above, a missing template does not refuse the shot. The run starts,
    // ends inside the call although pauses are set, and reports its finish.
    s->BulletPrefab = {};
    s->Shot();
    EXPECT_EQ(receiver->finished, 1);
    EXPECT_FALSE(s->shooting());
}

TEST_F(RandomShots, ASecondShotDuringARunDoesNothing) {
    auto* s = Add<QevRandomShot>();
    s->Shot();
    s->Shot();
    // The first bullet leaves in the first call and the run then pauses; the second call adds no
    // bullet and logs nothing.
    EXPECT_EQ(Flying().size(), 1u);
    EXPECT_TRUE(log.messages().empty());
}

}  // namespace
