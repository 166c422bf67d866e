#pragma once
// Fans that turn: lines of _WayNum bullets _BetweenAngle apart, line n about
// _StartAngle + n x _ShiftAngle, lines _NextLineDelay pattern seconds apart.
#include "bullets/qev_base_shot.h"
#include "engine/routine.h"

namespace game {

class QevSpiralNwayShot : public QevBaseShot {
public:
    static constexpr const char* kTypeName = "QevSpiralNwayShot";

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
