#pragma once
// One spiral arm: bullet i at _StartAngle + i x _ShiftAngle, _BetweenDelay
// pattern seconds after the one before.
#include "bullets/qev_base_shot.h"
#include "engine/routine.h"

namespace game {

class QevSpiralShot : public QevBaseShot {
public:
    static constexpr const char* kTypeName = "QevSpiralShot";

    float StartAngle = 180.0f;
    float ShiftAngle = 5.0f;
    float BetweenDelay = 0.2f;

    static void Describe(engine::Schema& s);

    void Shot() override;
    // One run; its first bullet leaves inside the call that starts it.
    engine::Routine ShotRoutine();
};

}  // namespace game
