/*
 * Runs a walk as a routine that moves the target one step per frame. Follow and FollowToPoint
 * store the settings, stop the running walk, pick the nearest line point as the start and launch
 * Walk or WalkToPoint. Both routines call WalkFrame, which hands the path, the settings and
 * currentIndex_ to PathWalk::Frame and reports when the walk is over. Since the settings are
 * public and read anew each frame, the routines check the path again before each step.
 */
#include "player/path_follower.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/transform.h"
#include "engine/world.h"

namespace game {

using engine::Vec3;

namespace {

// A float the way the log shows numbers: shortest text that reads back the same.
std::string FloatText(float v) {
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    if (ec != std::errc()) return "?";
    return std::string(buf, end);
}

}  // namespace

// The path, the target and the walk state are not listed here; they are set at run time by Create
// and the Follow calls.
void PathFollower::Describe(engine::Schema& s) {
    s.Field("logMessage", &PathFollower::logMessage);
    s.Field("followType", &PathFollower::followType);
    s.Field("followDirection", &PathFollower::followDirection);
    s.Field("moveSpeed", &PathFollower::moveSpeed);
    s.Field("rotateSpeed", &PathFollower::rotateSpeed);
    s.Field("_flip", &PathFollower::flip_);
    s.Field("_lookForward", &PathFollower::lookForward_);
    s.Field("_smoothLookForward", &PathFollower::smoothLookForward_);
}

// --- making and stopping ----------------------------------------------------

engine::Handle<PathFollower> PathFollower::Create(engine::GameObject& object) {
    PathFollower* follower = nullptr;
    // A follower that Stop removed lingers until the frame's end; it is not reused.
    for (engine::Component* c : object.components())
        if (auto* f = dynamic_cast<PathFollower*>(c); f && !f->removed_) {
            follower = f;
            break;
        }
    if (!follower) follower = object.AddComponent<PathFollower>();
    // The target is set on reuse too, so a follower that came with a template gets aimed here.
    follower->target_ = object.handle();
    return follower->HandleAs<PathFollower>();
}

engine::Handle<PathFollower> PathFollower::Create(engine::ObjectHandle object) {
    if (engine::GameObject* o = object.Get()) return Create(*o);
    return {};
}

void PathFollower::StopFollowing() {
    if (!walk_.IsNone()) StopRoutine(walk_);
    // Clearing the handle makes a second call do nothing.
    walk_ = {};
}

bool PathFollower::isFollowing() const { return walk_.IsRunning(); }

void PathFollower::Stop(engine::GameObject& object) {
    for (engine::Component* c : object.components())
        if (auto* f = dynamic_cast<PathFollower*>(c); f && !f->removed_) {
            f->StopFollowing();
            // Set before the frame ends so that a Create in the same frame skips this follower and
            // adds a new one.
            f->removed_ = true;
            object.world().Destroy(f);
            return;
        }
}

void PathFollower::Stop(engine::ObjectHandle object) {
    if (engine::GameObject* o = object.Get()) Stop(*o);
}

// The other modes are cleared whatever `on` is, so SetFlip(false) leaves no facing mode on at all.
void PathFollower::SetFlip(bool on) {
    flip_ = on;
    lookForward_ = smoothLookForward_ = false;
}

void PathFollower::SetLookForward(bool on) {
    lookForward_ = on;
    flip_ = smoothLookForward_ = false;
}

void PathFollower::SetSmoothLookForward(bool on, float speed) {
    smoothLookForward_ = on;
    // The speed is stored even when the mode is being turned off.
    rotateSpeed = speed;
    flip_ = lookForward_ = false;
}

// --- walks --------------------------------------------------------------------

void PathFollower::Follow(std::shared_ptr<const PathData> path, float speed, FollowType type,
                          FollowDirection direction) {
    pathData = std::move(path);
    moveSpeed = speed;
    followType = type;
    followDirection = direction;
    // The old walk has to end before the new one starts, or two routines would move the object and
    // share currentIndex_. It also comes before the early return, so a none path still stops the
    // object.
    StopFollowing();
    engine::GameObject* target = Target();
    if (!pathData || pathData->linePoints.empty() || !target) return;
    currentIndex_ = FindStartIndex(*pathData, target->transform().position());
    walk_ = StartRoutine(Walk());
}

void PathFollower::FollowToPoint(std::shared_ptr<const PathData> path, float speed, engine::Vec2 point) {
    moveSpeed = speed;
    pathData = std::move(path);
    followType = FollowType::Once;
    StopFollowing();
    engine::GameObject* target = Target();
    if (!pathData || pathData->linePoints.empty() || !target) return;
    currentIndex_ = FindStartIndex(*pathData, target->transform().position());
    const int targetIndex = FindStartIndex(*pathData, Vec3{point.x, point.y, 0});
    // Indices rise along the path: standing at 45 with the goal at 12 walks Backward, 12 to 45
    // walks Forward. On a tie the goal is already the current line point, so the direction hardly
    // matters.
    followDirection = currentIndex_ >= targetIndex ? FollowDirection::Backward : FollowDirection::Forward;
    walk_ = StartRoutine(WalkToPoint(targetIndex));
}

engine::GameObject* PathFollower::Target() const {
    // A follower copied from a template was never aimed; it moves its own object.
    if (engine::GameObject* o = target_.Get()) return o;
    return &gameObject();
}

int PathFollower::count() const { return pathData ? int(pathData->linePoints.size()) : 0; }

// Needs a path with line points, since pathData is dereferenced unchecked; both routines test
// count() first. Speed, type, direction and facing are passed fresh, so changing them affects a
// walk under way.
bool PathFollower::WalkFrame() {
    return PathWalk::Frame(pathData->linePoints, Target()->transform(), followType, followDirection, currentIndex_,
                           moveSpeed, facing(), gameObject().world().time().smoothDeltaTime());
}

engine::Routine PathFollower::Walk() {
    // Waiting a frame first lets settings made right after Follow, such as logMessage or a facing
    // mode, count from the first step.
    co_await engine::NextFrame();
    if (logMessage)
        engine::Log::Info("[" + gameObject().name() + "] Follow() Path:" + (pathData ? pathData->name : "") +
                          ", Type:" + FollowTypeName(followType) + ", Speed:" + FloatText(moveSpeed));
    for (;;) {
        // The path is public and may have been swapped for one without points.
        if (count() == 0 || !Target()) co_return;
        if (!WalkFrame()) co_return;
        co_await engine::NextFrame();
    }
}

engine::Routine PathFollower::WalkToPoint(int targetIndex) {
    co_await engine::NextFrame();
    if (logMessage)
        engine::Log::Info("[" + gameObject().name() + "] FollowToPoint() Path:" + (pathData ? pathData->name : "") +
                          ", Speed:" + FloatText(moveSpeed));
    // Must come before the clamp: with no points the upper bound would be -1, below the lower
    // bound, which std::clamp does not allow.
    if (count() == 0) co_return;
    targetIndex = std::clamp(targetIndex, 0, count() - 1);
    for (;;) {
        if (count() == 0 || !Target()) co_return;
        // The path may be swapped for a shorter one during the walk. A goal of 60 on a path with
        // 41 line points becomes 40, its last point.
        targetIndex = std::min(targetIndex, count() - 1);
        // Tested before moving, so an object already at the goal ends its walk without a step.
        if (PathWalk::IsArrived(Target()->transform().position(), pathData->linePoints[size_t(targetIndex)]))
            co_return;
        if (!WalkFrame()) co_return;
        co_await engine::NextFrame();
    }
}

}  // namespace game
