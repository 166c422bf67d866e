/*
 * Converts body types to and from JSON, lists the body's settings for the schema, and ties its
 * registration with the world's physics to the component's enable, disable and destroy hooks.
 */
#include "engine/rigidbody2d.h"

#include "engine/game_object.h"
#include "engine/physics2d.h"
#include "engine/transform.h"
#include "engine/world.h"

namespace engine {

namespace {
// Indexed by the enum's value, so the order must match RigidbodyType2D; Read casts a matching
// index straight to the enum.
constexpr const char* kBodyTypeNames[] = {"Static", "Kinematic", "Dynamic"};
}  // namespace

void SettingTraits<RigidbodyType2D>::Read(const Json& j, RigidbodyType2D& v, LoadContext& c) {
    if (j.is_string()) {
        const auto& name = j.get_ref<const std::string&>();
        for (int i = 0; i < 3; ++i)
            if (name == kBodyTypeNames[i]) {
                v = RigidbodyType2D(i);
                return;
            }
        c.Fail("expected Static, Kinematic or Dynamic");
    }
    // The range is tested as int64_t, ahead of the narrowing to int, where 4294967297 would
    // typically turn into 1 and pass for Kinematic.
    if (!j.is_number_integer() || j.get<int64_t>() < 0 || j.get<int64_t>() > 2)
        c.Fail("expected Static, Kinematic or Dynamic");
    v = RigidbodyType2D(j.get<int>());
}

Json SettingTraits<RigidbodyType2D>::Write(const RigidbodyType2D& v) {
    int i = int(v);
    // A value outside the table is written as its bare number, so 3 gives 3 instead of indexing
    // past the names.
    return i >= 0 && i <= 2 ? Json(kBodyTypeNames[i]) : Json(i);
}

void Rigidbody2D::Describe(Schema& s) {
    s.Field("bodyType", &Rigidbody2D::bodyType)
        .Field("velocity", &Rigidbody2D::velocity)
        .Field("angularVelocity", &Rigidbody2D::angularVelocity)
        .Field("gravityScale", &Rigidbody2D::gravityScale)
        .Field("mass", &Rigidbody2D::mass);
}

Vec2 Rigidbody2D::position() const { return transform().position().xy(); }

void Rigidbody2D::OnEnable() { gameObject().world().physics().Register(*this); }
void Rigidbody2D::OnDisable() { gameObject().world().physics().Unregister(*this); }
void Rigidbody2D::OnDestroy() { gameObject().world().physics().Unregister(*this); }

}  // namespace engine
