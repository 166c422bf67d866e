/*
 * Supplies the geometry and the per-frame decision for walking a polyline. FindStartIndex narrows
 * the search to one control segment and then to that segment's samples. Frame is then called once
 * per frame with the caller's index and direction, which it updates in place: it asks IsArrived,
 * then either picks a point through NextIndex or moves through StepToward, which also turns the
 * object.
 */
#include "player/path_walk.h"

#include <algorithm>
#include <cmath>

#include "engine/transform.h"

namespace game {

using engine::Vec3;

namespace {

// The object's turn that points its up axis along `dir` (in the x-y plane).
engine::Quat UpAlong(Vec3 dir) {
    // A direction of (0, 1) gives 0 degrees and (1, 0) gives -90, which swings the up axis
    // clockwise onto the x axis. The length of dir does not matter.
    return engine::Quat::Euler(0, 0, engine::Atan2(-dir.x, dir.y) * engine::kRad2Deg);
}

void FaceAlong(engine::Transform& t, Vec3 d, const PathWalk::Facing& facing, float dt) {
    if (facing.flip) {
        // Facing left is a half turn about the vertical, so the object stays upright.
        t.SetRotation(d.x >= 0 ? engine::Quat::Identity() : engine::Quat::Euler(0, 180, 0));
    } else if (facing.lookForward) {
        // A zero direction has no angle, so the object keeps its present turn.
        if (d.x != 0 || d.y != 0) t.SetRotation(UpAlong(d));
    } else if (facing.smoothLookForward) {
        // The share of the way to turn this frame: rotateSpeed 10 at dt 0.02 gives 0.2, and from
        // dt 0.1 on the turn completes at once.
        const float f = engine::Clamp01(facing.rotateSpeed * dt);
        const Vec3 up = Vec3::Lerp(t.up(), Vec3{d.x, d.y, 0}.Normalized(), f);
        // Halfway through an exact about-turn there is no direction to face; keep the last.
        if (up.x != 0 || up.y != 0) t.SetRotation(UpAlong(up));
    }
}

}  // namespace

Vec3 PathWalk::ClosestPointOnSegment(Vec3 a, Vec3 b, Vec3 p) {
    const Vec3 ab = b - a;
    const float len2 = ab.SqrMagnitude();
    // Two equal control points make a segment of no length, and the division below would fail.
    if (len2 == 0) return a;
    // For a = (0, 0), b = (10, 0) and p = (3, 4), t is 30 / 100 = 0.3 and the closest point is (3,
    // 0).
    const float t = Vec3::Dot(p - a, ab) / len2;
    if (t < 0) return a;
    if (t > 1) return b;
    return a + ab * t;
}

int PathWalk::FindNearestSegment(std::span<const Vec3> pts, Vec3 p) {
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

int PathWalk::FindNearestLinePoint(std::span<const Vec3> lp, int i0, Vec3 p) {
    const int n = int(lp.size());
    if (n == 0) return 0;
    // A hand-made path may have fewer line points than its segments promise.
    i0 = std::clamp(i0, 0, n - 1);
    const int last = std::min(i0 + kSamplesPerSegment, n - 1);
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

int PathWalk::FindStartIndex(std::span<const Vec3> points, std::span<const Vec3> linePoints, Vec3 p) {
    // With three control points and p nearest segment 1, only line points 20 to 40 are compared,
    // so a part of the path that passes close by elsewhere cannot win.
    return FindNearestLinePoint(linePoints, kSamplesPerSegment * FindNearestSegment(points, p), p);
}

int PathWalk::EndIndex(FollowDirection direction, int count) {
    return direction == FollowDirection::Forward ? count - 1 : 0;
}

int PathWalk::StartIndex(FollowDirection direction, int count) {
    return direction == FollowDirection::Forward ? 0 : count - 1;
}

int PathWalk::NextIndex(FollowType type, FollowDirection& direction, int i, int n) {
    const bool forward = direction == FollowDirection::Forward;
    switch (type) {
        case FollowType::Once:
            if (forward) return i < n - 1 ? i + 1 : -1;
            return i > 0 ? i - 1 : -1;
        case FollowType::Loop:
            // The wrap only changes the index; the walker then crosses from the last point to the
            // first in a straight line, so an open path is closed by that extra leg.
            if (forward) return i < n - 1 ? i + 1 : StartIndex(direction, n);
            return i > 0 ? i - 1 : StartIndex(direction, n);
        case FollowType::PingPong:
            if (forward) {
                if (i < n - 1) return i + 1;
                // The caller's direction is turned here: with 5 points, arriving at index 4 going
                // Forward gives index 3 and Backward.
                direction = FollowDirection::Backward;
                return i - 1;
            }
            if (i > 0) return i - 1;
            direction = FollowDirection::Forward;
            return i + 1;
    }
    return -1;
}

bool PathWalk::IsArrived(Vec3 position, Vec3 point) { return (position - point).SqrMagnitude() < kArrivedSqrDistance; }

void PathWalk::StepToward(engine::Transform& t, Vec3 p, float moveSpeed, const Facing& facing, float dt) {
    const Vec3 position = t.position();
    const Vec3 d = p - position;
    FaceAlong(t, d, facing, dt);
    const float maxStep = moveSpeed * dt;
    const float distance = d.Magnitude();
    // Landing exactly on the point prevents overshoot, and the zero test keeps the division below
    // from dividing by zero even if maxStep is negative.
    if (distance <= maxStep || distance == 0) {
        t.SetPosition(p);
    } else {
        // With the point 10 units away, speed 4 and dt 0.5, maxStep is 2 and the object covers 2 /
        // 10 of the offset.
        t.SetPosition(position + d * (maxStep / distance));
    }
}

bool PathWalk::Frame(std::span<const Vec3> linePoints, engine::Transform& target, FollowType type,
                     FollowDirection& direction, int& index, float moveSpeed, const Facing& facing, float dt) {
    const int n = int(linePoints.size());
    if (n == 0) return false;
    // An index of -1 (no next point) comes back to 0 here.
    index = std::clamp(index, 0, n - 1);
    if (IsArrived(target.position(), linePoints[size_t(index)])) {
        // Only a Once walk can end here; Loop and PingPong go on until the caller stops its
        // routine.
        if (type == FollowType::Once && index == EndIndex(direction, n)) return false;
        index = NextIndex(type, direction, index, n);
    } else {
        StepToward(target, linePoints[size_t(index)], moveSpeed, facing, dt);
    }
    return true;
}

}  // namespace game
