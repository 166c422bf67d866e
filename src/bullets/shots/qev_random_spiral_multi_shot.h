#pragma once
// Random sprays along several evenly spaced spiral arms: a volley puts one
// randomly drawn bullet on every arm, a random pause separates volleys, and
// all arms turn _ShiftAngle from one volley to the next.
#include "bullets/qev_base_shot.h"
#include "engine/routine.h"

namespace game {

class QevRandomSpiralMultiShot : public QevBaseShot {
public:
    static constexpr const char* kTypeName = "QevRandomSpiralMultiShot";

    int32_t SpiralWayNum = 4;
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
