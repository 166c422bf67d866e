#pragma once
// What every ship of the demo has: a speed, an explosion left where it is
// destroyed, and the animator its hits play on.
#include "bullets/qev_behaviour.h"
#include "engine/handle.h"
#include "engine/schema.h"

namespace engine {
class Animator;
}

namespace game {

class QevSpaceship : public QevBehaviour {
public:
    static constexpr const char* kTypeName = "QevSpaceship";
    static void Describe(engine::Schema& s);

    float Speed = 0;
    engine::ObjectHandle ExplosionTemplate{};
    engine::Handle<engine::Animator> animator{};

    // A new copy of the explosion at the ship's pose, without a parent.
    void Explosion();
    engine::Animator* GetAnimator() const;

    void Start() override;
};

}  // namespace game
