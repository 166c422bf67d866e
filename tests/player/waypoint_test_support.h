/*
 * Gives path tests a world whose paths are simple enough to work out expected positions by hand.
 * MakePath builds and bakes a path in code, the fixture adds two of them to a manager before the
 * test body starts, and Frames and RunUntilIdle step the world at 60 frames a second.
 */
#pragma once
// A world with a waypoint manager holding hand-made paths, and one object to walk.
#include <gtest/gtest.h>

#include <memory>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/world.h"
#include "player/path_data.h"
#include "player/path_follower.h"
#include "player/waypoint_manager.h"

namespace waypointtest {

inline std::shared_ptr<const game::PathData> MakePath(std::string pathName, std::vector<engine::Vec3> points,
                                                      game::LineType type = game::LineType::Straight) {
    auto p = std::make_shared<game::PathData>();
    // Must come before the move on the next line, which takes the text out of pathName.
    p->name = pathName + "Asset";
    p->pathName = std::move(pathName);
    p->lineType = type;
    p->points = std::move(points);
    // Comes last, since baking works from the points and the line type set above.
    p->BakeLinePoints();
    return p;
}

class WaypointFixture : public ::testing::Test {
protected:
    static constexpr float kDt = 1.0f / 60.0f;

    WaypointFixture() {
        managerObject = world.CreateObject("Waypoints");
        manager = managerObject->AddComponent<game::WaypointManager>();
        // 21 line points 0.5 apart along x.
        line = MakePath("Line", {{0, 0}, {10, 0}});
        manager->AddPath(line);
        // Right along x, then up.
        corner = MakePath("Corner", {{0, 0}, {4, 0}, {4, 4}});
        manager->AddPath(corner);
        enemy = world.CreateObject("Enemy");
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Frame(kDt);
    }
    // Frames until the follower goes idle; the number run, or -1 after `limit`.
    int RunUntilIdle(const game::PathFollower& f, int limit = 2000) {
        // Counts from 1 and steps before it looks, so a follower that is already idle still costs
        // a frame and returns 1.
        for (int i = 1; i <= limit; ++i) {
            world.Frame(kDt);
            if (!f.isFollowing()) return i;
        }
        return -1;
    }
    engine::Vec3 pos() const { return enemy->transform().position(); }
    void Place(engine::Vec3 p) { enemy->transform().SetPosition(p); }

    engine::LogCapture log;
    engine::World world;
    engine::GameObject* managerObject = nullptr;
    game::WaypointManager* manager = nullptr;
    engine::GameObject* enemy = nullptr;
    std::shared_ptr<const game::PathData> line, corner;
};

}  // namespace waypointtest
