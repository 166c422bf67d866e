/*
 * Registers the fan's settings and gives the inherited firing loop its angles.
 */
#include "bullets/shots/qev_nway_shot.h"

namespace game {

void QevNwayShot::Describe(engine::Schema& s) {
    QevBaseShot::Describe(s);
    s.Field("_WayNum", &QevNwayShot::WayNum)
        .Field("_CenterAngle", &QevNwayShot::CenterAngle)
        .Field("_BetweenAngle", &QevNwayShot::BetweenAngle)
        .Field("_NextLineDelay", &QevNwayShot::NextLineDelay);
}

// Worked out from the current settings, so turning CenterAngle mid-run moves the bullets still to
// come.
float QevNwayShot::WayAngle(int32_t way) const { return QevUtil::FanAngle(way, WayNum, CenterAngle, BetweenAngle); }

}  // namespace game
