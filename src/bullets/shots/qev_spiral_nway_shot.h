#pragma once
// Fans that turn: lines of _WayNum bullets _BetweenAngle apart, line n about
// _StartAngle + n x _ShiftAngle, lines _NextLineDelay pattern seconds apart.
#include "bullets/shots/qev_line_shot.h"

namespace game {

class QevSpiralNwayShot : public QevLineShot<QevSpiralNwayShot> {
public:
    static constexpr const char* kTypeName = "QevSpiralNwayShot";

    int32_t WayNum = 5;
    float StartAngle = 180.0f;
    float ShiftAngle = 5.0f;
    float BetweenAngle = 5.0f;
    float NextLineDelay = 0.1f;

    static void Describe(engine::Schema& s);

    struct Line : FanLines {
        static Launch Bullet(const QevSpiralNwayShot& s, int32_t way, int32_t index);
    };
};

}  // namespace game
