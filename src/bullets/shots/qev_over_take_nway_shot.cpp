#include "bullets/shots/qev_over_take_nway_shot.h"

#include "bullets/qev_bullet.h"
#include "engine/game_object.h"
#include "engine/log.h"

namespace game {

void QevOverTakeNwayShot::Describe(engine::Schema& s) {
    QevBaseShot::Describe(s);
    s.Field("_WayNum", &QevOverTakeNwayShot::WayNum)
        .Field("_CenterAngle", &QevOverTakeNwayShot::CenterAngle)
        .Field("_BetweenAngle", &QevOverTakeNwayShot::BetweenAngle)
        .Field("_DiffSpeed", &QevOverTakeNwayShot::DiffSpeed)
        .Field("_ShiftAngle", &QevOverTakeNwayShot::ShiftAngle)
        .Field("_NextLineDelay", &QevOverTakeNwayShot::NextLineDelay);
}

void QevOverTakeNwayShot::Shot() { StartRoutine(ShotRoutine()); }

engine::Routine QevOverTakeNwayShot::ShotRoutine() {
    if (BulletNum < 1 || BulletSpeed <= 0 || WayNum < 1) {
        engine::Log::Warning("Cannot shot because BulletNum or BulletSpeed or WayNum is not set.");
        co_return;
    }
    if (shooting_) co_return;
    shooting_ = true;
    int32_t way = 0;
    float speed = BulletSpeed;
    float shift = 0;
    for (int32_t i = 0; i < BulletNum; ++i) {
        if (way >= WayNum) {
            way = 0;
            if (NextLineDelay > 0) co_await StartRoutine(QevUtil::WaitPatternSeconds(NextLineDelay));
            // Speeds are passed on as they come: a negative step may slow
            // later lines to a stand and beyond.
            speed += DiffSpeed;
            shift += ShiftAngle;
        }
        QevBullet* bullet = TakeBullet(transform().position(), transform().rotation(), false);
        if (!bullet) break;
        const float angle = QevUtil::FanAngle(way, WayNum, CenterAngle, BetweenAngle) + shift;
        FireBullet(bullet, speed, angle, false, {}, 0, false, 0, 0);
        ScheduleAutoRelease(&bullet->gameObject());
        ++way;
    }
    FinishShot();
}

}  // namespace game
