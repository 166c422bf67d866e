/*
 * Walks one enemy object along sampled paths frame by frame and checks which line point it heads
 * for, how far it moves and when the walk ends. Walks start through Ext, which looks a path up by
 * name, or directly on a PathFollower with a path object. Frames and RunUntilIdle then advance the
 * world before position and index are read back. Both routes reuse a follower already on the
 * object, so a reference kept from one walk also describes the next.
 */
#include "player/path_follower.h"

#include <gtest/gtest.h>

#include "engine/math.h"
#include "player/cooltimer.h"
#include "player/path_follower_extensions.h"
#include "waypoint_test_support.h"

namespace {

using engine::Vec3;
using game::FollowDirection;
using game::FollowType;
using game::PathFollower;
using Ext = game::PathFollowerExtensions;

class PathFollowerTest : public waypointtest::WaypointFixture {
protected:
    // The returned reference is to the component on the enemy, which the next FollowPath call
    // takes up again. A caller may ignore the result of a second Walk and go on reading the first
    // reference.
    PathFollower& Walk(const char* path, float speed, FollowType type,
                       FollowDirection direction = FollowDirection::Forward) {
        auto h = Ext::FollowPath(*enemy, path, speed, type, direction);
        EXPECT_TRUE(h.Get());
        return *h.Get();
    }
    static float Distance(Vec3 a, Vec3 b) { return Vec3::Distance(a, b); }
};

TEST_F(PathFollowerTest, AWalkFromTheStartPointHoldsStillOneFrameThenHeadsForTheNextPoint) {
    Place(line->startPoint());
    PathFollower& f = Walk("Line", 6, FollowType::Once);
    EXPECT_EQ(f.currentIndex(), 0);
    EXPECT_TRUE(f.isFollowing());
    // The walker already stands on its target, point 0, so this frame is spent on the arrival: the
    // index goes to 1 and the position stays.
    Frames(1);
    EXPECT_EQ(f.currentIndex(), 1);
    EXPECT_EQ(pos(), (Vec3{0, 0, 0})) << "the arrival frame does not move";
    Frames(1);
    EXPECT_FLOAT_EQ(pos().x, 0.1f);  // 6 units/s for one 1/60 s frame
    EXPECT_EQ(f.currentIndex(), 1);
}

TEST_F(PathFollowerTest, OnceWalksEndNearTheirLastPointInEitherDirection) {
    Place(line->startPoint());
    PathFollower& f = Walk("Line", 6, FollowType::Once);
    EXPECT_GT(RunUntilIdle(f), 0);
    EXPECT_LT(Distance(pos(), line->endPoint()), 0.316f);
    EXPECT_LT(pos().x, 10.0f) << "stops within the arrival radius, not snapped onto the point";
    // The line is 10 units long with a point every 0.5, so the indices run from 0 to 20.
    EXPECT_EQ(f.currentIndex(), 20);
    const Vec3 stopped = pos();
    Frames(10);
    EXPECT_EQ(pos(), stopped);
    EXPECT_EQ(enemy->GetComponent<PathFollower>(), &f) << "the follower stays, idle";

    Place(line->endPoint());
    Walk("Line", 6, FollowType::Once, FollowDirection::Backward);
    EXPECT_EQ(f.currentIndex(), 20);
    EXPECT_GT(RunUntilIdle(f), 0);
    EXPECT_LT(Distance(pos(), line->startPoint()), 0.316f);
    EXPECT_EQ(f.currentIndex(), 0);
}

TEST_F(PathFollowerTest, LoopGoesStraightFromTheLastPointBackToTheFirst) {
    Place(corner->startPoint());
    PathFollower& f = Walk("Corner", 6, FollowType::Loop);
    int frames = 0;
    while (f.currentIndex() != 40 && frames < 2000) Frames(1), ++frames;
    while (f.currentIndex() == 40 && frames < 2000) Frames(1), ++frames;
    ASSERT_EQ(f.currentIndex(), 0) << "after the last point the target is the first";
    Vec3 last = pos();
    // Twenty frames cover 2 of the roughly 5.5 units back to the origin. Along the diagonal that
    // takes about 1.5 off x, from near 4 to about 2.5, which the bounds after the loop bracket.
    for (int i = 0; i < 20; ++i) {
        Frames(1);
        // Along the diagonal back to the origin, off the path's own polyline, at 0.1 a frame.
        EXPECT_NEAR(Distance(pos(), last), 0.1f, 1e-4f);
        EXPECT_NEAR(pos().x / pos().y, last.x / last.y, 1e-4f);
        last = pos();
    }
    EXPECT_GT(pos().x, 2.0f);
    EXPECT_LT(pos().x, 3.0f);
    while (f.currentIndex() == 0 && frames < 4000) Frames(1), ++frames;
    EXPECT_EQ(f.currentIndex(), 1) << "and around again";
    EXPECT_TRUE(f.isFollowing());
}

TEST_F(PathFollowerTest, PingPongTurnsAtBothEnds) {
    Place(line->startPoint());
    PathFollower& f = Walk("Line", 12, FollowType::PingPong);
    struct Turn {
        FollowDirection direction;
        int index;
    };
    std::vector<Turn> turns;
    FollowDirection seen = f.followDirection;
    for (int i = 0; i < 600 && turns.size() < 3; ++i) {
        Frames(1);
        if (f.followDirection != seen) {
            seen = f.followDirection;
            // The index is taken in the frame that flipped the direction. On reaching point 20 the
            // target becomes 19 at once, so the end point is not targeted a second time.
            turns.push_back({seen, f.currentIndex()});
        }
    }
    ASSERT_GE(turns.size(), 2u);
    EXPECT_EQ(turns[0].direction, FollowDirection::Backward);
    EXPECT_EQ(turns[0].index, 19);
    EXPECT_EQ(turns[1].direction, FollowDirection::Forward);
    EXPECT_EQ(turns[1].index, 1);
    EXPECT_TRUE(f.isFollowing());
}

TEST_F(PathFollowerTest, AWalkFromOffThePathHeadsStraightForTheNearestPointOfTheNearestSegment) {
    Place({6, 2.2f, 0});
    PathFollower& f = Walk("Corner", 6, FollowType::Once);
    EXPECT_EQ(f.currentIndex(), 31) << "segment 1 starts at 20; (4, 2.2) is 11 samples up it";
    // Point 31 is 2 units away, well outside arrival range, so neither frame is spent standing:
    // two steps of 0.1 take x from 6 to 5.8.
    Frames(2);
    EXPECT_FLOAT_EQ(pos().y, 2.2f);
    EXPECT_NEAR(pos().x, 5.8f, 1e-5f);
}

TEST_F(PathFollowerTest, TheStartSearchPrefersLowerSegmentsAndIndicesAndLooksOnlyTwentyAhead) {
    // (3, -1) is exactly as close to segment 0 as to segment 1 (both at (2, 0)).
    auto bend = waypointtest::MakePath("Bend", {{0, 0}, {2, 0}, {2, 2}});
    EXPECT_EQ(PathFollower::FindNearestSegment(*bend, {3, -1, 0}), 0);
    EXPECT_EQ(PathFollower::FindNearestSegment(*bend, {3, 1, 0}), 1);
    // Halfway between line points 0 and 1.
    EXPECT_EQ(PathFollower::FindNearestLinePoint(*line, 0, {0.25f, 0, 0}), 0);
    // Points lie 0.5 apart, so 0.3 is 0.2 from point 1 and 0.3 from point 0. The 0.25 above is a
    // tie, which the lower index wins.
    EXPECT_EQ(PathFollower::FindNearestLinePoint(*line, 0, {0.3f, 0, 0}), 1);
    // Point 25 is outside the window that starts at 0, and the window stops at the end.
    auto longLine = waypointtest::MakePath("Long", {{0, 0}, {10, 0}, {20, 0}});
    // (12.5, 0) is point 25, but a search from 0 sees points 0 to 20, so the nearest it can return
    // is 20 at (10, 0).
    EXPECT_EQ(PathFollower::FindNearestLinePoint(*longLine, 0, {12.5f, 0, 0}), 20);
    EXPECT_EQ(PathFollower::FindNearestLinePoint(*longLine, 35, {30, 0, 0}), 40);
    // Equal consecutive control points: that segment's closest point is the point.
    const Vec3 a{1, 1, 0};
    EXPECT_EQ(PathFollower::ClosestPointOnSegment(a, a, {5, -3, 0}), a);
    // The projection is clamped to the segment's ends: -2 of 4 gives -0.5, held at 0; 9 of 4 gives
    // 2.25, held at 1; 1 of 4 stays at 0.25.
    EXPECT_EQ(PathFollower::ClosestPointOnSegment({0, 0}, {4, 0}, {-2, 3}), (Vec3{0, 0, 0}));
    EXPECT_EQ(PathFollower::ClosestPointOnSegment({0, 0}, {4, 0}, {9, 3}), (Vec3{4, 0, 0}));
    EXPECT_EQ(PathFollower::ClosestPointOnSegment({0, 0}, {4, 0}, {1, 3}), (Vec3{1, 0, 0}));
}

TEST_F(PathFollowerTest, WalkingToAPointStopsAtTheLinePointNearestIt) {
    Place({5, 0, 0});  // line point 10
    // (7.9, -2) is nearest to (7.9, 0) on the line, which is 0.1 from point 16 at x 8 and 0.4 from
    // point 15. As 16 lies above the start index 10, the walk goes Forward.
    auto h = Ext::FollowPathToPoint(*enemy, "Line", {7.9f, -2}, 6);
    PathFollower& f = *h.Get();
    EXPECT_EQ(f.followDirection, FollowDirection::Forward);
    EXPECT_EQ(f.followType, FollowType::Once);
    EXPECT_GT(RunUntilIdle(f), 0);
    EXPECT_LT(Distance(pos(), {8, 0, 0}), 0.316f);
    EXPECT_LT(pos().x, 8.0f);

    Ext::FollowPathToPoint(*enemy, "Line", {0.1f, 3}, 6);
    EXPECT_EQ(f.followDirection, FollowDirection::Backward);
    EXPECT_GT(RunUntilIdle(f), 0);
    EXPECT_LT(Distance(pos(), {0, 0, 0}), 0.316f);

    // A point that maps to where the walk starts: Backward, and done on the first frame.
    Place({5.1f, 0, 0});
    Ext::FollowPathToPoint(*enemy, "Line", {5, 1}, 6);
    EXPECT_EQ(f.followDirection, FollowDirection::Backward);
    // x 5.1 is 0.1 from point 10, inside arrival range, and that point is also the goal, so one
    // frame ends the walk without a step.
    EXPECT_EQ(RunUntilIdle(f), 1);
    EXPECT_EQ(pos(), (Vec3{5.1f, 0, 0}));
}

TEST_F(PathFollowerTest, FacingModesTurnTheObjectAlongItsWay) {
    auto expectNear = [](Vec3 got, Vec3 want, const char* what) {
        EXPECT_NEAR(got.x, want.x, 1e-5f) << what;
        EXPECT_NEAR(got.y, want.y, 1e-5f) << what;
        EXPECT_NEAR(got.z, want.z, 1e-5f) << what;
    };
    manager->AddPath(waypointtest::MakePath("Left", {{0, 0}, {-10, 0}}));
    manager->AddPath(waypointtest::MakePath("Up", {{0, 0}, {0, 10}}));

    Place({0, 0, 0});
    Ext::WithLookForward(Ext::FollowPath(*enemy, "Line", 6, FollowType::Once, FollowDirection::Forward), true);
    // Two frames are needed: the first is the arrival at the start point, and the second moves,
    // which gives a direction to face.
    Frames(2);
    expectNear(enemy->transform().up(), {1, 0, 0}, "look-forward points up along +x");

    Place({0, 0, 0});
    Ext::WithFlip(Ext::FollowPath(*enemy, "Left", 6, FollowType::Once, FollowDirection::Forward), true);
    Frames(2);
    expectNear(enemy->transform().right(), {-1, 0, 0}, "flip faces left going left");
    expectNear(enemy->transform().up(), {0, 1, 0}, "and stays upright");

    Place({0, 0, 0});
    Ext::WithFlip(Ext::FollowPath(*enemy, "Up", 6, FollowType::Once, FollowDirection::Forward), true);
    Frames(2);
    expectNear(enemy->transform().right(), {1, 0, 0}, "flip with no sideways motion faces right");

    // Smooth at 10 per second and 60 frames per second: a sixth of the way per frame.
    Place({0, 0, 0});
    enemy->transform().SetRotation(engine::Quat::Identity());
    auto h = Ext::WithSmoothLookForward(Ext::FollowPath(*enemy, "Line", 6, FollowType::Once, FollowDirection::Forward),
                                        true, 10);
    Frames(2);
    // The expected vector is a linear mix, five sixths of (0, 1, 0) and one sixth of (1, 0, 0),
    // then normalized. That leans about 11.3 degrees; a sixth of the 90 degree angle would be 15.
    expectNear(enemy->transform().up(), Vec3{1.0f / 6.0f, 5.0f / 6.0f, 0}.Normalized(), "smooth look-forward");

    // One mode at a time.
    PathFollower& f = *h.Get();
    // Smooth mode is still on here. The calls go flip, look-forward, smooth, flip, and each of the
    // last three is checked to have cleared the mode set just before it.
    f.SetFlip(true);
    f.SetLookForward(true);
    EXPECT_FALSE(f.flip());
    f.SetSmoothLookForward(true, 4);
    EXPECT_FALSE(f.lookForward());
    EXPECT_EQ(f.rotateSpeed, 4.0f);
    f.SetFlip(true);
    EXPECT_FALSE(f.smoothLookForward());
    EXPECT_TRUE(f.flip());
}

TEST_F(PathFollowerTest, StopAfterHaltsTheWalkAboutThatManySecondsLater) {
    Place(line->startPoint());
    // PingPong has no end of its own, so it takes the timer to make this walk idle. At 2 units/s
    // it covers at most 6 of the 10 units in 3 s, so no turn comes into it.
    auto h = Ext::StopAfter(Ext::FollowPath(*enemy, "Line", 2, FollowType::PingPong, FollowDirection::Forward), 3);
    ASSERT_TRUE(enemy->GetComponent<game::Cooltimer>());
    int frames = RunUntilIdle(*h.Get());
    EXPECT_GE(frames, 179);
    EXPECT_LE(frames, 181);
    const Vec3 stopped = pos();
    EXPECT_GT(stopped.x, 0.5f);
    Frames(5);
    EXPECT_EQ(pos(), stopped);
    EXPECT_EQ(enemy->GetComponent<game::Cooltimer>(), nullptr);
    EXPECT_EQ(enemy->GetComponent<PathFollower>(), h.Get());
}

TEST_F(PathFollowerTest, DeactivationEndsTheWalkAndTheNextWalkReusesTheFollower) {
    Place(line->startPoint());
    auto first = Ext::FollowPath(*enemy, "Line", 6, FollowType::Loop, FollowDirection::Forward);
    Frames(10);
    // No frame runs between these two calls, so the walk has to end on deactivation itself and not
    // in a later update.
    enemy->SetActive(false);
    enemy->SetActive(true);
    EXPECT_FALSE(first->isFollowing());
    const Vec3 parked = pos();
    Frames(5);
    EXPECT_EQ(pos(), parked) << "a walk does not resume on reactivation";
    auto second = Ext::FollowPath(enemy->handle(), "Line", 6, FollowType::Loop, FollowDirection::Forward);
    EXPECT_EQ(second, first);
    Frames(3);
    EXPECT_NE(pos(), parked);

    // Stop takes the follower off; the next walk makes a new one.
    PathFollower::Stop(*enemy);
    // Removal is delayed: the follower can still be read here, already idle, and its handle is
    // empty after the next frame.
    EXPECT_FALSE(first->isFollowing());
    // Create must not hand back the follower that is waiting to be removed, or the new walk would
    // vanish with it.
    auto third = PathFollower::Create(*enemy);
    EXPECT_NE(third, first);
    Frames(1);
    EXPECT_FALSE(first);
    EXPECT_EQ(enemy->GetComponent<PathFollower>(), third.Get());

    // A gone object gives a none follower, and the chain passes it through.
    const engine::ObjectHandle gone = enemy->handle();
    world.Destroy(enemy);
    world.FlushDestroys();
    auto none = Ext::WithLookForward(Ext::FollowPath(gone, "Line", 6, FollowType::Once, FollowDirection::Forward), true);
    EXPECT_FALSE(none);
}

TEST_F(PathFollowerTest, LogMessageWritesOneLineWhenAWalkStarts) {
    Place(line->startPoint());
    // The flag is set after FollowPath has started the walk. It still takes effect because the
    // line is written on the first frame and not inside the call.
    Ext::WithLogMessage(Ext::FollowPath(*enemy, "Line", 2.5f, FollowType::Loop, FollowDirection::Forward), true);
    EXPECT_FALSE(log.Contains("Follow()")) << "written on the walk's first frame";
    Frames(3);
    EXPECT_TRUE(log.Contains("[Enemy] Follow() Path:LineAsset, Type:Loop, Speed:2.5"));
    // Logging is not switched on again: the setting stays with the follower from one walk to the
    // next.
    Ext::FollowPathToPoint(*enemy, "Line", {9, 0}, 10);
    Frames(1);
    EXPECT_TRUE(log.Contains("[Enemy] FollowToPoint() Path:LineAsset, Speed:10"));
    int lines = 0;
    for (const auto& m : log.messages()) lines += m.message.find("Follow") != std::string::npos;
    EXPECT_EQ(lines, 2);
}

TEST_F(PathFollowerTest, APathThatCannotBeWalkedLogsItsNameAndLeavesTheFollowerIdle) {
    auto empty = std::make_shared<game::PathData>();
    empty->name = "EmptyAsset";
    empty->pathName = "Empty";
    manager->AddPath(empty);
    struct Case {
        const char* what;
        const char* name;
        bool removeManager;
    };
    // The case that destroys the manager must come last, since nothing in the loop puts the
    // manager back.
    for (const Case& c : {Case{"unknown name", "Nope", false}, Case{"no line points", "Empty", false},
                          Case{"no manager in the scene", "Line", true}}) {
        SCOPED_TRACE(c.what);
        Place(line->startPoint());
        auto walking = PathFollower::Create(*enemy);
        // A live walk comes first, so that the failed lookup is seen to end it. It is given the
        // path object directly and needs no manager.
        walking->Follow(line, 6, FollowType::Loop, FollowDirection::Forward);
        Frames(5);
        if (c.removeManager) {
            world.Destroy(managerObject);
            world.FlushDestroys();
        }
        log.Clear();
        auto h = Ext::WithLookForward(Ext::FollowPath(*enemy, c.name, 6, FollowType::Once, FollowDirection::Forward),
                                      true);
        EXPECT_TRUE(log.Contains(std::string("[WaypointManager] couldn't find path('") + c.name + "')"));
        EXPECT_EQ(log.Count(engine::LogType::Error), 1);
        ASSERT_TRUE(h);
        EXPECT_EQ(h, walking) << "the object's own follower comes back";
        EXPECT_FALSE(h->isFollowing()) << "the walk ends at once";
        EXPECT_TRUE(h->lookForward()) << "chained setters still apply";
        const Vec3 stopped = pos();
        Frames(5);
        EXPECT_EQ(pos(), stopped);

        log.Clear();
        auto p = Ext::FollowPathToPoint(*enemy, c.name, {3, 0}, 6);
        EXPECT_TRUE(log.Contains(std::string("[WaypointManager] couldn't find path('") + c.name + "')"));
        EXPECT_FALSE(p->isFollowing());
    }
}

TEST_F(PathFollowerTest, AFollowerAddedWithoutCreateMovesItsOwnObject) {
    Place({0, 0, 0});
    auto* f = enemy->AddComponent<PathFollower>();
    f->Follow(line, 6, FollowType::Once, FollowDirection::Forward);
    // One arrival frame, then two steps of 0.1.
    Frames(3);
    EXPECT_FLOAT_EQ(pos().x, 0.2f);
}

TEST_F(PathFollowerTest, FollowingNothingDirectlyLeavesTheFollowerIdle) {
    auto h = PathFollower::Create(*enemy);
    h->Follow(line, 6, FollowType::Loop, FollowDirection::Forward);
    // A null path must replace the Loop walk with none and not leave the earlier one running.
    h->Follow(nullptr, 6, FollowType::Loop, FollowDirection::Forward);
    EXPECT_FALSE(h->isFollowing());
    h->FollowToPoint(std::make_shared<game::PathData>(), 6, {1, 1});
    EXPECT_FALSE(h->isFollowing());
    Frames(2);
    EXPECT_EQ(pos(), (Vec3{0, 0, 0}));
}

}  // namespace
