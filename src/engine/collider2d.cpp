#include "engine/collider2d.h"

#include <algorithm>
#include <cmath>

#include "engine/game_object.h"
#include "engine/physics2d.h"
#include "engine/rigidbody2d.h"
#include "engine/schema.h"
#include "engine/transform.h"
#include "engine/world.h"

namespace engine {

const std::string& Collider2D::tag() const { return gameObject().tag(); }
bool Collider2D::CompareTag(std::string_view tag) const { return gameObject().CompareTag(tag); }
int Collider2D::layer() const { return gameObject().layer(); }

Rigidbody2D* Collider2D::attachedRigidbody() const { return gameObject().GetComponentInParent<Rigidbody2D>(); }

Shape2D Collider2D::WorldShape() const {
    Vec2 unused;
    return WorldShape(unused);
}

Shape2D Collider2D::WorldShape(Vec2& worldOffset) const {
    const Transform& t = gameObject().transform();
    return ShapeAt(shape_, offset_, localExtent(), gameObject().world().transforms(), t.slot(), worldOffset);
}

Vec2 Collider2D::localExtent() const {
    if (shape_ == ShapeKind2D::Circle) {
        float r = std::fabs(static_cast<const CircleCollider2D*>(this)->radius_);
        return {r, r};
    }
    Vec2 size = static_cast<const BoxCollider2D*>(this)->size_;
    return {std::fabs(size.x) * 0.5f, std::fabs(size.y) * 0.5f};
}

Shape2D Collider2D::ShapeAt(ShapeKind2D kind, Vec2 offset, Vec2 extent, const TransformStore& store, uint32_t slot,
                            Vec2& worldOffset) {
    const TransformData& d = store.at(slot);
    // Bullets are root objects, or children of a pool object that sits at the
    // root unturned and unscaled: read their local values (plus the pool's
    // offset) instead of walking the parent chain three times.
    bool root = d.parent == TransformData::kNoParent;
    bool plainParent = !root && store.IsPlainRoot(d.parent);
    Vec3 p, s;
    if (root || plainParent) {
        p = plainParent ? store.at(d.parent).localPosition + d.localPosition : d.localPosition;
        s = d.localScale;
    } else {
        p = store.Position(slot);
        s = store.LossyScale(slot);
    }
    worldOffset = {0, 0};
    if (offset.x != 0 || offset.y != 0) {
        Quat r = root || plainParent ? store.LocalRotation(slot) : store.Rotation(slot);
        worldOffset = (r * Vec3(offset.x * s.x, offset.y * s.y, 0)).xy();
    }
    Vec2 centre{p.x + worldOffset.x, p.y + worldOffset.y};
    float sx = std::fabs(s.x), sy = std::fabs(s.y);
    if (kind == ShapeKind2D::Circle) return Shape2D::Circle(centre, extent.x * std::max(sx, sy));
    return Shape2D::Box(centre, {extent.x * sx, extent.y * sy});
}

void Collider2D::SettingsChanged() {
    if (proxy_ != kNotRegistered) gameObject().world().physics().Refresh(*this);
}

void Collider2D::SetIsTrigger(bool on) {
    isTrigger_ = on;
    SettingsChanged();
}

void Collider2D::SetOffset(Vec2 offset) {
    offset_ = offset;
    SettingsChanged();
}

void CircleCollider2D::SetRadius(float radius) {
    radius_ = radius;
    SettingsChanged();
}

void BoxCollider2D::SetSize(Vec2 size) {
    size_ = size;
    SettingsChanged();
}

void Collider2D::Awake() {
    if (id_ == 0) id_ = gameObject().world().physics().NextColliderId();
}

void Collider2D::OnEnable() { gameObject().world().physics().Register(*this); }
void Collider2D::OnDisable() { gameObject().world().physics().Unregister(*this); }
void Collider2D::OnDestroy() { gameObject().world().physics().Unregister(*this); }

void Collider2D::DescribeCommon(Schema& s) {
    // Written straight into the members: data is only ever loaded or copied
    // into colliders that are not registered yet.
    s.Field("isTrigger", &Collider2D::isTrigger_)
        .Field("offset", &Collider2D::offset_)
        .Field("friction", &Collider2D::friction)
        .Field("bounciness", &Collider2D::bounciness);
}

void CircleCollider2D::Describe(Schema& s) {
    DescribeCommon(s);
    s.Field("radius", &CircleCollider2D::radius_);
}

void BoxCollider2D::Describe(Schema& s) {
    DescribeCommon(s);
    s.Field("size", &BoxCollider2D::size_);
}

}  // namespace engine
