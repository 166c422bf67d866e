#include "bullets/shots/qev_random_spiral_multi_shot.h"

namespace game {

void QevRandomSpiralMultiShot::Describe(engine::Schema& s) {
    QevBaseShot::Describe(s);
    s.Field("_SpiralWayNum", &QevRandomSpiralMultiShot::SpiralWayNum);
    DescribeSpray(s);
}

QevRandomSpiralMultiShot::Launch QevRandomSpiralMultiShot::Line::Bullet(const QevRandomSpiralMultiShot& s, int32_t arm,
                                                                        int32_t index) const {
    // The arm count is read again after a pause, so guard the division.
    const int32_t volley = index / (s.SpiralWayNum < 1 ? 1 : s.SpiralWayNum);
    return Draw(s, (s.StartAngle + armStep * float(arm)) + s.ShiftAngle * float(volley));
}

}  // namespace game
