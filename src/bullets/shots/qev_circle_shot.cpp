#include "bullets/shots/qev_circle_shot.h"

#include "bullets/qev_bullet.h"
#include "engine/game_object.h"
#include "engine/log.h"

namespace game {

void QevCircleShot::Shot() {
    const int32_t n = BulletNum;
    if (n < 1 || BulletSpeed <= 0) {
        engine::Log::Warning("Cannot shot because BulletNum or BulletSpeed is not set.");
        return;
    }
    // The step is worked out once and multiplied, so the ring's angles are
    // exactly step x i whatever the count.
    const float step = 360.0f / float(n);
    for (int32_t i = 0; i < BulletNum; ++i) {
        QevBullet* bullet = TakeBullet(transform().position(), transform().rotation(), false);
        if (!bullet) break;
        FireBullet(bullet, BulletSpeed, step * float(i), false, {}, 0, false, 0, 0);
        ScheduleAutoRelease(bullet);
    }
    FinishShot();
}

}  // namespace game
