#pragma once
// Spread fans centred on a target; the whole spread leaves inside Shot, so re-aiming never gets a later line to turn.
#include "bullets/shots/qev_lock_on_shot.h"
#include "bullets/shots/qev_spread_nway_shot.h"

namespace game {

class QevSpreadNwayLockOnShot : public QevLockOnShot<QevSpreadNwayShot, &QevSpreadNwayShot::CenterAngle> {
public:
    static constexpr const char* kTypeName = "QevSpreadNwayLockOnShot";
    static void Describe(engine::Schema& s) { DescribeLockOn(s); }
};

}  // namespace game
