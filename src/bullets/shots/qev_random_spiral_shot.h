#pragma once
// A random spray along one turning spiral: bullet i is drawn in a narrow
// sector about _StartAngle + i x _ShiftAngle, at a random speed, after a
// random pause.
#include "bullets/qev_base_shot.h"
#include "engine/routine.h"

namespace game {

class QevRandomSpiralShot : public QevBaseShot {
public:
    static constexpr const char* kTypeName = "QevRandomSpiralShot";

    float StartAngle = 180.0f;
    float ShiftAngle = 5.0f;
    float RandomRangeSize = 30.0f;
    float RandomSpeedMin = 1.0f;
    float RandomSpeedMax = 3.0f;
    float RandomDelayMin = 0.01f;
    float RandomDelayMax = 0.1f;

    static void Describe(engine::Schema& s);

    void Shot() override;
    engine::Routine ShotRoutine();
};

}  // namespace game
