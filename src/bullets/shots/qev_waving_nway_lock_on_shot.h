#pragma once
// Waving fans swinging about the direction of a target.
#include "bullets/shots/qev_lock_on_shot.h"
#include "bullets/shots/qev_waving_nway_shot.h"

namespace game {

class QevWavingNwayLockOnShot : public QevLockOnShot<QevWavingNwayShot, &QevWavingNwayShot::WaveCenterAngle> {
public:
    static constexpr const char* kTypeName = "QevWavingNwayLockOnShot";
    static void Describe(engine::Schema& s) { DescribeLockOn(s); }
};

}  // namespace game
