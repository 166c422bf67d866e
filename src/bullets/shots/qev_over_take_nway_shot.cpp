#include "bullets/shots/qev_over_take_nway_shot.h"

namespace game {

void QevOverTakeNwayShot::Describe(engine::Schema& s) {
    QevBaseShot::Describe(s);
    s.Field("_WayNum", &QevOverTakeNwayShot::WayNum)
        .Field("_CenterAngle", &QevOverTakeNwayShot::CenterAngle)
        .Field("_BetweenAngle", &QevOverTakeNwayShot::BetweenAngle)
        .Field("_DiffSpeed", &QevOverTakeNwayShot::DiffSpeed)
        .Field("_ShiftAngle", &QevOverTakeNwayShot::ShiftAngle)
        .Field("_NextLineDelay", &QevOverTakeNwayShot::NextLineDelay);
}

void QevOverTakeNwayShot::Line::StartLine(const QevOverTakeNwayShot& s) {
    // Speeds are passed on as they come: a negative step may slow later
    // lines to a stand and beyond.
    speed += s.DiffSpeed;
    shift += s.ShiftAngle;
}

}  // namespace game
