#include "bullets/shots/qev_hole_circle_shot.h"

#include "bullets/qev_bullet.h"
#include "engine/game_object.h"
#include "engine/log.h"

namespace game {

void QevHoleCircleShot::Describe(engine::Schema& s) {
    QevBaseShot::Describe(s);
    s.Field("_HoleCenterAngle", &QevHoleCircleShot::HoleCenterAngle).Field("_HoleSize", &QevHoleCircleShot::HoleSize);
}

void QevHoleCircleShot::Shot() {
    if (BulletNum < 1 || BulletSpeed <= 0) {
        engine::Log::Warning("Cannot shot because BulletNum or BulletSpeed is not set.");
        return;
    }
    HoleCenterAngle = QevUtil::WrapAngle360(HoleCenterAngle);
    const float centre = HoleCenterAngle;
    const float step = 360.0f / float(BulletNum);
    const float half = HoleSize * 0.5f;
    // The places run 0 up to 360 and the gap is not wrapped: a gap reaching
    // past either end only covers its part inside the turn.
    for (int32_t i = 0; i < BulletNum; ++i) {
        const float angle = step * float(i);
        if (centre - half <= angle && angle <= centre + half) continue;
        QevBullet* bullet = TakeBullet(transform().position(), transform().rotation(), false);
        if (!bullet) break;
        FireBullet(bullet, BulletSpeed, angle, false, {}, 0, false, 0, 0);
        ScheduleAutoRelease(bullet);
    }
    FinishShot();
}

}  // namespace game
