#pragma once
// N-way fans centred on a target.
#include "bullets/shots/qev_lock_on_shot.h"
#include "bullets/shots/qev_nway_shot.h"

namespace game {

class QevNwayLockOnShot : public QevLockOnShot<QevNwayShot, &QevNwayShot::CenterAngle> {
public:
    static constexpr const char* kTypeName = "QevNwayLockOnShot";
    static void Describe(engine::Schema& s) { DescribeLockOn(s); }
};

}  // namespace game
