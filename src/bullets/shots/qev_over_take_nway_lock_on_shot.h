#pragma once
// Over-taking fans aimed at a target once per Shot. A Shot while lines are
// still leaving re-aims, and the running shot turns its remaining lines.
#include "bullets/shots/qev_aim_once_lock_on_shot.h"
#include "bullets/shots/qev_over_take_nway_shot.h"

namespace game {

class QevOverTakeNwayLockOnShot
    : public QevAimOnceLockOnShot<QevOverTakeNwayShot, &QevOverTakeNwayShot::CenterAngle> {
public:
    static constexpr const char* kTypeName = "QevOverTakeNwayLockOnShot";
    static void Describe(engine::Schema& s) { DescribeLockOn(s); }
};

}  // namespace game
