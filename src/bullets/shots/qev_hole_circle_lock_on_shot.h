#pragma once
// A ring whose gap faces a target: aimed and fired whole inside each Shot.
#include "bullets/shots/qev_aim_once_lock_on_shot.h"
#include "bullets/shots/qev_hole_circle_shot.h"

namespace game {

class QevHoleCircleLockOnShot
    : public QevAimOnceLockOnShot<QevHoleCircleShot, &QevHoleCircleShot::HoleCenterAngle> {
public:
    static constexpr const char* kTypeName = "QevHoleCircleLockOnShot";
    static void Describe(engine::Schema& s) { DescribeLockOn(s); }
};

}  // namespace game
