#pragma once
// The walk along a polyline of line points that both the waypoint follower
// and the self-contained path mover make: where a walk starts, which point
// comes next at the ends, when a point counts as reached, and one frame's
// step. The walkers keep their own settings and state and hand them in, so
// this holds no state of its own.
//
// Line points follow the layout every path here has: control segment s is
// sampled from index 20*s on, 20 samples per segment, ending on the last
// control point.
#include <span>

#include "engine/math.h"
#include "player/path_types.h"

namespace engine {
class Transform;
}

namespace game {

class PathWalk {
public:
    static constexpr int kSamplesPerSegment = 20;
    // Squared distance under which a line point counts as reached (about 0.316 units).
    static constexpr float kArrivedSqrDistance = 0.1f;

    // How the walker turns its object along the way; at most one is on.
    struct Facing {
        bool flip = false;
        bool lookForward = false;
        bool smoothLookForward = false;
        float rotateSpeed = 10;
    };

    static engine::Vec3 ClosestPointOnSegment(engine::Vec3 a, engine::Vec3 b, engine::Vec3 p);
    // Ties go to the lower segment; 0 for fewer than two control points.
    static int FindNearestSegment(std::span<const engine::Vec3> points, engine::Vec3 p);
    // Within line points i0 .. i0+20; ties go to the lower index.
    static int FindNearestLinePoint(std::span<const engine::Vec3> linePoints, int i0, engine::Vec3 p);
    // The nearest control segment s, then the nearest line point from 20*s.
    static int FindStartIndex(std::span<const engine::Vec3> points, std::span<const engine::Vec3> linePoints,
                              engine::Vec3 p);

    static int EndIndex(FollowDirection direction, int count);
    static int StartIndex(FollowDirection direction, int count);
    // The point after i; may turn `direction` (ping-pong); -1 for none.
    static int NextIndex(FollowType type, FollowDirection& direction, int i, int count);
    static bool IsArrived(engine::Vec3 position, engine::Vec3 point);

    // Turns by the facing mode, then moves straight toward `point` by at most
    // speed x dt, never past it.
    static void StepToward(engine::Transform& target, engine::Vec3 point, float moveSpeed, const Facing& facing,
                           float dt);

    // One frame of a walk toward line point `index`: having arrived it ends
    // the walk (a Once walk at its end point: returns false) or picks the next
    // point without moving; otherwise it steps. So the walker holds still for
    // one frame at every line point.
    static bool Frame(std::span<const engine::Vec3> linePoints, engine::Transform& target, FollowType type,
                      FollowDirection& direction, int& index, float moveSpeed, const Facing& facing, float dt);
};

}  // namespace game
