/*
 * Starts and adjusts walks by path name. The FollowPath calls look the path up in the
 * WaypointManager, get the object's follower from PathFollower::Create and start it, or stop it
 * when there is no usable path. They return the follower's handle, and the With functions and
 * StopAfter take and return that same handle, so calls can be nested around a walk. A handle whose
 * follower is gone passes through them unchanged and without effect.
 */
#include "player/path_follower_extensions.h"

#include "engine/game_object.h"
#include "engine/log.h"
#include "player/cooltimer.h"
#include "player/waypoint_manager.h"

namespace game {

void PathFollowerExtensions::LogMissingPath(std::string_view pathName) {
    engine::Log::Error("[WaypointManager] couldn't find path('" + std::string(pathName) + "')");
}

namespace {

// The path a walk by name uses, or none (and the error line) when it cannot be walked.
std::shared_ptr<const PathData> FindWalkablePath(std::string_view pathName) {
    WaypointManager* manager = WaypointManager::instance();
    // Having no manager is treated like an unknown name: the same error line, and none returned.
    std::shared_ptr<const PathData> path = manager ? manager->GetPathData(pathName) : nullptr;
    // A path without line points is refused here because Follow would go idle on it without a
    // word.
    if (!path || path->linePoints.empty()) {
        PathFollowerExtensions::LogMissingPath(pathName);
        return nullptr;
    }
    return path;
}

}  // namespace

engine::Handle<PathFollower> PathFollowerExtensions::FollowPath(engine::GameObject& object, std::string_view pathName,
                                                                float moveSpeed, FollowType followType,
                                                                FollowDirection followDirection) {
    std::shared_ptr<const PathData> path = FindWalkablePath(pathName);
    // The follower is made even when the path was not found, so the caller still gets a handle to
    // configure or reuse.
    engine::Handle<PathFollower> follower = PathFollower::Create(object);
    if (PathFollower* f = follower.Get()) {
        if (path) {
            f->Follow(std::move(path), moveSpeed, followType, followDirection);
        } else {
            // Nothing to walk: whatever walk was running ends here.
            f->StopFollowing();
        }
    }
    return follower;
}

engine::Handle<PathFollower> PathFollowerExtensions::FollowPath(engine::ObjectHandle object, std::string_view pathName,
                                                                float moveSpeed, FollowType followType,
                                                                FollowDirection followDirection) {
    // An object that is gone gives an empty handle before the path is looked up, so no
    // missing-path error is logged for it.
    if (engine::GameObject* o = object.Get()) return FollowPath(*o, pathName, moveSpeed, followType, followDirection);
    return {};
}

engine::Handle<PathFollower> PathFollowerExtensions::FollowPathToPoint(engine::GameObject& object,
                                                                       std::string_view pathName, engine::Vec2 point,
                                                                       float moveSpeed) {
    std::shared_ptr<const PathData> path = FindWalkablePath(pathName);
    engine::Handle<PathFollower> follower = PathFollower::Create(object);
    if (PathFollower* f = follower.Get()) {
        if (path) {
            // Direction and follow type are not parameters here: FollowToPoint walks Once and
            // works out the direction from the two nearest line points.
            f->FollowToPoint(std::move(path), moveSpeed, point);
        } else {
            // As in FollowPath, a missing path ends the current walk, so the object does not keep
            // following its old one.
            f->StopFollowing();
        }
    }
    return follower;
}

engine::Handle<PathFollower> PathFollowerExtensions::FollowPathToPoint(engine::ObjectHandle object,
                                                                       std::string_view pathName, engine::Vec2 point,
                                                                       float moveSpeed) {
    if (engine::GameObject* o = object.Get()) return FollowPathToPoint(*o, pathName, point, moveSpeed);
    return {};
}

engine::Handle<PathFollower> PathFollowerExtensions::StopAfter(engine::Handle<PathFollower> follower, float seconds) {
    if (PathFollower* f = follower.Get())
        Cooltimer::Set(*f, seconds, [follower] {
            // The callback holds the handle, not the pointer, and looks it up again because the
            // follower may be gone by then. It stops whichever walk is running at that moment, not
            // specifically the one running when StopAfter was called.
            if (PathFollower* live = follower.Get()) live->StopFollowing();
        });
    return follower;
}

engine::Handle<PathFollower> PathFollowerExtensions::WithFlip(engine::Handle<PathFollower> follower, bool on) {
    // The setters exclude one another, so the last call wins: WithFlip(true) followed by
    // WithLookForward(true) leaves only look-forward on.
    if (PathFollower* f = follower.Get()) f->SetFlip(on);
    return follower;
}

engine::Handle<PathFollower> PathFollowerExtensions::WithLookForward(engine::Handle<PathFollower> follower, bool on) {
    if (PathFollower* f = follower.Get()) f->SetLookForward(on);
    return follower;
}

engine::Handle<PathFollower> PathFollowerExtensions::WithSmoothLookForward(engine::Handle<PathFollower> follower,
                                                                           bool on, float rotateSpeed) {
    // Replaces the follower's rotateSpeed as well, even with `on` false.
    if (PathFollower* f = follower.Get()) f->SetSmoothLookForward(on, rotateSpeed);
    return follower;
}

engine::Handle<PathFollower> PathFollowerExtensions::WithLogMessage(engine::Handle<PathFollower> follower, bool on) {
    // Takes effect for a walk started in the same frame, because the walk writes its log line only
    // after its first one-frame wait. Set later, it shows from the next walk on.
    if (PathFollower* f = follower.Get()) f->logMessage = on;
    return follower;
}

}  // namespace game
