#include "bullets/shots/qev_spiral_multi_shot.h"

#include "bullets/qev_bullet.h"
#include "engine/game_object.h"
#include "engine/log.h"

namespace game {

void QevSpiralMultiShot::Describe(engine::Schema& s) {
    QevBaseShot::Describe(s);
    s.Field("_SpiralWayNum", &QevSpiralMultiShot::SpiralWayNum)
        .Field("_StartAngle", &QevSpiralMultiShot::StartAngle)
        .Field("_ShiftAngle", &QevSpiralMultiShot::ShiftAngle)
        .Field("_BetweenDelay", &QevSpiralMultiShot::BetweenDelay);
}

void QevSpiralMultiShot::Shot() { StartRoutine(ShotRoutine()); }

engine::Routine QevSpiralMultiShot::ShotRoutine() {
    if (BulletNum < 1 || BulletSpeed <= 0 || SpiralWayNum < 1) {
        engine::Log::Warning("Cannot shot because BulletNum or BulletSpeed or SpiralWayNum is not set.");
        co_return;
    }
    if (shooting_) co_return;
    shooting_ = true;
    // The spacing is fixed for the run; a later change of the arm count only
    // changes where volleys break and how far the shift has come.
    const float armStep = 360.0f / float(SpiralWayNum);
    int32_t arm = 0;
    for (int32_t i = 0; i < BulletNum; ++i) {
        if (arm >= SpiralWayNum) {
            arm = 0;
            if (BetweenDelay > 0) co_await StartRoutine(QevUtil::WaitPatternSeconds(BetweenDelay));
        }
        // The arm count is read again after a wait, so guard the division.
        const int32_t arms = SpiralWayNum < 1 ? 1 : SpiralWayNum;
        QevBullet* bullet = TakeBullet(transform().position(), transform().rotation(), false);
        if (!bullet) break;
        const float angle = StartAngle + armStep * float(arm) + ShiftAngle * float(i / arms);
        FireBullet(bullet, BulletSpeed, angle, false, {}, 0, false, 0, 0);
        ScheduleAutoRelease(&bullet->gameObject());
        ++arm;
    }
    FinishShot();
}

}  // namespace game
