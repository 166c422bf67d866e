/*
 * Adds no firing code of its own: the lock-on base is handed the wave fan and its CenterAngle as
 * the angle to aim.
 */
#pragma once
// Snaking fans centred on a target.
#include "bullets/shots/qev_lock_on_shot.h"
#include "bullets/shots/qev_sin_wave_bullet_nway_shot.h"

namespace game {

class QevSinWaveBulletNwayLockOnShot : public QevLockOnShot<QevSinWaveBulletNwayShot, &QevSinWaveBulletNwayShot::CenterAngle> {
public:
    static constexpr const char* kTypeName = "QevSinWaveBulletNwayLockOnShot";
    static void Describe(engine::Schema& s) { DescribeLockOn(s); }
};

}  // namespace game
