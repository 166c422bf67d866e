// The shipped PathMove scene: every mover walks its own points from the
// start, one in each follow type.
#include <gtest/gtest.h>

#include <set>

#include "player/path_move.h"
#include "shipped_scene_fixture.h"

namespace {

using engine::Vec3;
using game::qz::FollowType;
using game::qz::PathMove;

struct PathMoveScene : ShippedSceneFixture {};

TEST_F(PathMoveScene, EveryMoverWalksItsOwnPointsInEachFollowType) {
    scenes.LoadScene("PathMove");
    Frames(1);
    std::vector<PathMove*> movers;
    for (engine::GameObject* root : world.RootObjects())
        if (auto* m = root->GetComponent<PathMove>()) movers.push_back(m);
    ASSERT_GE(movers.size(), 3u);
    std::set<FollowType> types;
    std::vector<Vec3> starts;
    for (PathMove* m : movers) {
        types.insert(m->followType);
        EXPECT_TRUE(m->isFollowing()) << m->gameObject().name();
        // The line holds 20 sampled steps for each gap between neighbouring points, plus one
        // closing point: 4 points have 3 gaps, so 20 * 3 + 1 = 61 line points.
        EXPECT_EQ(m->linePoints.size(), 20 * (m->points.size() - 1) + 1) << m->gameObject().name();
        // Pushed once per mover in the same loop, so starts[i] belongs to movers[i] when the
        // distances are measured below.
        starts.push_back(m->gameObject().transform().position());
    }
    EXPECT_EQ(types.size(), 3u) << "once, loop and ping-pong";
    // 120 frames are two seconds at 60 frames a second. Each mover must end them more than one
    // unit from its start, so a follower that reports following but stands still fails here.
    Frames(120);
    for (size_t i = 0; i < movers.size(); ++i)
        EXPECT_GT(Vec3::Distance(movers[i]->gameObject().transform().position(), starts[i]), 1.0f)
            << movers[i]->gameObject().name();

    // The Once walk ends at its last point; the others go on.
    for (int i = 0; i < 1200; ++i) Frames(1);
    // By now 1321 frames have run since the load, so the Once walk has had its time to finish.
    for (PathMove* m : movers) {
        if (m->followType == FollowType::Once) {
            EXPECT_FALSE(m->isFollowing());
            EXPECT_LT(Vec3::Distance(m->gameObject().transform().position(), m->endPoint()), 0.316f);
        } else {
            EXPECT_TRUE(m->isFollowing()) << m->gameObject().name();
        }
    }
    EXPECT_EQ(log.Count(engine::LogType::Warning) + log.Count(engine::LogType::Error), 0);
}

}  // namespace
