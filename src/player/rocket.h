#pragma once
// The player's screen-clearing bomb. Launched from the ship, it flies to the
// centre of the screen in 0.3 s of real time (slow motion does not stretch
// it) and explodes: every enemy bullet goes, every enemy hit collider inside
// the screen box takes 7, the falling hazards in it are removed, and the
// camera shakes. The spent rocket lingers invisibly for its blast effect.
#include <cstdint>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/schema.h"
#include "engine/tween.h"

namespace engine {
class ParticleSystem;
}

namespace game {

class Rocket : public engine::Component {
public:
    static constexpr const char* kTypeName = "Rocket";
    static void Describe(engine::Schema& s);

    static constexpr float kFlightSeconds = 0.3f;
    static constexpr float kDamage = 7.0f;
    static constexpr float kBoxWidth = 7.2f;
    static constexpr float kBoxHeight = 12.8f;
    static constexpr float kLingerSeconds = 4.0f;
    static constexpr float kHitEffectSeconds = 1.0f;

    // The flight trail, stopped at the blast.
    engine::Handle<engine::ParticleSystem> goEff1;
    // The blast, shown at the blast.
    engine::Handle<engine::ParticleSystem> goEff;
    // The small effect placed on everything the blast removes or hits.
    engine::ObjectHandle goEff3;
    // The layers whose colliders the blast collects (bit n = layer n).
    uint32_t layerMask = 1;

    // Starts the flight; Explode follows at its end.
    void Init();
    void Explode();

    bool exploded() const { return exploded_; }

private:
    void MarkHit(const engine::GameObject& at);

    engine::Tween flight_;
    bool exploded_ = false;
};

}  // namespace game
