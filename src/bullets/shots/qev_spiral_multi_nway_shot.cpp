#include "bullets/shots/qev_spiral_multi_nway_shot.h"

#include "bullets/qev_bullet.h"
#include "engine/game_object.h"
#include "engine/log.h"

namespace game {

void QevSpiralMultiNwayShot::Describe(engine::Schema& s) {
    QevBaseShot::Describe(s);
    s.Field("_SpiralWayNum", &QevSpiralMultiNwayShot::SpiralWayNum)
        .Field("_WayNum", &QevSpiralMultiNwayShot::WayNum)
        .Field("_StartAngle", &QevSpiralMultiNwayShot::StartAngle)
        .Field("_ShiftAngle", &QevSpiralMultiNwayShot::ShiftAngle)
        .Field("_BetweenAngle", &QevSpiralMultiNwayShot::BetweenAngle)
        .Field("_NextLineDelay", &QevSpiralMultiNwayShot::NextLineDelay);
}

void QevSpiralMultiNwayShot::Shot() { StartRoutine(ShotRoutine()); }

engine::Routine QevSpiralMultiNwayShot::ShotRoutine() {
    if (BulletNum < 1 || BulletSpeed <= 0 || WayNum < 1 || SpiralWayNum < 1) {
        engine::Log::Warning("Cannot shot because BulletNum or BulletSpeed or WayNum or SpiralWayNum is not set.");
        co_return;
    }
    if (shooting_) co_return;
    shooting_ = true;
    const float armStep = 360.0f / float(SpiralWayNum);
    int32_t way = 0;
    int32_t arm = 0;
    for (int32_t i = 0; i < BulletNum; ++i) {
        if (way >= WayNum) {
            way = 0;
            ++arm;
            if (arm >= SpiralWayNum) {
                arm = 0;
                if (NextLineDelay > 0) co_await StartRoutine(QevUtil::WaitPatternSeconds(NextLineDelay));
            }
        }
        QevBullet* bullet = TakeBullet(transform().position(), transform().rotation(), false);
        if (!bullet) break;
        // The shift counts fans over the whole shot, so neighbouring arms of
        // one volley differ by the spacing plus one shift.
        const int32_t fan = i / (WayNum < 1 ? 1 : WayNum);
        const float centre = StartAngle + armStep * float(arm) + ShiftAngle * float(fan);
        FireBullet(bullet, BulletSpeed, QevUtil::FanAngle(way, WayNum, centre, BetweenAngle), false, {}, 0, false, 0,
                   0);
        ScheduleAutoRelease(&bullet->gameObject());
        ++way;
    }
    FinishShot();
}

}  // namespace game
