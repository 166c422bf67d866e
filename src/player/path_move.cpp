/*
 * Builds line points from a component's control points and walks a target along them, one routine
 * step per frame. Awake samples the points; Follow and FollowToPoint then stop any running walk,
 * find the nearest line point to start from and launch a routine that hands the mover's state to
 * PathWalk through WalkFrame. Create and Stop attach and remove the mover. The static countdown
 * armed by Set is separate from the walks, although the Update of whichever mover comes first in a
 * frame drives it.
 */
#include "player/path_move.h"

#include <algorithm>

#include "engine/game_object.h"
#include "engine/schema.h"
#include "engine/transform.h"
#include "engine/world.h"

namespace game::qz {

using engine::Vec3;

namespace {
game::FollowType Walked(FollowType t) { return game::FollowType(int32_t(t)); }
}  // namespace

// linePoints is left out because Awake derives it from points; the private facing flags are
// exposed under names with a leading underscore.
void PathMove::Describe(engine::Schema& s) {
    s.Field("points", &PathMove::points);
    s.Field("followType", &PathMove::followType);
    s.Field("lineType", &PathMove::lineType);
    s.Field("followDirection", &PathMove::followDirection);
    s.Field("moveSpeed", &PathMove::moveSpeed);
    s.Field("rotateSpeed", &PathMove::rotateSpeed);
    s.Field("_flip", &PathMove::flip_);
    s.Field("_lookForward", &PathMove::lookForward_);
    s.Field("_smoothLookForward", &PathMove::smoothLookForward_);
}

void PathMove::Awake() {
    // BuildLinePoints only appends, so without this reset a second build would double the path.
    linePoints = {};
    BuildLinePoints();
}

void PathMove::BuildLinePoints() {
    if (points.size() < 2) return;
    // A segment's own end is not sampled; the next segment's t = 0 supplies it, and the push after
    // the loop supplies the last. Three control points give 20 + 20 + 1 = 41 line points, with the
    // middle control point at index 20, the layout FindStartIndex relies on.
    for (size_t s = 0; s + 1 < points.size(); ++s) {
        const Vec3 a = points[s];
        const Vec3 b = points[s + 1];
        // Summed in single precision on purpose: twenty steps of 0.05 overshoot
        // 1 slightly, which is what gives exactly 20 samples per segment.
        float t = 0;
        do {
            linePoints.push_back(a * (1 - t) + b * t);
            t += 0.05f;
        } while (t <= 1);
    }
    linePoints.push_back(points.back());
}

Vec3 PathMove::startPoint() const { return linePoints.empty() ? Vec3{} : linePoints.front(); }
Vec3 PathMove::endPoint() const { return linePoints.empty() ? Vec3{} : linePoints.back(); }

engine::Handle<PathMove> PathMove::Create(engine::GameObject& object) {
    PathMove* mover = nullptr;
    // A mover that Stop removed lingers until the frame's end; it is not reused.
    for (engine::Component* c : object.components())
        if (auto* m = dynamic_cast<PathMove*>(c); m && !m->removed_) {
            mover = m;
            break;
        }
    if (!mover) mover = object.AddComponent<PathMove>();
    mover->target_ = object.handle();
    return mover->HandleAs<PathMove>();
}

void PathMove::StopFollowing() {
    if (!walk_.IsNone()) StopRoutine(walk_);
    walk_ = {};
}

bool PathMove::isFollowing() const { return walk_.IsRunning(); }

void PathMove::Stop(engine::GameObject& object) {
    for (engine::Component* c : object.components())
        if (auto* m = dynamic_cast<PathMove*>(c); m && !m->removed_) {
            m->StopFollowing();
            // Marks the mover at once, so a Create later in the same frame adds a new one instead
            // of returning this one.
            m->removed_ = true;
            object.world().Destroy(m);
            return;
        }
}

void PathMove::SetFlip(bool on) {
    flip_ = on;
    lookForward_ = smoothLookForward_ = false;
}

void PathMove::SetLookForward(bool on) {
    lookForward_ = on;
    flip_ = smoothLookForward_ = false;
}

void PathMove::SetSmoothLookForward(bool on, float speed) {
    smoothLookForward_ = on;
    rotateSpeed = speed;
    flip_ = lookForward_ = false;
}

// Replaces a countdown still running, whose callback is then dropped uncalled. With zero seconds
// the callback runs at the next counted Update.
void PathMove::Set(float seconds, std::function<void()> callback) {
    cooltime_ = seconds;
    onFinished_ = std::move(callback);
    armed_ = true;
    countedFrame_ = 0;
}

void PathMove::Update() {
    if (!armed_) return;
    // One countdown for every mover: only the first mover to step in a frame counts it.
    const engine::Time& time = gameObject().world().time();
    if (countedFrame_ == time.frameCount()) return;
    countedFrame_ = time.frameCount();
    cooltime_ = std::max(0.0f, cooltime_ - time.smoothDeltaTime());
    if (cooltime_ > 0) return;
    armed_ = false;
    // Moved out first, so the callback may arm the countdown again.
    std::function<void()> done = std::move(onFinished_);
    onFinished_ = nullptr;
    if (done) done();
}

// Falls back to the mover's own object when the target is gone or was never set, as for a mover
// that did not come through Create.
engine::GameObject* PathMove::Target() const {
    if (engine::GameObject* o = target_.Get()) return o;
    return &gameObject();
}

bool PathMove::IsFinalPoint(int i) const {
    return followType == FollowType::Once &&
           i == PathWalk::EndIndex(game::FollowDirection(int32_t(followDirection)), int(linePoints.size()));
}

void PathMove::Follow(float speed, FollowType type, FollowDirection direction) {
    moveSpeed = speed;
    followType = type;
    followDirection = direction;
    // The old routine has to end first, or two routines would step the same target and share
    // currentIndex_.
    StopFollowing();
    if (linePoints.empty()) return;
    currentIndex_ = PathWalk::FindStartIndex(points, linePoints, Target()->transform().position());
    walk_ = StartRoutine(Walk());
}

void PathMove::FollowToPoint(float speed, engine::Vec2 point) {
    moveSpeed = speed;
    followType = FollowType::Once;
    StopFollowing();
    if (linePoints.empty()) return;
    currentIndex_ = PathWalk::FindStartIndex(points, linePoints, Target()->transform().position());
    const int targetIndex = PathWalk::FindStartIndex(points, linePoints, Vec3{point.x, point.y, 0});
    // Starting at index 30 with the goal at 12 walks Backward; starting at 12 with the goal at 30
    // walks Forward.
    followDirection = currentIndex_ >= targetIndex ? FollowDirection::Backward : FollowDirection::Forward;
    walk_ = StartRoutine(WalkToPoint(targetIndex));
}

bool PathMove::WalkFrame() {
    // PathWalk may turn the direction at a ping-pong end, so it works on a converted copy that is
    // written back for the next frame.
    auto direction = game::FollowDirection(int32_t(followDirection));
    const bool going = PathWalk::Frame(linePoints, Target()->transform(), Walked(followType), direction,
                                       currentIndex_, moveSpeed, facing(), gameObject().world().time().smoothDeltaTime());
    followDirection = FollowDirection(int32_t(direction));
    return going;
}

engine::Routine PathMove::Walk() {
    co_await engine::NextFrame();
    while (!linePoints.empty()) {
        if (!WalkFrame()) co_return;
        co_await engine::NextFrame();
    }
}

engine::Routine PathMove::WalkToPoint(int targetIndex) {
    co_await engine::NextFrame();
    if (linePoints.empty()) co_return;
    targetIndex = std::clamp(targetIndex, 0, int(linePoints.size()) - 1);
    for (;;) {
        if (linePoints.empty()) co_return;
        // linePoints is public and may shrink between frames, so the goal is fitted to its size
        // again before it is used as an index.
        targetIndex = std::min(targetIndex, int(linePoints.size()) - 1);
        // Tested before stepping, so the walk ends within the arrival radius of the goal without
        // snapping onto it.
        if (PathWalk::IsArrived(Target()->transform().position(), linePoints[size_t(targetIndex)])) co_return;
        if (!WalkFrame()) co_return;
        co_await engine::NextFrame();
    }
}

}  // namespace game::qz
