#pragma once
// One-expression walks by path name, for enemies and demos:
//
//   auto f = PathFollowerExtensions::FollowPath(enemy, "PathLoop", 4, FollowType::Loop,
//                                               FollowDirection::Forward);
//   PathFollowerExtensions::WithLookForward(f, true);
//
// Every operation returns the follower so calls chain; a none follower (the
// object is gone) passes through the setters untouched. A name the scene's
// WaypointManager does not know (or no manager, or a path without line
// points) logs "[WaypointManager] couldn't find path('<name>')" and returns
// the object's follower idle, so the walk it was doing ends at once.
#include <string_view>

#include "engine/handle.h"
#include "engine/math.h"
#include "player/path_follower.h"
#include "player/path_types.h"

namespace engine {
class GameObject;
}

namespace game {

class PathFollowerExtensions {
public:
    static engine::Handle<PathFollower> FollowPath(engine::GameObject& object, std::string_view pathName,
                                                   float moveSpeed, FollowType followType,
                                                   FollowDirection followDirection);
    static engine::Handle<PathFollower> FollowPath(engine::ObjectHandle object, std::string_view pathName,
                                                   float moveSpeed, FollowType followType,
                                                   FollowDirection followDirection);
    static engine::Handle<PathFollower> FollowPathToPoint(engine::GameObject& object, std::string_view pathName,
                                                          engine::Vec2 point, float moveSpeed);
    static engine::Handle<PathFollower> FollowPathToPoint(engine::ObjectHandle object, std::string_view pathName,
                                                          engine::Vec2 point, float moveSpeed);

    // Stops the walk after `seconds` of smoothed frame time, wherever it is.
    static engine::Handle<PathFollower> StopAfter(engine::Handle<PathFollower> follower, float seconds);
    static engine::Handle<PathFollower> WithFlip(engine::Handle<PathFollower> follower, bool on);
    static engine::Handle<PathFollower> WithLookForward(engine::Handle<PathFollower> follower, bool on);
    static engine::Handle<PathFollower> WithSmoothLookForward(engine::Handle<PathFollower> follower, bool on,
                                                              float rotateSpeed);
    static engine::Handle<PathFollower> WithLogMessage(engine::Handle<PathFollower> follower, bool on);

    // The error line for a path that cannot be walked.
    static void LogMissingPath(std::string_view pathName);
};

}  // namespace game
