#include "bullets/shots/qev_spread_nway_shot.h"

#include <cmath>

namespace game {

void QevSpreadNwayShot::Describe(engine::Schema& s) {
    QevBaseShot::Describe(s);
    s.Field("_WayNum", &QevSpreadNwayShot::WayNum)
        .Field("_CenterAngle", &QevSpreadNwayShot::CenterAngle)
        .Field("_BetweenAngle", &QevSpreadNwayShot::BetweenAngle)
        .Field("_DiffSpeed", &QevSpreadNwayShot::DiffSpeed);
}

bool QevSpreadNwayShot::Line::PauseBeforeLine(const QevSpreadNwayShot& s, float&) {
    // Slower line by line, but a line never stops or flies backwards: once a
    // step would reach 0 the lines keep the last speed.
    speed -= s.DiffSpeed;
    // speed was above 0 before the step, so at most two additions bring it
    // back above 0 (the second only when rounding lands on 0).
    for (int guard = 0; speed <= 0 && guard < 4; ++guard) speed += std::fabs(s.DiffSpeed);
    return false;
}

}  // namespace game
