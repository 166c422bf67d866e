#pragma once
// A straight stream: _BulletNum bullets one after another at _Angle, with
// _BetweenDelay pattern seconds between two bullets.
#include "bullets/qev_base_shot.h"
#include "engine/routine.h"

namespace game {

class QevLinearShot : public QevBaseShot {
public:
    static constexpr const char* kTypeName = "QevLinearShot";

    float Angle = 180.0f;
    float BetweenDelay = 0.1f;

    static void Describe(engine::Schema& s);

    void Shot() override;
    // One stream; its first bullet leaves inside the call that starts it.
    engine::Routine ShotRoutine();
};

}  // namespace game
