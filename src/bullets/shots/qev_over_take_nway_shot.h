#pragma once
// Fans that overtake each other: line n flies _DiffSpeed x n faster than the
// first and is turned n x _ShiftAngle, lines _NextLineDelay apart.
#include "bullets/shots/qev_line_shot.h"

namespace game {

class QevOverTakeNwayShot : public QevLineShot<QevOverTakeNwayShot> {
public:
    static constexpr const char* kTypeName = "QevOverTakeNwayShot";

    int32_t WayNum = 8;
    float CenterAngle = 180.0f;
    float BetweenAngle = 10.0f;
    float DiffSpeed = 0.5f;
    float ShiftAngle = 0.0f;
    float NextLineDelay = 0.1f;

    static void Describe(engine::Schema& s);

    // Each further line flies faster and is turned further than the last.
    struct Line : FanLines {
        float speed = 0;
        float shift = 0;
        void Begin(const QevOverTakeNwayShot& s) { speed = s.BulletSpeed; }
        void StartLine(const QevOverTakeNwayShot& s);
        Launch Bullet(const QevOverTakeNwayShot& s, int32_t way, int32_t) const {
            return {speed, QevUtil::FanAngle(way, s.WayNum, s.CenterAngle, s.BetweenAngle) + shift};
        }
    };
};

}  // namespace game
