#pragma once
// Fans that overtake each other: line n flies _DiffSpeed x n faster than the
// first and is turned n x _ShiftAngle, lines _NextLineDelay apart.
#include "bullets/qev_base_shot.h"
#include "engine/routine.h"

namespace game {

class QevOverTakeNwayShot : public QevBaseShot {
public:
    static constexpr const char* kTypeName = "QevOverTakeNwayShot";

    int32_t WayNum = 8;
    float CenterAngle = 180.0f;
    float BetweenAngle = 10.0f;
    float DiffSpeed = 0.5f;
    float ShiftAngle = 0.0f;
    float NextLineDelay = 0.1f;

    static void Describe(engine::Schema& s);

    void Shot() override;
    engine::Routine ShotRoutine();
};

}  // namespace game
