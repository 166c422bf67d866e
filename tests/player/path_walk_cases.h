#pragma once
// Walks that the waypoint follower and the path mover must make alike: one
// table, run on both (path_walk_table_test.cpp). Each case starts a walk from
// a spot and says where it starts, which index changes it must make (the
// ends of loops and ping-pongs), and where a walk that ends by itself ends.
#include <optional>
#include <vector>

#include "engine/math.h"
#include "player/path_types.h"

namespace waypointtest {

struct IndexChange {
    int from, to;
    game::FollowDirection direction;  // the direction once the change is made
};

struct WalkCase {
    const char* name;
    std::vector<engine::Vec3> points;
    engine::Vec3 start;
    game::FollowType type;
    game::FollowDirection direction;
    float speed;
    int startIndex;
    // Where the walker is after two frames at 1/60 s, when the case says.
    std::optional<engine::Vec3> afterTwoFrames;
    std::vector<IndexChange> changes;  // each must be seen, in this order
    bool ends;                         // a walk that stops by itself
    int endIndex = 0;
    engine::Vec3 endNear{};
};

inline const std::vector<WalkCase>& WalkCases() {
    using game::FollowDirection;
    using game::FollowType;
    static const std::vector<WalkCase> cases = {
        // From the start point: holds still for its arrival frame, then 6 units/s.
        {"OnceForwardFromTheStart", {{0, 0}, {10, 0}}, {0, 0, 0}, FollowType::Once, FollowDirection::Forward, 6, 0,
         engine::Vec3{0.1f, 0, 0}, {{0, 1, FollowDirection::Forward}, {19, 20, FollowDirection::Forward}}, true, 20,
         {10, 0, 0}},
        {"OnceBackwardFromTheEnd", {{0, 0}, {10, 0}}, {10, 0, 0}, FollowType::Once, FollowDirection::Backward, 6, 20,
         engine::Vec3{9.9f, 0, 0}, {{20, 19, FollowDirection::Backward}, {1, 0, FollowDirection::Backward}}, true, 0,
         {0, 0, 0}},
        // After the last point the target is the first again, and around it goes.
        {"LoopForwardAroundACorner", {{0, 0}, {4, 0}, {4, 4}}, {0, 0, 0}, FollowType::Loop,
         FollowDirection::Forward, 6, 0, std::nullopt,
         {{39, 40, FollowDirection::Forward}, {40, 0, FollowDirection::Forward}, {0, 1, FollowDirection::Forward}},
         false},
        {"LoopBackward", {{0, 0}, {10, 0}}, {10, 0, 0}, FollowType::Loop, FollowDirection::Backward, 12, 20,
         std::nullopt, {{1, 0, FollowDirection::Backward}, {0, 20, FollowDirection::Backward}}, false},
        // Turns at both ends.
        {"PingPongForward", {{0, 0}, {10, 0}}, {0, 0, 0}, FollowType::PingPong, FollowDirection::Forward, 12, 0,
         std::nullopt, {{20, 19, FollowDirection::Backward}, {0, 1, FollowDirection::Forward}}, false},
        {"PingPongBackward", {{0, 0}, {10, 0}}, {10, 0, 0}, FollowType::PingPong, FollowDirection::Backward, 12, 20,
         std::nullopt, {{0, 1, FollowDirection::Forward}, {20, 19, FollowDirection::Backward}}, false},
        // From off the path: straight for the nearest point of the nearest segment
        // (segment 1 starts at 20; (4, 2.2) is 11 samples up it).
        {"OnceFromOffThePath", {{0, 0}, {4, 0}, {4, 4}}, {6, 2.2f, 0}, FollowType::Once, FollowDirection::Forward, 6,
         31, engine::Vec3{5.8f, 2.2f, 0}, {{39, 40, FollowDirection::Forward}}, true, 40, {4, 4, 0}},
    };
    return cases;
}

}  // namespace waypointtest
