#pragma once
// Several spiral arms at once: each volley puts one bullet on every arm, the
// arms 360 / _SpiralWayNum apart, and the whole set turns _ShiftAngle from
// one volley to the next, _BetweenDelay pattern seconds later.
#include "bullets/qev_base_shot.h"
#include "engine/routine.h"

namespace game {

class QevSpiralMultiShot : public QevBaseShot {
public:
    static constexpr const char* kTypeName = "QevSpiralMultiShot";

    int32_t SpiralWayNum = 4;
    float StartAngle = 180.0f;
    float ShiftAngle = 5.0f;
    float BetweenDelay = 0.2f;

    static void Describe(engine::Schema& s);

    void Shot() override;
    engine::Routine ShotRoutine();
};

}  // namespace game
