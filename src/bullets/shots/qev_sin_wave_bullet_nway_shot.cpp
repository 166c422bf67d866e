#include "bullets/shots/qev_sin_wave_bullet_nway_shot.h"

#include "bullets/qev_bullet.h"
#include "engine/game_object.h"
#include "engine/log.h"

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

void QevSinWaveBulletNwayShot::Shot() { StartRoutine(ShotRoutine()); }

engine::Routine QevSinWaveBulletNwayShot::ShotRoutine() {
    if (BulletNum < 1 || BulletSpeed <= 0 || WayNum < 1) {
        engine::Log::Warning("Cannot shot because BulletNum or BulletSpeed or WayNum is not set.");
        co_return;
    }
    if (shooting_) co_return;
    shooting_ = true;
    int32_t way = 0;
    for (int32_t i = 0; i < BulletNum; ++i) {
        if (way >= WayNum) {
            way = 0;
            if (NextLineDelay > 0) co_await StartRoutine(QevUtil::WaitPatternSeconds(NextLineDelay));
        }
        QevBullet* bullet = TakeBullet(transform().position(), transform().rotation(), false);
        if (!bullet) break;
        FireBullet(bullet, BulletSpeed, QevUtil::FanAngle(way, WayNum, CenterAngle, BetweenAngle), false, {}, 0, true,
                   WaveSpeed, WaveRangeSize);
        ScheduleAutoRelease(&bullet->gameObject());
        ++way;
    }
    FinishShot();
}

}  // namespace game
