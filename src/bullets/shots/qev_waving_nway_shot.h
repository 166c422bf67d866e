#pragma once
// Fans whose centre swings to and fro: lines of _WayNum bullets about a wave
// centre that moves sinusoidally about _WaveCenterAngle, driven by the
// pattern timer's frame count, so successive lines sweep side to side.
#include "bullets/shots/qev_line_shot.h"

namespace game {

class QevWavingNwayShot : public QevLineShot<QevWavingNwayShot> {
public:
    static constexpr const char* kTypeName = "QevWavingNwayShot";

    int32_t WayNum = 5;
    float WaveCenterAngle = 180.0f;
    float WaveRangeSize = 40.0f;
    float WaveSpeed = 5.0f;
    float BetweenAngle = 5.0f;
    float NextLineDelay = 0.1f;

    static void Describe(engine::Schema& s);

    // Where the wave stands at this frame count, as the settings stand now.
    float WaveCentre(float frameCount) const;

    struct Line : FanLines {
        static Launch Bullet(const QevWavingNwayShot& s, int32_t way, int32_t index);
    };
};

}  // namespace game
