#pragma once
// Fans: lines of _WayNum bullets _BetweenAngle apart about _CenterAngle, all
// of a line in one frame, lines _NextLineDelay pattern seconds apart, until
// _BulletNum bullets in all have left.
#include "bullets/shots/qev_line_shot.h"

namespace game {

class QevNwayShot : public QevLineShot<QevNwayShot> {
public:
    static constexpr const char* kTypeName = "QevNwayShot";

    int32_t WayNum = 5;
    float CenterAngle = 180.0f;
    float BetweenAngle = 10.0f;
    float NextLineDelay = 0.1f;

    static void Describe(engine::Schema& s);

    // The angle of way `way` of a line, as the settings stand now.
    float WayAngle(int32_t way) const;

    struct Line : FanLines {
        static Launch Bullet(const QevNwayShot& s, int32_t way, int32_t) { return {s.BulletSpeed, s.WayAngle(way)}; }
    };
};

}  // namespace game
