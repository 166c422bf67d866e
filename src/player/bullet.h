#pragma once
// One player bullet: flies straight along its own up axis, hurts the first
// enemy it touches and goes back to its volley builder's pool when it hits,
// leaves the top of the screen or the stage is cleared.
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "engine/schema.h"
#include "shell/event_id.h"

namespace engine {
class Collider2D;
class SpriteRenderer;
}  // namespace engine

namespace game {

class Bullet : public engine::Component {
public:
    static constexpr const char* kTypeName = "Bullet";
    static void Describe(engine::Schema& s);

    // A bullet above this world y is spent.
    static constexpr float kTopY = 8.0f;

    // Sprite names per weapon kind, indexed by the kind's value.
    std::vector<std::string> arrSprite;
    float speed = 3.0f;
    float damage = 2.0f;
    BulletKind bulletType = BulletKind::Bullet1;
    // Taken when the bullet is created.
    engine::Handle<engine::SpriteRenderer> spriteRenderer;

    // Arms and launches the bullet from the ship's first gun point (plus
    // offset), turned by angle degrees (positive to the left).
    void Init(float damageFactor, float v, engine::Vec2 offset, float angle);
    // Back to the pool: inactive, first sibling.
    void Despawn();

    void Awake() override;
    void Update() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;

private:
    engine::Vec2 direction_{0, 1};
};

}  // namespace game
