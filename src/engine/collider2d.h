#pragma once
// 2D colliders. A collider takes part in contacts and queries while it is
// active and enabled; the physics keeps it in dense arrays from its enable hook
// to its disable hook.
//
// World shape: centre = transform position + offset, the offset scaled by the
// lossy scale and turned by the world rotation. A circle's radius scales by the
// larger of |x| and |y| of the lossy scale; a box's size scales per axis and the
// box stays axis-aligned (rotation turns its offset, not the box).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "engine/shape2d.h"
#include "engine/transform_store.h"

namespace engine {

class Rigidbody2D;
class Collider2D;

// What OnCollisionEnter2D receives. Pointers are valid for the call only.
struct Collision2D {
    Collider2D* collider = nullptr;     // the other object's collider
    Collider2D* ownCollider = nullptr;  // this object's collider in the contact
    ObjectHandle gameObject;            // the other object
    Vec2 normal{0, 1};                  // unit, from the other collider towards this one
};

class Collider2D : public Component {
    // Declared ahead of everything else, they sit in the two bytes the base
    // leaves at its end: every bullet carries a collider.
    bool isTrigger_ = false;
    bool continuous_ = false;

public:
    static constexpr const char* kTypeName = "Collider2D";

    // Shape settings go through setters: the physics keeps its own dense copy
    // of them while the collider is registered, so a step never reads the
    // component itself.
    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool on);
    Vec2 offset() const { return offset_; }
    void SetOffset(Vec2 offset);
    // For fast movers: a step that carried the collider farther than its own
    // smaller half extent tests the whole path it swept since the previous
    // step, not just where it stands, so it cannot jump over a thin target.
    // The first step after it registers has no path yet.
    bool continuous() const { return continuous_; }
    void SetContinuous(bool on);
    // Contact response, used when a dynamic body meets a solid collider: the
    // pair bounces with the larger bounciness and rubs with the geometric mean
    // of the frictions.
    float friction = 0.4f;
    float bounciness = 0.0f;

    ShapeKind2D shape() const { return shape_; }
    // Increases with every collider created (at its creation hook); orders
    // contact dispatch and query results. 0 until then.
    uint32_t id() const { return id_; }

    const std::string& tag() const;
    bool CompareTag(std::string_view tag) const;
    int layer() const;
    // The body on this object or the nearest parent that has one, or nullptr.
    Rigidbody2D* attachedRigidbody() const;

    // The world shape as of now (the physics reads it again every step).
    Shape2D WorldShape() const;
    // The same and the world-space offset from the transform position to the centre.
    Shape2D WorldShape(Vec2& worldOffset) const;

    void Awake() override;
    void OnEnable() final;
    void OnDisable() final;
    void OnDestroy() final;

protected:
    explicit Collider2D(ShapeKind2D shape) : shape_(shape) {}
    static void DescribeCommon(Schema& s);
    void SettingsChanged();

private:
    friend class Physics2D;
    static constexpr uint32_t kNotRegistered = 0xFFFFFFFFu;
    // Half extents of the unscaled shape: a circle's radius twice, a box's half size.
    Vec2 localExtent() const;
    // The world shape of a collider with these settings on the object at
    // `slot`. `plainParent` says the object's parent is a plain root (see
    // TransformStore::IsPlainRoot); the contact pass works it out once per run
    // of siblings, so this is inline for its loop.
    static Shape2D ShapeAt(ShapeKind2D kind, Vec2 offset, Vec2 extent, const TransformStore& store, uint32_t slot,
                           bool plainParent, Vec2& worldOffset) {
        const TransformData& d = store.at(slot);
        // Bullets are root objects or children of a plain pool object: their
        // local values (plus the pool's position) are their world ones, with
        // no walk up the parent chain.
        bool local = d.parent == TransformData::kNoParent || plainParent;
        worldOffset = {0, 0};
        if (local && offset.x == 0 && offset.y == 0) {
            Vec3 p = plainParent ? store.at(d.parent).localPosition + d.localPosition : d.localPosition;
            const Vec3& scale = store.ScaleAt(slot).localScale;
            float sx = std::fabs(scale.x), sy = std::fabs(scale.y);
            Vec2 centre{p.x + 0.0f, p.y + 0.0f};  // as the general path adds its zero offset
            if (kind == ShapeKind2D::Circle) return Shape2D::Circle(centre, extent.x * std::max(sx, sy));
            return Shape2D::Box(centre, {extent.x * sx, extent.y * sy});
        }
        Vec3 p = !local ? store.Position(slot)
                 : plainParent ? store.at(d.parent).localPosition + d.localPosition
                               : d.localPosition;
        Vec3 s = local ? store.ScaleAt(slot).localScale : store.LossyScale(slot);
        if (offset.x != 0 || offset.y != 0) {
            Quat r = local ? store.LocalRotation(slot) : store.Rotation(slot);
            worldOffset = (r * Vec3(offset.x * s.x, offset.y * s.y, 0)).xy();
        }
        Vec2 centre{p.x + worldOffset.x, p.y + worldOffset.y};
        float sx = std::fabs(s.x), sy = std::fabs(s.y);
        if (kind == ShapeKind2D::Circle) return Shape2D::Circle(centre, extent.x * std::max(sx, sy));
        return Shape2D::Box(centre, {extent.x * sx, extent.y * sy});
    }

    Vec2 offset_{};
    ShapeKind2D shape_;
    uint32_t id_ = 0;
    uint32_t proxy_ = kNotRegistered;
    // Its place in the physics' dense arrays while registered: a bullet
    // leaving play is taken out of them without a first read of its proxy.
    // It fills what would be padding: a circle collider still takes 88
    // bytes, the same heap block as without it.
    uint32_t dense_ = 0;
};

class CircleCollider2D : public Collider2D {
public:
    static constexpr const char* kTypeName = "CircleCollider2D";
    CircleCollider2D() : Collider2D(ShapeKind2D::Circle) {}
    static void Describe(Schema& s);

    float radius() const { return radius_; }
    void SetRadius(float radius);

private:
    friend class Collider2D;
    float radius_ = 0.5f;
};

class BoxCollider2D : public Collider2D {
public:
    static constexpr const char* kTypeName = "BoxCollider2D";
    BoxCollider2D() : Collider2D(ShapeKind2D::Box) {}
    static void Describe(Schema& s);

    Vec2 size() const { return size_; }
    void SetSize(Vec2 size);

private:
    friend class Collider2D;
    Vec2 size_{1, 1};
};

}  // namespace engine
