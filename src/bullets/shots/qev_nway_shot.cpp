#include "bullets/shots/qev_nway_shot.h"

#include "bullets/qev_bullet.h"
#include "engine/game_object.h"
#include "engine/log.h"

namespace game {

void QevNwayShot::Describe(engine::Schema& s) {
    QevBaseShot::Describe(s);
    s.Field("_WayNum", &QevNwayShot::WayNum)
        .Field("_CenterAngle", &QevNwayShot::CenterAngle)
        .Field("_BetweenAngle", &QevNwayShot::BetweenAngle)
        .Field("_NextLineDelay", &QevNwayShot::NextLineDelay);
}

void QevNwayShot::Shot() { StartRoutine(ShotRoutine()); }

float QevNwayShot::WayAngle(int32_t way) const { return QevUtil::FanAngle(way, WayNum, CenterAngle, BetweenAngle); }

engine::Routine QevNwayShot::ShotRoutine() {
    if (BulletNum < 1 || BulletSpeed <= 0 || WayNum < 1) {
        engine::Log::Warning("Cannot shot because BulletNum or BulletSpeed or WayNum is not set.");
        co_return;
    }
    if (shooting_) co_return;
    shooting_ = true;
    int32_t fired = 0;
    int32_t way = 0;
    while (fired < BulletNum) {
        if (way >= WayNum) {
            way = 0;
            if (NextLineDelay > 0) co_await StartRoutine(QevUtil::WaitPatternSeconds(NextLineDelay));
        }
        QevBullet* bullet = TakeBullet(transform().position(), transform().rotation(), false);
        if (!bullet) break;
        FireBullet(bullet, BulletSpeed, WayAngle(way), false, {}, 0, false, 0, 0);
        ScheduleAutoRelease(&bullet->gameObject());
        ++way;
        ++fired;
    }
    FinishShot();
}

}  // namespace game
