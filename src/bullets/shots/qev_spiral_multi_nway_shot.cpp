/*
 * Registers the settings and places each fan of a multi-arm spiral. PauseBeforeLine moves on to
 * the next arm, and Bullet then reads that arm to find the fan's centre.
 */
#include "bullets/shots/qev_spiral_multi_nway_shot.h"

namespace game {

void QevSpiralMultiNwayShot::Describe(engine::Schema& s) {
    QevBaseShot::Describe(s);
    s.Field("_SpiralWayNum", &QevSpiralMultiNwayShot::SpiralWayNum)
        .Field("_WayNum", &QevSpiralMultiNwayShot::WayNum)
        .Field("_StartAngle", &QevSpiralMultiNwayShot::StartAngle)
        .Field("_ShiftAngle", &QevSpiralMultiNwayShot::ShiftAngle)
        .Field("_BetweenAngle", &QevSpiralMultiNwayShot::BetweenAngle)
        .Field("_NextLineDelay", &QevSpiralMultiNwayShot::NextLineDelay);
}

// Advances arm as well as answering, so it must run exactly once between two fans; false leaves
// seconds untouched.
bool QevSpiralMultiNwayShot::Line::PauseBeforeLine(const QevSpiralMultiNwayShot& s, float& seconds) {
    ++arm;
    if (arm < s.SpiralWayNum) return false;
    arm = 0;
    return FanLines::PauseBeforeLine(s, seconds);
}

QevSpiralMultiNwayShot::Launch QevSpiralMultiNwayShot::Line::Bullet(const QevSpiralMultiNwayShot& s, int32_t way,
                                                                    int32_t index) const {
    // The shift counts fans over the whole shot, so neighbouring arms of one
    // volley differ by the spacing plus one shift.
    const int32_t fan = index / (s.WayNum < 1 ? 1 : s.WayNum);
    // With the defaults, bullet 5 opens fan 1 on arm 1, so the centre is 180 + 90 + 5 = 275.
    const float centre = s.StartAngle + armStep * float(arm) + s.ShiftAngle * float(fan);
    return {s.BulletSpeed, QevUtil::FanAngle(way, s.WayNum, centre, s.BetweenAngle)};
}

}  // namespace game
