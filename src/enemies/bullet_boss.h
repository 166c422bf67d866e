#pragma once
// Makes an enemy bullet hostile: touching the ship costs it a life, and the
// bullet vanishes once it is far off the field or when a rocket clears the
// screen. Motion belongs to whatever fired it (as a rule the pattern
// engine). The bullet's object carries a trigger collider and is reused by
// its pool, so everything here restarts with each activation.
//
// The per-frame range test and the screen clear are done for all bullets at
// once by BulletBossSystem: with tens of thousands in flight, one routine or
// one event listener per bullet would cost more than moving them.
#include <cstdint>

#include "engine/component.h"
#include "engine/handle.h"

namespace engine {
class Collider2D;
class Schema;
}  // namespace engine

namespace game {

class BulletBossSystem;

class BulletBoss : public engine::Component {
public:
    static constexpr const char* kTypeName = "BulletBoss";
    static void Describe(engine::Schema& s);

    // Farther than this from the world origin (x and y only) the bullet is gone.
    static constexpr float kOutOfRange = 10.0f;
    // Enemy bullets live on a layer of their own, which never meets itself.
    static constexpr int kLayer = 8;

    void OnEnable() override;
    void OnDisable() override;
    // The ship's handler decides what a hit costs; one contact sends one hit,
    // even where the ship has more than one collider for this bullet to enter.
    void OnTriggerEnter2D(engine::Collider2D& other) override;

private:
    friend class BulletBossSystem;
    static constexpr uint32_t kNotListed = 0xFFFFFFFFu;
    // Its index in the system's list, kept only while another BulletBoss
    // shares its object: otherwise the system finds it by the object's slot.
    uint32_t index_ = kNotListed;
    engine::Handle<BulletBossSystem> system_{};
    // The frame and ship of the last hit sent.
    uint64_t hitFrame_ = 0;
    engine::ObjectHandle hitShip_{};
};

}  // namespace game
