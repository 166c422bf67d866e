#pragma once
// Walks its object along a waypoint path at a constant speed, once, in a loop
// or back and forth, optionally turning the object to face its way; or walks
// only up to the line point nearest a given spot. Added on demand by Create
// and kept on the object (pooled enemies reuse theirs).
//
// The walk is a routine on the follower itself, resumed once per frame on the
// smoothed frame time. Each frame it either moves toward the current line
// point or, having arrived (closer than about 0.316 units), picks the next
// one, so the object holds still for one frame at every line point. A walk
// ends silently: the follower stays, idle, wherever the object stopped.
#include <memory>
#include <string>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "engine/routine.h"
#include "engine/schema.h"
#include "player/path_data.h"
#include "player/path_types.h"
#include "player/path_walk.h"

namespace engine {
class GameObject;
}

namespace game {

class PathFollower : public engine::Component {
public:
    static constexpr const char* kTypeName = "PathFollower";
    static void Describe(engine::Schema& s);

    // Squared distance under which a line point counts as reached.
    static constexpr float kArrivedSqrDistance = PathWalk::kArrivedSqrDistance;

    bool logMessage = false;
    std::shared_ptr<const PathData> pathData;
    FollowType followType = FollowType::Once;
    FollowDirection followDirection = FollowDirection::Forward;
    float moveSpeed = 10.0f;
    float rotateSpeed = 10.0f;

    // The object's follower (made when it has none), aimed at that object.
    static engine::Handle<PathFollower> Create(engine::GameObject& object);
    // None when the object is gone.
    static engine::Handle<PathFollower> Create(engine::ObjectHandle object);

    // Stops any walk and starts one from where the object stands, at the line
    // point nearest it. A none path, or one without line points, leaves the
    // follower idle.
    void Follow(std::shared_ptr<const PathData> path, float speed, FollowType type, FollowDirection direction);
    // A Once walk from the nearest line point to the one nearest `point`.
    void FollowToPoint(std::shared_ptr<const PathData> path, float speed, engine::Vec2 point);
    // Ends the walk where the object is; the settings keep their values.
    void StopFollowing();
    // StopFollowing, then the follower leaves the object; nothing when it has none.
    static void Stop(engine::GameObject& object);
    static void Stop(engine::ObjectHandle object);

    // At most one facing mode is on: each setter turns the other two off.
    void SetFlip(bool on);
    void SetLookForward(bool on);
    void SetSmoothLookForward(bool on, float speed);

    bool flip() const { return flip_; }
    bool lookForward() const { return lookForward_; }
    bool smoothLookForward() const { return smoothLookForward_; }
    // The line point being approached.
    int currentIndex() const { return currentIndex_; }
    engine::ObjectHandle target() const { return target_; }
    bool isFollowing() const;

    // The search a walk starts with (PathWalk's, on the path's points), for tests and tools.
    static engine::Vec3 ClosestPointOnSegment(engine::Vec3 a, engine::Vec3 b, engine::Vec3 p) {
        return PathWalk::ClosestPointOnSegment(a, b, p);
    }
    static int FindNearestSegment(const PathData& path, engine::Vec3 p) {
        return PathWalk::FindNearestSegment(path.points, p);
    }
    static int FindNearestLinePoint(const PathData& path, int i0, engine::Vec3 p) {
        return PathWalk::FindNearestLinePoint(path.linePoints, i0, p);
    }
    static int FindStartIndex(const PathData& path, engine::Vec3 p) {
        return PathWalk::FindStartIndex(path.points, path.linePoints, p);
    }

    // True once Stop asked for the follower's removal (it lingers to the end of the frame).
    bool removed() const { return removed_; }

private:
    engine::Routine Walk();
    engine::Routine WalkToPoint(int targetIndex);
    engine::GameObject* Target() const;
    int count() const;
    PathWalk::Facing facing() const { return {flip_, lookForward_, smoothLookForward_, rotateSpeed}; }
    // One frame of the walk toward the current line point; false once it ends.
    bool WalkFrame();

    bool flip_ = false;
    bool lookForward_ = false;
    bool smoothLookForward_ = false;
    bool removed_ = false;
    engine::ObjectHandle target_{};
    int currentIndex_ = 0;
    engine::RoutineHandle walk_{};
};

}  // namespace game
