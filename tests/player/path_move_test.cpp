// The path mover on its own: its line points, its start and stop calls, its
// walk to a point and its shared countdown. Its walks in each follow type are
// in the shared table (path_walk_table_test.cpp).
#include "player/path_move.h"

#include <gtest/gtest.h>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/world.h"
#include "player/path_move_extensions.h"

namespace {

using engine::Vec3;
using game::qz::FollowDirection;
using game::qz::FollowType;
using game::qz::LineType;
using game::qz::PathMove;

struct PathMoveTest : ::testing::Test {
    // A mover whose points are set before it wakes, as a scene sets them.
    PathMove* Placed(std::vector<Vec3> points, LineType type = LineType::Straight) {
        // Line points are sampled when the mover wakes, so the object is held inactive until
        // points and lineType are set.
        engine::GameObject* o = world.CreateObject("Mover");
        o->SetActive(false);
        PathMove* m = o->AddComponent<PathMove>();
        m->points = std::move(points);
        m->lineType = type;
        o->SetActive(true);
        return m;
    }
    // Counts frames from 1 and returns -1 at the limit, so a check for a result above 0 also
    // catches a walk that never ends.
    int RunUntilIdle(const PathMove& m, int limit = 2000) {
        for (int i = 1; i <= limit; ++i) {
            world.Frame(1.0f / 60.0f);
            if (!m.isFollowing()) return i;
        }
        return -1;
    }
    // Declared before world and so destroyed after it, which keeps the capture alive while the
    // world is torn down.
    engine::LogCapture quiet;
    engine::World world;
};

TEST_F(PathMoveTest, LinePointsAreTheSinglePrecisionStepsOfEachSegmentThenTheLastPoint) {
    PathMove* m = Placed({{0, 0, 0}, {1, 0, 0}});
    ASSERT_EQ(m->linePoints.size(), 21u) << "twenty steps of 0.05 overshoot 1, so 20 samples and the end";
    float t = 0;
    // Exact equality needs samples made by adding 0.05f over and over; i * 0.05f rounds
    // differently at some steps.
    for (size_t i = 0; i < 20; ++i, t += 0.05f) EXPECT_EQ(m->linePoints[i].x, t) << i;
    EXPECT_EQ(m->linePoints[20], (Vec3{1, 0, 0}));
    EXPECT_EQ(m->startPoint(), (Vec3{0, 0, 0}));
    EXPECT_EQ(m->endPoint(), (Vec3{1, 0, 0}));

    PathMove* bent = Placed({{0, 0}, {4, 0}, {4, 4}});
    // Two segments give 20 samples each, plus the last control point: 41.
    ASSERT_EQ(bent->linePoints.size(), 41u);
    EXPECT_EQ(bent->linePoints[20], (Vec3{4, 0, 0})) << "segment 1 starts at index 20";

    // One control point makes no segment, so there is nothing to sample and not even an end point
    // is stored.
    EXPECT_TRUE(Placed({{3, 3}})->linePoints.empty());
    EXPECT_TRUE(Placed({})->linePoints.empty());
    // Curved kinds are still sampled straight.
    for (LineType type : {LineType::CatmullRomCurve, LineType::BezierCurve})
        EXPECT_EQ(Placed({{0, 0}, {4, 0}, {4, 4}}, type)->linePoints, bent->linePoints);
}

TEST_F(PathMoveTest, LinePointsAreBuiltOnceAndAMoverWithoutThemStaysIdle) {
    PathMove* m = Placed({{0, 0}, {1, 0}});
    m->points.push_back({5, 5, 0});
    EXPECT_EQ(m->linePoints.size(), 21u) << "later changes to the points do not rebuild";

    engine::GameObject* bare = world.CreateObject("Bare");
    PathMove& added = *PathMove::Create(*bare).Get();
    // Created on an active object, this mover woke with no points. It has no line points to walk,
    // and Follow must leave it idle.
    added.Follow(5, FollowType::Loop, FollowDirection::Forward);
    EXPECT_FALSE(added.isFollowing());
    added.FollowToPoint(5, {1, 1});
    EXPECT_FALSE(added.isFollowing());
    world.Frame(1.0f / 60.0f);
    EXPECT_EQ(bare->transform().position(), (Vec3{0, 0, 0}));
}

TEST_F(PathMoveTest, CreateReusesTheMoverAndStopRemovesIt) {
    PathMove* m = Placed({{0, 0}, {10, 0}});
    engine::GameObject& o = m->gameObject();
    EXPECT_EQ(PathMove::Create(o).Get(), m);
    m->Follow(6, FollowType::Loop, FollowDirection::Forward);
    for (int i = 0; i < 30; ++i) world.Frame(1.0f / 60.0f);
    const Vec3 at = o.transform().position();
    EXPECT_GT(at.x, 2.0f);
    PathMove::Stop(o);
    // The component is gone by the end of this frame. The position check shows that it takes no
    // further step while waiting to be removed.
    world.Frame(1.0f / 60.0f);
    EXPECT_EQ(o.GetComponent<PathMove>(), nullptr);
    EXPECT_EQ(o.transform().position(), at) << "stopped where it was";
    PathMove::Stop(o);  // none left: nothing happens
}

TEST_F(PathMoveTest, WalkingToAPointStopsAtTheLinePointNearestIt) {
    PathMove* m = Placed({{0, 0}, {10, 0}});
    engine::GameObject& o = m->gameObject();
    o.transform().SetPosition({5, 0, 0});
    // A mover walks its own line points, so the name has no effect. (7.9, -2) falls nearest to
    // point 16 at x 8, above the start index 10, hence Forward.
    auto h = game::qz::PathMoveExtensions::FollowPathToPoint(o, "ignored", {7.9f, -2}, 6);
    ASSERT_EQ(h.Get(), m);
    EXPECT_EQ(m->followDirection, FollowDirection::Forward);
    EXPECT_EQ(m->followType, FollowType::Once);
    EXPECT_GT(RunUntilIdle(*m), 0);
    EXPECT_LT(Vec3::Distance(o.transform().position(), {8, 0, 0}), 0.316f);

    m->FollowToPoint(6, {0.1f, 3});
    EXPECT_EQ(m->followDirection, FollowDirection::Backward);
    EXPECT_GT(RunUntilIdle(*m), 0);
    EXPECT_LT(Vec3::Distance(o.transform().position(), {0, 0, 0}), 0.316f);
    // The last walk was a Backward Once, so its final point is 0 and not 20; the answer depends on
    // both type and direction.
    EXPECT_TRUE(m->IsFinalPoint(0));
    EXPECT_FALSE(m->IsFinalPoint(20));

    auto walk = game::qz::PathMoveExtensions::FollowPath(o, "ignored", 6, FollowType::PingPong,
                                                         FollowDirection::Forward);
    EXPECT_TRUE(walk.Get()->isFollowing());
    EXPECT_FALSE(m->IsFinalPoint(20)) << "only a Once walk has a final point";
}

TEST_F(PathMoveTest, TheSharedCountdownRunsOnlyOnceArmedAndCountsEachFrameOnce) {
    PathMove* a = Placed({{0, 0}, {10, 0}});
    // The second mover matters: if each mover took the frame time off the shared countdown, 0.5 s
    // would run out in 15 frames instead of 30.
    Placed({{0, 5}, {10, 5}});
    a->Follow(6, FollowType::Loop, FollowDirection::Forward);
    for (int i = 0; i < 10; ++i) world.Frame(1.0f / 60.0f);
    EXPECT_TRUE(a->isFollowing()) << "unarmed, the countdown removes nobody";
    EXPECT_NE(a->gameObject().GetComponent<PathMove>(), nullptr);

    int calls = 0;
    // The callback refers to this test's own calls and a, so it must fire before the test returns.
    PathMove::Set(0.5f, [&] {
        ++calls;
        a->StopFollowing();
    });
    int frames = 0;
    while (calls == 0 && frames < 200) world.Frame(1.0f / 60.0f), ++frames;
    EXPECT_EQ(calls, 1);
    EXPECT_NEAR(frames, 30, 1) << "two movers, but the shared time falls once a frame";
    EXPECT_FALSE(a->isFollowing());
    for (int i = 0; i < 10; ++i) world.Frame(1.0f / 60.0f);
    EXPECT_EQ(calls, 1) << "it fires once";
}

}  // namespace
