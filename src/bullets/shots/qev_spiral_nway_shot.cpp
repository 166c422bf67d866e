#include "bullets/shots/qev_spiral_nway_shot.h"

#include "bullets/qev_bullet.h"
#include "engine/game_object.h"
#include "engine/log.h"

namespace game {

void QevSpiralNwayShot::Describe(engine::Schema& s) {
    QevBaseShot::Describe(s);
    s.Field("_WayNum", &QevSpiralNwayShot::WayNum)
        .Field("_StartAngle", &QevSpiralNwayShot::StartAngle)
        .Field("_ShiftAngle", &QevSpiralNwayShot::ShiftAngle)
        .Field("_BetweenAngle", &QevSpiralNwayShot::BetweenAngle)
        .Field("_NextLineDelay", &QevSpiralNwayShot::NextLineDelay);
}

void QevSpiralNwayShot::Shot() { StartRoutine(ShotRoutine()); }

engine::Routine QevSpiralNwayShot::ShotRoutine() {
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
        // The way count is read again after a wait, so guard the division.
        const float line = StartAngle + ShiftAngle * float(i / (WayNum < 1 ? 1 : WayNum));
        FireBullet(bullet, BulletSpeed, QevUtil::FanAngle(way, WayNum, line, BetweenAngle), false, {}, 0, false, 0, 0);
        ScheduleAutoRelease(&bullet->gameObject());
        ++way;
    }
    FinishShot();
}

}  // namespace game
