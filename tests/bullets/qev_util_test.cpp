/*
 * Checks the pattern helpers in QevUtil: the wait counted in pattern time, the fan and wrap
 * arithmetic, the aiming angles and the lookup by tag. The wait needs running frames, so a small
 * component starts it inside a BulletWorld and the tests compare the frame numbers it writes down.
 * The other helpers are called directly; those that read objects get a bare engine world of their
 * own.
 */
#include "bullets/qev_util.h"

#include <cmath>
#include <limits>

#include "bullet_test_support.h"
#include "bullets/qev_routine_host.h"

using namespace game;
using bullettest::BulletWorld;

namespace {

class QevUtilTest : public BulletWorld {};

// Starts one wait from its first per-frame hook, so the wait begins inside a
// frame whose pattern delta is already known, and notes when it ends.
struct Waiter : engine::Component {
    static constexpr const char* kTypeName = "Waiter";
    float seconds = 0;
    int64_t started = -1, ended = -1;
    void Update() override {
        if (started >= 0) return;
        started = int64_t(gameObject().world().time().frameCount());
        StartRoutine(Run());
    }
    engine::Routine Run() {
        // A wait of zero or less ends without giving up the frame, so ended equals started and the
        // difference is 0.
        co_await StartRoutine(QevUtil::WaitPatternSeconds(seconds));
        ended = int64_t(gameObject().world().time().frameCount());
    }
};

struct WaitCase {
    float step, seconds;
    int frames;
};

class QevUtilWait : public BulletWorld, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(QevUtilWait, LastsTheFramesWhoseSummedDeltasReachTheWait) {
    dt = GetParam().step;
    auto* waiter = world.CreateObject("W")->AddComponent<Waiter>();
    waiter->seconds = GetParam().seconds;
    // The longest case needs 61 frames. Were a wait still running after 100, ended would stay -1
    // and the difference would be negative, which matches no case.
    Step(100);
    ASSERT_GE(waiter->started, 0);
    EXPECT_EQ(waiter->ended - waiter->started, GetParam().frames);
}

// Five single-precision additions of 0.02 stay below 0.1; sixty of 1/60 stay below 1.
INSTANTIATE_TEST_SUITE_P(QevUtil, QevUtilWait,
                         ::testing::Values(WaitCase{0.02f, 0.1f, 6}, WaitCase{1.0f / 60.0f, 1.0f, 61},
                                           WaitCase{0.02f, 0.0f, 0}, WaitCase{0.02f, -1.0f, 0},
                                           WaitCase{0.5f, 0.1f, 1}));

TEST_F(QevUtilTest, WaitStandsStillWhilePatternTimeIsPaused) {
    auto* waiter = world.CreateObject("W")->AddComponent<Waiter>();
    waiter->seconds = 0.1f;
    Step();
    timer->Pause();
    Step(20);
    EXPECT_EQ(waiter->ended, -1);
    timer->Resume();
    Step(6);
    EXPECT_GE(waiter->ended, 0);
}

TEST(QevUtil, AlternatingAngleFansOutFromTheMiddle) {
    // Odd indices add (i + 1) / 2 steps and even ones subtract i / 2: index 3 gives 10 + 2 * 15 =
    // 40, index 4 gives 10 - 2 * 15 = -20.
    const float expected[] = {10, 25, -5, 40, -20, 55};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(QevUtil::AlternatingAngle(i, 10, 15), expected[i]) << i;
}

// Whole turns end at the side they come from: 720 stops at 360 while -360 stops at 0. Other values
// move by whole turns, so -725 + 1080 gives 355.
TEST(QevUtil, WrapAngle360KeepsBothEnds) {
    struct {
        float in, out;
    } cases[] = {{-30, 330}, {360, 360}, {720, 360}, {725, 5}, {-360, 0}, {0, 0}, {45.5f, 45.5f}, {-725, 355}};
    for (auto c : cases) EXPECT_EQ(QevUtil::WrapAngle360(c.in), c.out) << c.in;
}

TEST(QevUtil, WrapAngle360EndsForEveryInput) {
    // At this size neighbouring floats lie far more than 360 apart, so taking off one turn at a
    // time would leave the value unchanged and never end.
    float huge = QevUtil::WrapAngle360(3.0e38f);
    EXPECT_GE(huge, 0.0f);
    EXPECT_LE(huge, 360.0f);
    EXPECT_LE(QevUtil::WrapAngle360(-1.0e30f), 360.0f);
    EXPECT_EQ(QevUtil::WrapAngle360(std::numeric_limits<float>::infinity()), 0.0f);
    EXPECT_EQ(QevUtil::WrapAngle360(-std::numeric_limits<float>::infinity()), 0.0f);
    EXPECT_TRUE(std::isnan(QevUtil::WrapAngle360(std::nanf(""))));
}

TEST(QevUtil, AngleTowardPointsFromShooterToTarget) {
    engine::World world;
    engine::GameObject* from = world.CreateObject("From");
    engine::GameObject* to = world.CreateObject("To");
    from->transform().SetPosition({2, 3, 0});
    // Angles count from straight up and run negative clockwise: right is -90 and left is -270, not
    // 90. A zero offset has no direction and gives 0.
    struct {
        engine::Vec3 offset;
        float angle;
    } cases[] = {{{0, 1, 0}, 0}, {{1, 0, 0}, -90}, {{0, -1, 0}, -180}, {{-1, 0, 0}, -270}, {{0, 0, 0}, 0}};
    for (auto c : cases) {
        to->transform().SetPosition(engine::Vec3{2, 3, 0} + c.offset);
        EXPECT_FLOAT_EQ(QevUtil::AngleToward(from->handle(), to->handle(), MoveAxis::X_AND_Y), c.angle);
    }
    // A hair left of straight above wraps to a whole turn.
    to->transform().SetPosition({2 - 1e-7f, 1000, 0});
    // The tiny offset over a height of 997 makes an angle too small to survive in a float next to
    // 360, so the result is exactly -360.
    EXPECT_EQ(QevUtil::AngleTowardXY(from->handle(), to->handle()), -360.0f);
    // On the ground plane the height plays no part.
    to->transform().SetPosition({2, 50, 0});
    EXPECT_EQ(QevUtil::AngleTowardXZ(from->handle(), to->handle()), 0.0f);
    to->transform().SetPosition({3, 50, 0});
    EXPECT_FLOAT_EQ(QevUtil::AngleToward(from->handle(), to->handle(), MoveAxis::X_AND_Z), -90.0f);
    EXPECT_EQ(QevUtil::AngleToward(from->handle(), to->handle(), MoveAxis(7)), 0.0f);
    // Missing ends give 0.
    EXPECT_EQ(QevUtil::AngleTowardXY({}, to->handle()), 0.0f);
    engine::ObjectHandle gone = to->handle();
    world.Destroy(to);
    world.FlushDestroys();
    EXPECT_EQ(QevUtil::AngleTowardXY(from->handle(), gone), 0.0f);
}

TEST(QevUtil, FindTransformWithTagFindsTheFirstActiveCarrier) {
    engine::World world;
    EXPECT_TRUE(QevUtil::FindTransformWithTag("").IsNone());
    EXPECT_TRUE(QevUtil::FindTransformWithTag("Player").IsNone());
    engine::GameObject* hidden = world.CreateObject("Hidden");
    hidden->SetTag("Player");
    hidden->SetActive(false);
    engine::GameObject* ship = world.CreateObject("Ship");
    ship->SetTag("Player");
    // Hidden was created first and carries the same tag, so getting the ship shows that inactive
    // objects are passed over.
    EXPECT_EQ(QevUtil::FindTransformWithTag("Player").Get(), ship);
    EXPECT_TRUE(QevUtil::IsTouchPlatform());
}

}  // namespace
