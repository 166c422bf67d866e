/*
 * Registers the wave fan's settings under their data names, after those of the base shot.
 * Line::Bullet in the header reads all of them but the line delay for each launch.
 */
#include "bullets/shots/qev_sin_wave_bullet_nway_shot.h"

namespace game {

void QevSinWaveBulletNwayShot::Describe(engine::Schema& s) {
    QevBaseShot::Describe(s);
    s.Field("_WayNum", &QevSinWaveBulletNwayShot::WayNum)
        .Field("_CenterAngle", &QevSinWaveBulletNwayShot::CenterAngle)
        .Field("_WaveRangeSize", &QevSinWaveBulletNwayShot::WaveRangeSize)
        .Field("_WaveSpeed", &QevSinWaveBulletNwayShot::WaveSpeed)
        .Field("_BetweenAngle", &QevSinWaveBulletNwayShot::BetweenAngle)
        .Field("_NextLineDelay", &QevSinWaveBulletNwayShot::NextLineDelay);
}

}  // namespace game
