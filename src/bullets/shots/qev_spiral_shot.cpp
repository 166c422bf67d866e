/*
 * Registers the spiral's settings after the base shot's; the angles are computed in the header's
 * Line::Bullet.
 */
#include "bullets/shots/qev_spiral_shot.h"

namespace game {

void QevSpiralShot::Describe(engine::Schema& s) {
    QevBaseShot::Describe(s);
    s.Field("_StartAngle", &QevSpiralShot::StartAngle)
        .Field("_ShiftAngle", &QevSpiralShot::ShiftAngle)
        .Field("_BetweenDelay", &QevSpiralShot::BetweenDelay);
}

}  // namespace game
