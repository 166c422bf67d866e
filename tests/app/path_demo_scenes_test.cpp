// The two shipped path demos: the ship of PlayerDemo changes walk at each
// timed stage, and MouseClickDemo sends its ship toward where a press on the
// mark was let go.
#include <gtest/gtest.h>

#include <vector>

#include "engine/camera.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/transform.h"
#include "player/path_follower.h"
#include "shipped_scene_fixture.h"

namespace {

using engine::Vec3;
using game::PathFollower;

struct PathDemoScenes : ShippedSceneFixture {
    engine::GameObject* Root(const char* name) {
        for (engine::GameObject* root : world.RootObjects())
            if (root->name() == name) return root;
        return nullptr;
    }
    // The live follower of the object (a stopped one lingers to the frame's end).
    PathFollower* Walker(engine::GameObject* o) {
        std::vector<PathFollower*> all;
        o->GetComponentsInChildren(all);
        for (PathFollower* f : all)
            if (!f->removed() && &f->gameObject() == o) return f;
        return nullptr;
    }
    void Seconds(float s) { Frames(static_cast<int>(s * 60.0f + 0.5f)); }
};

TEST_F(PathDemoScenes, PlayerDemoRidesFirstThenSecondThroughItsStages) {
    scenes.LoadScene("PlayerDemo");
    engine::GameObject* ship = Root("Player");
    ASSERT_NE(ship, nullptr);
    Frames(1);
    PathFollower* f = Walker(ship);
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->isFollowing());
    EXPECT_FALSE(f->lookForward());

    Seconds(2.5f);  // second stage: looks forward, stops 3 s later
    f = Walker(ship);
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->isFollowing());
    EXPECT_TRUE(f->lookForward());
    Seconds(3.0f);
    f = Walker(ship);
    EXPECT_TRUE(f == nullptr || !f->isFollowing());
    const Vec3 stoppedAt = ship->transform().position();
    Seconds(0.2f);
    EXPECT_LT(Vec3::Distance(ship->transform().position(), stoppedAt), 1e-4f);

    Seconds(1.0f);  // third stage (6 s): ping-pong backward, flipped
    f = Walker(ship);
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->isFollowing());
    EXPECT_TRUE(f->flip());

    Seconds(5.5f);  // last stage (11 s): the lower path, turning smoothly
    f = Walker(ship);
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->isFollowing());
    EXPECT_TRUE(f->smoothLookForward());
    Seconds(1.0f);
    EXPECT_LT(ship->transform().position().y, -0.5f) << "rides Second, below First";
    EXPECT_EQ(log.Count(engine::LogType::Warning) + log.Count(engine::LogType::Error), 0);
}

TEST_F(PathDemoScenes, MouseClickDemoSendsTheShipTowardTheReleasePoint) {
    scenes.LoadScene("MouseClickDemo");
    Frames(1);
    engine::GameObject* ship = Root("Ship");
    engine::GameObject* mark = Root("Button");
    ASSERT_NE(ship, nullptr);
    ASSERT_NE(mark, nullptr);
    engine::Camera* cam = engine::Camera::main(world);
    ASSERT_NE(cam, nullptr);

    // A press and release away from the mark moves nothing.
    const Vec3 away = cam->WorldToScreenPoint({3, -5, 0});
    world.input().PushPointerDown(away.x, away.y);
    Frames(1);
    world.input().PushPointerUp(away.x, away.y);
    Frames(2);
    EXPECT_EQ(Walker(ship), nullptr);

    const Vec3 on = cam->WorldToScreenPoint(mark->transform().position());
    const Vec3 goal{3, 0, 0};  // a corner of First
    const Vec3 release = cam->WorldToScreenPoint(goal);
    world.input().PushPointerDown(on.x, on.y);
    Frames(1);
    world.input().PushPointerUp(release.x, release.y);
    Frames(1);
    PathFollower* f = Walker(ship);
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->isFollowing());
    Seconds(4.0f);
    EXPECT_LT(Vec3::Distance(ship->transform().position(), goal), 0.5f);
    EXPECT_EQ(log.Count(engine::LogType::Warning) + log.Count(engine::LogType::Error), 0);
}

}  // namespace
