/*
 * Registers the settings and aims each bullet of a turning fan, deriving the line from the running
 * bullet index, so no state is kept between lines.
 */
#include "bullets/shots/qev_spiral_nway_shot.h"

namespace game {

void QevSpiralNwayShot::Describe(engine::Schema& s) {
    QevBaseShot::Describe(s);
    s.Field("_WayNum", &QevSpiralNwayShot::WayNum)
        .Field("_StartAngle", &QevSpiralNwayShot::StartAngle)
        .Field("_ShiftAngle", &QevSpiralNwayShot::ShiftAngle)
        .Field("_BetweenAngle", &QevSpiralNwayShot::BetweenAngle)
        .Field("_NextLineDelay", &QevSpiralNwayShot::NextLineDelay);
}

QevSpiralNwayShot::Launch QevSpiralNwayShot::Line::Bullet(const QevSpiralNwayShot& s, int32_t way, int32_t index) {
    // The way count is read again after a wait, so guard the division.
    const float line = s.StartAngle + s.ShiftAngle * float(index / (s.WayNum < 1 ? 1 : s.WayNum));
    return {s.BulletSpeed, QevUtil::FanAngle(way, s.WayNum, line, s.BetweenAngle)};
}

}  // namespace game
