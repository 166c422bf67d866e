#pragma once
// Fans of bullets that snake as they fly: every bullet is launched in wave
// mode, its heading swinging _WaveRangeSize wide about its launch angle.
#include "bullets/shots/qev_line_shot.h"

namespace game {

class QevSinWaveBulletNwayShot : public QevLineShot<QevSinWaveBulletNwayShot> {
public:
    static constexpr const char* kTypeName = "QevSinWaveBulletNwayShot";

    int32_t WayNum = 4;
    float CenterAngle = 180.0f;
    float WaveRangeSize = 40.0f;
    float WaveSpeed = 10.0f;
    float BetweenAngle = 10.0f;
    float NextLineDelay = 0.1f;

    static void Describe(engine::Schema& s);

    // Launched in wave mode: the bullets snake about their fan angle.
    struct Line : FanLines {
        static Launch Bullet(const QevSinWaveBulletNwayShot& s, int32_t way, int32_t) {
            return {s.BulletSpeed, QevUtil::FanAngle(way, s.WayNum, s.CenterAngle, s.BetweenAngle), true, s.WaveSpeed,
                    s.WaveRangeSize};
        }
    };
};

}  // namespace game
