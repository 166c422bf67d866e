/*
 * Sends a run of bullets along one angle from a coroutine that Shot starts, pausing in pattern
 * time between them.
 */
#include "bullets/shots/qev_linear_shot.h"

#include "bullets/qev_bullet.h"
#include "engine/game_object.h"
#include "engine/log.h"

namespace game {

void QevLinearShot::Describe(engine::Schema& s) {
    QevBaseShot::Describe(s);
    s.Field("_Angle", &QevLinearShot::Angle).Field("_BetweenDelay", &QevLinearShot::BetweenDelay);
}

void QevLinearShot::Shot() { StartRoutine(ShotRoutine()); }

engine::Routine QevLinearShot::ShotRoutine() {
    if (BulletNum < 1 || BulletSpeed <= 0) {
        engine::Log::Warning("Cannot shot because BulletNum or BulletSpeed is not set.");
        co_return;
    }
    // A call during a run ends here and leaves that run untouched.
    if (shooting_) co_return;
    shooting_ = true;
    int32_t fired = 0;
    for (;;) {
        QevBullet* bullet = TakeBullet(transform().position(), transform().rotation(), false);
        if (!bullet) break;
        // Angle is read at each launch, so a lock-on type that turns it mid-run steers the bullets
        // still to leave.
        FireBullet(bullet, BulletSpeed, Angle, false, {}, 0, false, 0, 0);
        ScheduleAutoRelease(bullet);
        ++fired;
        if (fired >= BulletNum) break;
        // With a delay of 0 or less the whole stream leaves in one frame.
        if (BetweenDelay > 0) co_await StartRoutine(QevUtil::WaitPatternSeconds(BetweenDelay));
    }
    FinishShot();
}

}  // namespace game
