#include "engine/shape2d.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {

namespace {

Vec2 ClampToBox(Vec2 p, const Shape2D& box) {
    return {Clamp(p.x, box.minX(), box.maxX()), Clamp(p.y, box.minY(), box.maxY())};
}


// Unit direction of `d`, exact when `d` lies on an axis (the common case of a
// body landing on a floor), straight up when there is no direction at all.
Vec2 Direction(Vec2 d) {
    if (d.x == 0 && d.y == 0) return {0, 1};
    if (d.x == 0) return {0, d.y > 0 ? 1.0f : -1.0f};
    if (d.y == 0) return {d.x > 0 ? 1.0f : -1.0f, 0};
    return d / d.Magnitude();
}

// Whether the segment p0-p1 meets the box of centre c and half extents h
// (edges included), by clipping it to the two slabs.
bool SegmentHitsBox(Vec2 p0, Vec2 p1, Vec2 c, Vec2 h) {
    float t0 = 0, t1 = 1;
    const float from[2] = {p0.x, p0.y}, along[2] = {p1.x - p0.x, p1.y - p0.y};
    const float lo[2] = {c.x - h.x, c.y - h.y}, hi[2] = {c.x + h.x, c.y + h.y};
    for (int axis = 0; axis < 2; ++axis) {
        if (along[axis] == 0) {
            if (from[axis] < lo[axis] || from[axis] > hi[axis]) return false;
            continue;
        }
        float ta = (lo[axis] - from[axis]) / along[axis], tb = (hi[axis] - from[axis]) / along[axis];
        if (ta > tb) std::swap(ta, tb);
        t0 = std::max(t0, ta);
        t1 = std::min(t1, tb);
        if (t0 > t1) return false;
    }
    return true;
}

bool SegmentNearPoint(Vec2 p0, Vec2 p1, Vec2 q, float r) {
    Vec2 d = p1 - p0;
    float len2 = d.SqrMagnitude();
    float t = len2 > 0 ? Clamp(Vec2::Dot(q - p0, d) / len2, 0.0f, 1.0f) : 0.0f;
    return (p0 + d * t - q).SqrMagnitude() <= r * r;
}

}  // namespace

bool SweptOverlap(const Shape2D& a, Vec2 da, const Shape2D& b, Vec2 db) {
    // In b's frame a's centre runs along one segment; the two shapes touch
    // when it enters their Minkowski sum around b's centre: a disc, a box, or
    // a box with rounded corners (both kinds are symmetric about their centre).
    Vec2 d = da - db;
    if (d.x == 0 && d.y == 0) return ShapesOverlap(a, b);
    Vec2 p1 = a.centre(), p0 = p1 - d, c = b.centre();
    if (a.kind == ShapeKind2D::Circle && b.kind == ShapeKind2D::Circle)
        return SegmentNearPoint(p0, p1, c, a.radius() + b.radius());
    if (a.kind == ShapeKind2D::Box && b.kind == ShapeKind2D::Box)
        return SegmentHitsBox(p0, p1, c, {a.hx + b.hx, a.hy + b.hy});
    const Shape2D& box = a.kind == ShapeKind2D::Box ? a : b;
    float r = a.kind == ShapeKind2D::Circle ? a.radius() : b.radius();
    if (SegmentHitsBox(p0, p1, c, {box.hx + r, box.hy}) || SegmentHitsBox(p0, p1, c, {box.hx, box.hy + r})) return true;
    for (float sx : {-1.0f, 1.0f})
        for (float sy : {-1.0f, 1.0f})
            if (SegmentNearPoint(p0, p1, {c.x + sx * box.hx, c.y + sy * box.hy}, r)) return true;
    return false;
}

bool CircleBoxOverlap(const Shape2D& circle, const Shape2D& box) {
    Vec2 c = circle.centre();
    Vec2 d = c - ClampToBox(c, box);
    return d.SqrMagnitude() <= circle.radius() * circle.radius();
}

bool ShapeContainsPoint(const Shape2D& s, Vec2 p) {
    if (s.kind == ShapeKind2D::Box)
        return p.x >= s.minX() && p.x <= s.maxX() && p.y >= s.minY() && p.y <= s.maxY();
    float dx = p.x - s.cx, dy = p.y - s.cy;
    return dx * dx + dy * dy <= s.radius() * s.radius();
}

Vec2 PushOut(const Shape2D& mover, const Shape2D& solid, Vec2& normal) {
    Vec2 m = mover.centre();
    if (mover.kind == ShapeKind2D::Circle) {
        float r = mover.radius();
        if (solid.kind == ShapeKind2D::Circle) {
            normal = Direction(m - solid.centre());
            return solid.centre() + normal * (solid.radius() + r);
        }
        Vec2 p = ClampToBox(m, solid);
        if (p != m) {
            normal = Direction(m - p);
            return p + normal * r;
        }
        // Centre inside the box: out through the nearest face, upwards on a tie.
        float up = solid.maxY() - m.y, down = m.y - solid.minY();
        float right = solid.maxX() - m.x, left = m.x - solid.minX();
        if (up <= down && up <= right && up <= left) {
            normal = {0, 1};
            return {m.x, solid.maxY() + r};
        }
        if (down <= right && down <= left) {
            normal = {0, -1};
            return {m.x, solid.minY() - r};
        }
        if (right <= left) {
            normal = {1, 0};
            return {solid.maxX() + r, m.y};
        }
        normal = {-1, 0};
        return {solid.minX() - r, m.y};
    }
    if (solid.kind == ShapeKind2D::Box) {
        float dx = m.x - solid.cx, dy = m.y - solid.cy;
        float ox = (mover.hx + solid.hx) - std::fabs(dx);
        float oy = (mover.hy + solid.hy) - std::fabs(dy);
        if (oy <= ox) {
            normal = {0, dy >= 0 ? 1.0f : -1.0f};
            return {m.x, solid.cy + normal.y * (solid.hy + mover.hy)};
        }
        normal = {dx >= 0 ? 1.0f : -1.0f, 0};
        return {solid.cx + normal.x * (solid.hx + mover.hx), m.y};
    }
    // A box pushed off a circle.
    Vec2 c = solid.centre();
    float r = solid.radius();
    Vec2 p = ClampToBox(c, mover);
    if (p != c) {
        Vec2 d = c - p;
        normal = -Direction(d);
        return m + normal * (r - d.Magnitude());
    }
    float up = (c.y + r) - mover.minY(), down = mover.maxY() - (c.y - r);
    float right = (c.x + r) - mover.minX(), left = mover.maxX() - (c.x - r);
    if (up <= down && up <= right && up <= left) {
        normal = {0, 1};
        return {m.x, m.y + up};
    }
    if (down <= right && down <= left) {
        normal = {0, -1};
        return {m.x, m.y - down};
    }
    if (right <= left) {
        normal = {1, 0};
        return {m.x + right, m.y};
    }
    normal = {-1, 0};
    return {m.x - left, m.y};
}

}  // namespace engine
