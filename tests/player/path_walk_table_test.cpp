// The shared walk table, run on the waypoint follower (a path asset walked by
// name) and on the path mover (its own control points).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/world.h"
#include "path_walk_cases.h"
#include "player/path_follower.h"
#include "player/path_move.h"
#include "waypoint_test_support.h"

namespace {

using engine::Vec3;
using game::FollowDirection;
using waypointtest::WalkCase;

// What the table needs of a walker.
struct Walker {
    virtual ~Walker() = default;
    virtual int index() const = 0;
    virtual FollowDirection direction() const = 0;
    virtual bool following() const = 0;
};

// Hands the path object straight to the follower, so no manager has to exist in the world.
struct FollowerWalker : Walker {
    FollowerWalker(engine::GameObject& object, const WalkCase& c) {
        path = waypointtest::MakePath("Walk", c.points);
        follower = game::PathFollower::Create(object).Get();
        follower->Follow(path, c.speed, c.type, c.direction);
    }
    int index() const override { return follower->currentIndex(); }
    FollowDirection direction() const override { return follower->followDirection; }
    bool following() const override { return follower->isFollowing(); }
    // Held here so that the path lives at least as long as the walker.
    std::shared_ptr<const game::PathData> path;
    game::PathFollower* follower = nullptr;
};

struct MoverWalker : Walker {
    MoverWalker(engine::GameObject& object, const WalkCase& c) {
        // Control points are set the way a scene sets them: before the mover wakes.
        object.SetActive(false);
        mover = object.AddComponent<game::qz::PathMove>();
        mover->points = c.points;
        object.SetActive(true);
        // Returns the mover added above, since Create reuses one already on the object.
        mover = game::qz::PathMove::Create(object).Get();
        // The mover has its own enum types. The casts through int32_t, here and in direction(),
        // rely on both sets giving the same number to the same meaning.
        mover->Follow(c.speed, game::qz::FollowType(int32_t(c.type)), game::qz::FollowDirection(int32_t(c.direction)));
    }
    int index() const override { return mover->currentIndex(); }
    FollowDirection direction() const override { return FollowDirection(int32_t(mover->followDirection)); }
    bool following() const override { return mover->isFollowing(); }
    game::qz::PathMove* mover = nullptr;
};

enum class Kind { Follower, Mover };

// Runs one case in a world of its own. Each frame compares the index before and after, ticks off
// the expected changes in order, and the loop stops when the walk ends or, for an endless walk,
// when all its changes have been seen.
void RunCase(const WalkCase& c, Kind kind) {
    SCOPED_TRACE(std::string(c.name) + (kind == Kind::Follower ? " on the follower" : " on the mover"));
    engine::LogCapture quiet;
    engine::World world;
    engine::GameObject* object = world.CreateObject("Walker");
    object->transform().SetPosition(c.start);
    std::unique_ptr<Walker> w;
    if (kind == Kind::Follower)
        w = std::make_unique<FollowerWalker>(*object, c);
    else
        w = std::make_unique<MoverWalker>(*object, c);
    // Checked before any frame has run: Follow itself picks the starting point.
    EXPECT_EQ(w->index(), c.startIndex);
    EXPECT_TRUE(w->following());

    size_t next = 0;
    int frames = 0;
    bool ended = false;
    for (; frames < 3000; ++frames) {
        const int before = w->index();
        world.Frame(1.0f / 60.0f);
        // frames counts from 0, so this is after the second frame. A walk from the start point has
        // moved once by then, to 0.1; the one from off the path has moved twice, from 6 to 5.8.
        if (frames == 1 && c.afterTwoFrames) {
            EXPECT_NEAR(object->transform().position().x, c.afterTwoFrames->x, 1e-4f);
            EXPECT_NEAR(object->transform().position().y, c.afterTwoFrames->y, 1e-4f);
        }
        // Changes other than the awaited one pass unchecked. LoopForwardAroundACorner waits for 39
        // to 40 first, so the 0 to 1 of its first frame is skipped and the one after the lap is
        // matched.
        if (next < c.changes.size() && before == c.changes[next].from && w->index() != before) {
            EXPECT_EQ(w->index(), c.changes[next].to) << "change " << next << " from " << before;
            EXPECT_EQ(w->direction(), c.changes[next].direction) << "change " << next;
            ++next;
        }
        if (!w->following()) {
            ended = true;
            break;
        }
        // Loops and ping-pongs do not go idle, so without this they would run to the frame cap.
        if (!c.ends && next == c.changes.size()) break;
    }
    EXPECT_EQ(next, c.changes.size()) << "index changes seen";
    EXPECT_EQ(ended, c.ends);
    if (c.ends) {
        EXPECT_EQ(w->index(), c.endIndex);
        EXPECT_LT(Vec3::Distance(object->transform().position(), c.endNear), 0.316f);
        const Vec3 stopped = object->transform().position();
        for (int i = 0; i < 5; ++i) world.Frame(1.0f / 60.0f);
        EXPECT_EQ(object->transform().position(), stopped) << "an ended walk stays put";
    }
}

TEST(PathWalkTable, TheFollowerWalksEveryCase) {
    for (const WalkCase& c : waypointtest::WalkCases()) RunCase(c, Kind::Follower);
}

TEST(PathWalkTable, TheMoverWalksEveryCaseAlike) {
    for (const WalkCase& c : waypointtest::WalkCases()) RunCase(c, Kind::Mover);
}

}  // namespace
