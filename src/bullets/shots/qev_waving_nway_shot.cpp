#include "bullets/shots/qev_waving_nway_shot.h"

#include <cmath>

#include "bullets/qev_bullet.h"
#include "bullets/qev_timer.h"
#include "engine/game_object.h"
#include "engine/log.h"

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

void QevWavingNwayShot::Shot() { StartRoutine(ShotRoutine()); }

float QevWavingNwayShot::WaveCentre(float frameCount) const {
    // The phase belongs to the game's frame count, not to the shot: two
    // waving shots fired together swing together.
    return WaveCenterAngle + (WaveRangeSize * 0.5f) * engine::Sin((frameCount * WaveSpeed) / 100.0f);
}

engine::Routine QevWavingNwayShot::ShotRoutine() {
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
        const float centre = WaveCentre(QevTimer::Instance().FrameCount());
        // The wave only sets where each bullet leaves; the bullets fly straight.
        FireBullet(bullet, BulletSpeed, QevUtil::FanAngle(way, WayNum, centre, BetweenAngle), false, {}, 0, false, 0,
                   0);
        ScheduleAutoRelease(&bullet->gameObject());
        ++way;
    }
    FinishShot();
}

}  // namespace game
