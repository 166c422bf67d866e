#include "bullets/shots/qev_spiral_shot.h"

#include "bullets/qev_bullet.h"
#include "engine/game_object.h"
#include "engine/log.h"

namespace game {

void QevSpiralShot::Describe(engine::Schema& s) {
    QevBaseShot::Describe(s);
    s.Field("_StartAngle", &QevSpiralShot::StartAngle)
        .Field("_ShiftAngle", &QevSpiralShot::ShiftAngle)
        .Field("_BetweenDelay", &QevSpiralShot::BetweenDelay);
}

void QevSpiralShot::Shot() { StartRoutine(ShotRoutine()); }

engine::Routine QevSpiralShot::ShotRoutine() {
    if (BulletNum < 1 || BulletSpeed <= 0) {
        engine::Log::Warning("Cannot shot because BulletNum or BulletSpeed is not set.");
        co_return;
    }
    if (shooting_) co_return;
    shooting_ = true;
    for (int32_t i = 0; i < BulletNum; ++i) {
        if (i > 0 && BetweenDelay > 0) co_await StartRoutine(QevUtil::WaitPatternSeconds(BetweenDelay));
        QevBullet* bullet = TakeBullet(transform().position(), transform().rotation(), false);
        if (!bullet) break;
        FireBullet(bullet, BulletSpeed, StartAngle + ShiftAngle * float(i), false, {}, 0, false, 0, 0);
        ScheduleAutoRelease(&bullet->gameObject());
    }
    FinishShot();
}

}  // namespace game
