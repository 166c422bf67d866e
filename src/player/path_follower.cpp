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

// The object's turn that points its up axis along `dir` (in the x-y plane).
engine::Quat UpAlong(Vec3 dir) {
    return engine::Quat::Euler(0, 0, std::atan2(-dir.x, dir.y) * engine::kRad2Deg);
}

}  // namespace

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
    follower->target_ = object.handle();
    return follower->HandleAs<PathFollower>();
}

engine::Handle<PathFollower> PathFollower::Create(engine::ObjectHandle object) {
    if (engine::GameObject* o = object.Get()) return Create(*o);
    return {};
}

void PathFollower::StopFollowing() {
    if (!walk_.IsNone()) StopRoutine(walk_);
    walk_ = {};
}

bool PathFollower::isFollowing() const { return walk_.IsRunning(); }

void PathFollower::Stop(engine::GameObject& object) {
    for (engine::Component* c : object.components())
        if (auto* f = dynamic_cast<PathFollower*>(c); f && !f->removed_) {
            f->StopFollowing();
            f->removed_ = true;
            object.world().Destroy(f);
            return;
        }
}

void PathFollower::Stop(engine::ObjectHandle object) {
    if (engine::GameObject* o = object.Get()) Stop(*o);
}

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
    rotateSpeed = speed;
    flip_ = lookForward_ = false;
}

// --- the start search ---------------------------------------------------------

Vec3 PathFollower::ClosestPointOnSegment(Vec3 a, Vec3 b, Vec3 p) {
    const Vec3 ab = b - a;
    const float len2 = ab.SqrMagnitude();
    if (len2 == 0) return a;
    const float t = Vec3::Dot(p - a, ab) / len2;
    if (t < 0) return a;
    if (t > 1) return b;
    return a + ab * t;
}

int PathFollower::FindNearestSegment(const PathData& path, Vec3 p) {
    const auto& pts = path.points;
    int best = 0;
    float bestDistance = 0;
    for (size_t s = 0; s + 1 < pts.size(); ++s) {
        const float d = (ClosestPointOnSegment(pts[s], pts[s + 1], p) - p).SqrMagnitude();
        if (s == 0 || d < bestDistance) {
            best = int(s);
            bestDistance = d;
        }
    }
    return best;
}

int PathFollower::FindNearestLinePoint(const PathData& path, int i0, Vec3 p) {
    const auto& lp = path.linePoints;
    const int n = int(lp.size());
    if (n == 0) return 0;
    // A hand-made path may have fewer line points than its segments promise.
    i0 = std::clamp(i0, 0, n - 1);
    const int last = std::min(i0 + PathData::kSamplesPerSegment, n - 1);
    int best = i0;
    float bestDistance = (lp[size_t(i0)] - p).SqrMagnitude();
    for (int i = i0 + 1; i <= last; ++i) {
        const float d = (lp[size_t(i)] - p).SqrMagnitude();
        if (d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    return best;
}

int PathFollower::FindStartIndex(const PathData& path, Vec3 p) {
    return FindNearestLinePoint(path, PathData::kSamplesPerSegment * FindNearestSegment(path, p), p);
}

// --- walks --------------------------------------------------------------------

void PathFollower::Follow(std::shared_ptr<const PathData> path, float speed, FollowType type,
                          FollowDirection direction) {
    pathData = std::move(path);
    moveSpeed = speed;
    followType = type;
    followDirection = direction;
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
    followDirection = currentIndex_ >= targetIndex ? FollowDirection::Backward : FollowDirection::Forward;
    walk_ = StartRoutine(WalkToPoint(targetIndex));
}

engine::GameObject* PathFollower::Target() const {
    // A follower copied from a template was never aimed; it moves its own object.
    if (engine::GameObject* o = target_.Get()) return o;
    return &gameObject();
}

int PathFollower::count() const { return pathData ? int(pathData->linePoints.size()) : 0; }

int PathFollower::EndIndex() const { return followDirection == FollowDirection::Forward ? count() - 1 : 0; }

int PathFollower::StartIndex() const { return followDirection == FollowDirection::Forward ? 0 : count() - 1; }

int PathFollower::NextIndex(int i) {
    const int n = count();
    const bool forward = followDirection == FollowDirection::Forward;
    switch (followType) {
        case FollowType::Once:
            if (forward) return i < n - 1 ? i + 1 : -1;
            return i > 0 ? i - 1 : -1;
        case FollowType::Loop:
            if (forward) return i < n - 1 ? i + 1 : StartIndex();
            return i > 0 ? i - 1 : StartIndex();
        case FollowType::PingPong:
            if (forward) {
                if (i < n - 1) return i + 1;
                followDirection = FollowDirection::Backward;
                return i - 1;
            }
            if (i > 0) return i - 1;
            followDirection = FollowDirection::Forward;
            return i + 1;
    }
    return -1;
}

bool PathFollower::IsArrived(int i) const {
    const engine::GameObject* target = Target();
    if (!target) return false;
    return (target->transform().position() - pathData->linePoints[size_t(i)]).SqrMagnitude() < kArrivedSqrDistance;
}

void PathFollower::ClampCurrentIndex() { currentIndex_ = std::clamp(currentIndex_, 0, count() - 1); }

void PathFollower::FaceAlong(Vec3 d) {
    engine::Transform& t = Target()->transform();
    if (flip_) {
        // Facing left is a half turn about the vertical, so the object stays upright.
        t.SetRotation(d.x >= 0 ? engine::Quat::Identity() : engine::Quat::Euler(0, 180, 0));
    } else if (lookForward_) {
        if (d.x != 0 || d.y != 0) t.SetRotation(UpAlong(d));
    } else if (smoothLookForward_) {
        const float f = engine::Clamp01(rotateSpeed * gameObject().world().time().smoothDeltaTime());
        const Vec3 up = Vec3::Lerp(t.up(), Vec3{d.x, d.y, 0}.Normalized(), f);
        // Halfway through an exact about-turn there is no direction to face; keep the last.
        if (up.x != 0 || up.y != 0) t.SetRotation(UpAlong(up));
    }
}

void PathFollower::StepToward(int i) {
    engine::Transform& t = Target()->transform();
    const Vec3 p = pathData->linePoints[size_t(i)];
    const Vec3 position = t.position();
    const Vec3 d = p - position;
    FaceAlong(d);
    const float maxStep = moveSpeed * gameObject().world().time().smoothDeltaTime();
    const float distance = d.Magnitude();
    if (distance <= maxStep || distance == 0) {
        t.SetPosition(p);
    } else {
        t.SetPosition(position + d * (maxStep / distance));
    }
}

engine::Routine PathFollower::Walk() {
    co_await engine::NextFrame();
    if (logMessage)
        engine::Log::Info("[" + gameObject().name() + "] Follow() Path:" + (pathData ? pathData->name : "") +
                          ", Type:" + FollowTypeName(followType) + ", Speed:" + FloatText(moveSpeed));
    for (;;) {
        // The path is public and may have been swapped for one without points.
        if (count() == 0 || !Target()) co_return;
        ClampCurrentIndex();
        if (IsArrived(currentIndex_)) {
            if (followType == FollowType::Once && currentIndex_ == EndIndex()) co_return;
            currentIndex_ = NextIndex(currentIndex_);
        } else {
            StepToward(currentIndex_);
        }
        co_await engine::NextFrame();
    }
}

engine::Routine PathFollower::WalkToPoint(int targetIndex) {
    co_await engine::NextFrame();
    if (logMessage)
        engine::Log::Info("[" + gameObject().name() + "] FollowToPoint() Path:" + (pathData ? pathData->name : "") +
                          ", Speed:" + FloatText(moveSpeed));
    if (count() == 0) co_return;
    targetIndex = std::clamp(targetIndex, 0, count() - 1);
    for (;;) {
        if (count() == 0 || !Target()) co_return;
        targetIndex = std::min(targetIndex, count() - 1);
        if (IsArrived(targetIndex)) co_return;
        ClampCurrentIndex();
        if (IsArrived(currentIndex_)) {
            if (followType == FollowType::Once && currentIndex_ == EndIndex()) co_return;
            currentIndex_ = NextIndex(currentIndex_);
        } else {
            StepToward(currentIndex_);
        }
        co_await engine::NextFrame();
    }
}

}  // namespace game
