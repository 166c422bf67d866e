#pragma once
// Hands a pooled particle effect back to the effects pool once it has run
// for its particle system's duration (game time), each time the pool hands
// it out, even if particles are still in the air. `parent` names the object
// to hand back instead, when the effect is part of a larger one.
#include "engine/component.h"
#include "engine/handle.h"
#include "engine/schema.h"

namespace engine {
class ParticleSystem;
}

namespace game {

class ParticleControl : public engine::Component {
public:
    static constexpr const char* kTypeName = "ParticleControl";
    static void Describe(engine::Schema& s);

    engine::ObjectHandle parent;

    // Back to the pool: `parent` when set, else the particle system's object.
    void Hide();
    // The particle system's duration, read once and kept (0 without one).
    float Duration();

    void OnEnable() override;
    void OnDisable() override;

private:
    engine::ParticleSystem* Particles();

    engine::Handle<engine::ParticleSystem> particles_;
    float duration_ = 0;
};

}  // namespace game
