#pragma once
// STUB: 2D contacts.
#include "engine/component.h"
namespace engine {
class World;
class Collider2D : public Component {
public:
    static constexpr const char* kTypeName = "Collider2D";
};
struct Collision2D {};
class Physics2D {
public:
    void Step(World& world, float dt);
};
}  // namespace engine
