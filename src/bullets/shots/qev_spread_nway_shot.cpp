#include "bullets/shots/qev_spread_nway_shot.h"

#include <cmath>

#include "bullets/qev_bullet.h"
#include "engine/game_object.h"
#include "engine/log.h"

namespace game {

void QevSpreadNwayShot::Describe(engine::Schema& s) {
    QevBaseShot::Describe(s);
    s.Field("_WayNum", &QevSpreadNwayShot::WayNum)
        .Field("_CenterAngle", &QevSpreadNwayShot::CenterAngle)
        .Field("_BetweenAngle", &QevSpreadNwayShot::BetweenAngle)
        .Field("_DiffSpeed", &QevSpreadNwayShot::DiffSpeed);
}

void QevSpreadNwayShot::Shot() { StartRoutine(ShotRoutine()); }

engine::Routine QevSpreadNwayShot::ShotRoutine() {
    if (BulletNum < 1 || BulletSpeed <= 0 || WayNum < 1) {
        engine::Log::Warning("Cannot shot because BulletNum or BulletSpeed or WayNum is not set.");
        co_return;
    }
    if (shooting_) co_return;
    shooting_ = true;
    int32_t way = 0;
    float speed = BulletSpeed;
    for (int32_t i = 0; i < BulletNum; ++i) {
        if (way >= WayNum) {
            // Slower line by line, but a line never stops or flies backwards:
            // once a step would reach 0 the lines keep the last speed.
            speed -= DiffSpeed;
            // speed was above 0 before the step, so at most two additions
            // bring it back above 0 (the second only when rounding lands on 0).
            for (int guard = 0; speed <= 0 && guard < 4; ++guard) speed += std::fabs(DiffSpeed);
            way = 0;
        }
        QevBullet* bullet = TakeBullet(transform().position(), transform().rotation(), false);
        if (!bullet) break;
        FireBullet(bullet, speed, QevUtil::FanAngle(way, WayNum, CenterAngle, BetweenAngle), false, {}, 0, false, 0,
                   0);
        ScheduleAutoRelease(&bullet->gameObject());
        ++way;
    }
    FinishShot();
    co_return;
}

}  // namespace game
