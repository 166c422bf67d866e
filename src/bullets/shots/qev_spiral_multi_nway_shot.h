#pragma once
// N-way fans on several spiral arms: _SpiralWayNum fans of _WayNum bullets
// make a volley, the arms 360 / _SpiralWayNum apart, and every further fan
// (not volley) turns a further _ShiftAngle; volleys _NextLineDelay apart.
#include "bullets/qev_base_shot.h"
#include "engine/routine.h"

namespace game {

class QevSpiralMultiNwayShot : public QevBaseShot {
public:
    static constexpr const char* kTypeName = "QevSpiralMultiNwayShot";

    int32_t SpiralWayNum = 4;
    int32_t WayNum = 5;
    float StartAngle = 180.0f;
    float ShiftAngle = 5.0f;
    float BetweenAngle = 5.0f;
    float NextLineDelay = 0.1f;

    static void Describe(engine::Schema& s);

    void Shot() override;
    engine::Routine ShotRoutine();
};

}  // namespace game
