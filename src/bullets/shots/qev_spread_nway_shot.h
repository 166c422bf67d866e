#pragma once
// Several fans at once, each line _DiffSpeed slower than the one before, so
// the lines that leave together draw apart in flight. The whole shot leaves
// in the call.
#include "bullets/shots/qev_line_shot.h"

namespace game {

class QevSpreadNwayShot : public QevLineShot<QevSpreadNwayShot> {
public:
    static constexpr const char* kTypeName = "QevSpreadNwayShot";

    int32_t WayNum = 8;
    float CenterAngle = 180.0f;
    float BetweenAngle = 10.0f;
    float DiffSpeed = 0.5f;

    static void Describe(engine::Schema& s);

    // The lines do not wait for each other; each leaves slower than the last.
    struct Line : FanLines {
        float speed = 0;
        void Begin(const QevSpreadNwayShot& s) { speed = s.BulletSpeed; }
        bool PauseBeforeLine(const QevSpreadNwayShot& s, float& seconds);
        Launch Bullet(const QevSpreadNwayShot& s, int32_t way, int32_t) const {
            return {speed, QevUtil::FanAngle(way, s.WayNum, s.CenterAngle, s.BetweenAngle)};
        }
    };
};

}  // namespace game
