/*
 * Ties colliders to their world's physics and derives their world shapes. The enable hook
 * registers a collider, and the disable and destroy hooks take it out. In between, each setter
 * stores its value first and then has the physics refresh its copy. Shapes are computed on request
 * from the transform store and the unscaled half extents, so nothing here caches them.
 */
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
    const TransformStore& store = gameObject().world().transforms();
    uint32_t parent = store.at(t.slot()).parent;
    // The parent is tested first because kNoParent is a marker, not a slot that can be looked up.
    bool plainParent = parent != TransformData::kNoParent && store.IsPlainRoot(parent);
    return ShapeAt(shape_, offset_, localExtent(), store, t.slot(), plainParent, worldOffset);
}

Vec2 Collider2D::localExtent() const {
    // The kind set by the derived constructor decides the cast, so a subclass must pass the kind
    // that matches its own type; anything not a circle is read as a box.
    if (shape_ == ShapeKind2D::Circle) {
        float r = std::fabs(static_cast<const CircleCollider2D*>(this)->radius_);
        return {r, r};
    }
    Vec2 size = static_cast<const BoxCollider2D*>(this)->size_;
    // Extents are never negative: a size of (2, -1) gives (1, 0.5).
    return {std::fabs(size.x) * 0.5f, std::fabs(size.y) * 0.5f};
}

void Collider2D::SettingsChanged() {
    // Outside registration there is no proxy to refresh, so the new value just stays in the
    // member.
    if (proxy_ != kNotRegistered) gameObject().world().physics().Refresh(*this);
}

void Collider2D::SetIsTrigger(bool on) {
    isTrigger_ = on;
    SettingsChanged();
}

void Collider2D::SetContinuous(bool on) {
    continuous_ = on;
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
    // Zero means no id yet, so a repeated call keeps the first id and the ordering built on it.
    if (id_ == 0) id_ = gameObject().world().physics().NextColliderId();
}

void Collider2D::OnEnable() { gameObject().world().physics().Register(*this); }
void Collider2D::OnDisable() { gameObject().world().physics().Unregister(*this); }
// A collider that was disabled earlier reaches Unregister a second time here.
void Collider2D::OnDestroy() { gameObject().world().physics().Unregister(*this); }

void Collider2D::DescribeCommon(Schema& s) {
    // Written straight into the members: data is only ever loaded or copied
    // into colliders that are not registered yet.
    s.Field("isTrigger", &Collider2D::isTrigger_)
        .Field("continuous", &Collider2D::continuous_)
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
