#pragma once
// The flat world-space copy of a collider's shape that contacts and queries
// work on, and the few exact tests between shapes. Boxes are axis-aligned;
// touching counts as overlapping, so a body resting exactly on a floor stays
// in contact from step to step.
#include <cstdint>

#include "engine/math.h"

namespace engine {

enum class ShapeKind2D : uint8_t { Circle, Box };

struct Shape2D {
    float cx = 0, cy = 0;  // world centre
    float hx = 0, hy = 0;  // half extents of the bounds (a circle: its radius twice)
    ShapeKind2D kind = ShapeKind2D::Circle;

    float radius() const { return hx; }
    float minX() const { return cx - hx; }
    float maxX() const { return cx + hx; }
    float minY() const { return cy - hy; }
    float maxY() const { return cy + hy; }
    Vec2 centre() const { return {cx, cy}; }

    static Shape2D Circle(Vec2 c, float r) { return {c.x, c.y, r, r, ShapeKind2D::Circle}; }
    static Shape2D Box(Vec2 c, Vec2 half) { return {c.x, c.y, half.x, half.y, ShapeKind2D::Box}; }
};

inline bool BoundsOverlap(const Shape2D& a, const Shape2D& b) {
    return a.minX() <= b.maxX() && b.minX() <= a.maxX() && a.minY() <= b.maxY() && b.minY() <= a.maxY();
}

// Whether the circle `circle` and the box `box` overlap.
bool CircleBoxOverlap(const Shape2D& circle, const Shape2D& box);

// Inline: the contact pass calls it for every pair it finds, and the two
// cases of one kind are a few operations.
inline bool ShapesOverlap(const Shape2D& a, const Shape2D& b) {
    if (a.kind == ShapeKind2D::Circle && b.kind == ShapeKind2D::Circle) {
        float dx = a.cx - b.cx, dy = a.cy - b.cy, r = a.radius() + b.radius();
        return dx * dx + dy * dy <= r * r;
    }
    if (a.kind == ShapeKind2D::Box && b.kind == ShapeKind2D::Box) return BoundsOverlap(a, b);
    return a.kind == ShapeKind2D::Circle ? CircleBoxOverlap(a, b) : CircleBoxOverlap(b, a);
}
bool ShapeContainsPoint(const Shape2D& s, Vec2 p);

// Whether `a`, moved by `da` over the step to where it stands now, touched
// `b`, moved by `db` the same way, at any moment of the step (both moving in
// straight lines at constant speed). With no movement it is ShapesOverlap.
bool SweptOverlap(const Shape2D& a, Vec2 da, const Shape2D& b, Vec2 db);

// Where `mover` has to go to just touch `solid` without overlapping it, and the
// unit normal pointing from `solid` towards the moved `mover`. Contacts along an
// axis are computed from the solid's own edges, so a body pushed onto a floor
// lands on the same coordinate every step.
Vec2 PushOut(const Shape2D& mover, const Shape2D& solid, Vec2& normal);

}  // namespace engine
