#pragma once
// A 2D body. Every physics step moves kinematic and dynamic bodies by their
// velocity (semi-implicit Euler: velocity first, then position) and turns them
// about z by their angular velocity; dynamic bodies also fall with gravity
// times their gravity scale and are pushed out of solid colliders that are not
// dynamic themselves. Static bodies never move.
#include <cstdint>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/schema.h"

namespace engine {

enum class RigidbodyType2D : int { Static = 0, Kinematic = 1, Dynamic = 2 };

// Data may name the body type ("Dynamic") or give its number.
template <>
struct SettingTraits<RigidbodyType2D> {
    static void Read(const Json& j, RigidbodyType2D& v, LoadContext& c);
    static Json Write(const RigidbodyType2D& v);
};

class Rigidbody2D : public Component {
public:
    static constexpr const char* kTypeName = "Rigidbody2D";
    static void Describe(Schema& s);

    RigidbodyType2D bodyType = RigidbodyType2D::Dynamic;
    Vec2 velocity{};
    float angularVelocity = 0;  // degrees per second, counter-clockwise
    float gravityScale = 1;
    // Kept for game code; the response only pushes dynamic bodies off solid
    // ones that do not move, so it does not need it.
    float mass = 1;

    Vec2 position() const;

    void OnEnable() final;
    void OnDisable() final;
    void OnDestroy() final;

private:
    friend class Physics2D;
    static constexpr uint32_t kNotRegistered = 0xFFFFFFFFu;
    uint32_t index_ = kNotRegistered;
};

}  // namespace engine
