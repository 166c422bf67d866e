/*
 * Fires a run of bullets one by one from a coroutine, turning each toward the target at the moment
 * it leaves and handing it that target to steer by. Shot only starts the routine; the settings
 * check and the refusal of a second run sit inside it.
 */
#include "bullets/shots/qev_homing_shot.h"

#include "bullets/qev_bullet.h"
#include "engine/game_object.h"
#include "engine/log.h"

namespace game {

void QevHomingShot::Describe(engine::Schema& s) {
    QevBaseShot::Describe(s);
    s.Field("_BetweenDelay", &QevHomingShot::BetweenDelay)
        .Field("_HomingAngleSpeed", &QevHomingShot::HomingAngleSpeed)
        .Field("_SetTargetFromTag", &QevHomingShot::SetTargetFromTag)
        .Field("_TargetTagName", &QevHomingShot::TargetTagName)
        .Field("_TargetTransform", &QevHomingShot::TargetTransform);
}

void QevHomingShot::Shot() { StartRoutine(ShotRoutine()); }

engine::Routine QevHomingShot::ShotRoutine() {
    if (BulletNum < 1 || BulletSpeed <= 0) {
        engine::Log::Warning("Cannot shot because BulletNum or BulletSpeed is not set.");
        co_return;
    }
    if (shooting_) co_return;
    shooting_ = true;
    int32_t fired = 0;
    for (;;) {
        QevBullet* bullet = TakeBullet(transform().position(), transform().rotation(), false);
        // Without a bullet the run ends early, but still goes through FinishShot.
        if (!bullet) break;
        // Looked up per bullet, so a target that appears mid-run is taken
        // up by the next bullet; without one the bullet flies up the plane.
        if (!TargetTransform.Get() && SetTargetFromTag) TargetTransform = QevUtil::FindTransformWithTag(TargetTagName);
        // Measured again for every bullet, since shooter and target may both have moved during the
        // wait.
        const float angle = QevUtil::AngleToward(gameObject().handle(), TargetTransform, AxisMove());
        FireBullet(bullet, BulletSpeed, angle, true, TargetTransform, HomingAngleSpeed, false, 0, 0);
        ScheduleAutoRelease(bullet);
        ++fired;
        // Tested before the wait, so no delay follows the last bullet: three bullets at 0.1 make
        // two waits.
        if (fired >= BulletNum) break;
        if (BetweenDelay > 0) co_await StartRoutine(QevUtil::WaitPatternSeconds(BetweenDelay));
    }
    FinishShot();
}

}  // namespace game
