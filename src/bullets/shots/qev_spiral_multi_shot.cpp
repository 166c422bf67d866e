/*
 * Registers the settings and works out each bullet's angle from its arm and its volley, using the
 * arm spacing stored by Begin.
 */
#include "bullets/shots/qev_spiral_multi_shot.h"

namespace game {

void QevSpiralMultiShot::Describe(engine::Schema& s) {
    QevBaseShot::Describe(s);
    s.Field("_SpiralWayNum", &QevSpiralMultiShot::SpiralWayNum)
        .Field("_StartAngle", &QevSpiralMultiShot::StartAngle)
        .Field("_ShiftAngle", &QevSpiralMultiShot::ShiftAngle)
        .Field("_BetweenDelay", &QevSpiralMultiShot::BetweenDelay);
}

QevSpiralMultiShot::Launch QevSpiralMultiShot::Line::Bullet(const QevSpiralMultiShot& s, int32_t arm,
                                                            int32_t index) const {
    // The arm count is read again after a wait, so guard the division.
    const int32_t arms = s.SpiralWayNum < 1 ? 1 : s.SpiralWayNum;
    // Whole-number division gives one volley a common turn: with the defaults, index 9 on arm 1 is
    // volley 2, at 180 + 90 + 10 = 280.
    return {s.BulletSpeed, s.StartAngle + armStep * float(arm) + s.ShiftAngle * float(index / arms)};
}

}  // namespace game
