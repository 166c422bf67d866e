#include "bullets/shots/qev_waving_nway_shot.h"

#include <cmath>

#include "bullets/qev_timer.h"

namespace game {

void QevWavingNwayShot::Describe(engine::Schema& s) {
    QevBaseShot::Describe(s);
    s.Field("_WayNum", &QevWavingNwayShot::WayNum)
        .Field("_WaveCenterAngle", &QevWavingNwayShot::WaveCenterAngle)
        .Field("_WaveRangeSize", &QevWavingNwayShot::WaveRangeSize)
        .Field("_WaveSpeed", &QevWavingNwayShot::WaveSpeed)
        .Field("_BetweenAngle", &QevWavingNwayShot::BetweenAngle)
        .Field("_NextLineDelay", &QevWavingNwayShot::NextLineDelay);
}

float QevWavingNwayShot::WaveCentre(float frameCount) const {
    // The phase belongs to the game's frame count, not to the shot: two
    // waving shots fired together swing together.
    return WaveCenterAngle + (WaveRangeSize * 0.5f) * engine::Sin((frameCount * WaveSpeed) / 100.0f);
}

QevWavingNwayShot::Launch QevWavingNwayShot::Line::Bullet(const QevWavingNwayShot& s, int32_t way, int32_t) {
    const float centre = s.WaveCentre(QevTimer::Instance().FrameCount());
    // The wave only sets where each bullet leaves; the bullets fly straight.
    return {s.BulletSpeed, QevUtil::FanAngle(way, s.WayNum, centre, s.BetweenAngle)};
}

}  // namespace game
