#include "bullets/shots/qev_random_spiral_multi_shot.h"

#include "bullets/qev_bullet.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/random.h"

namespace game {

void QevRandomSpiralMultiShot::Describe(engine::Schema& s) {
    QevBaseShot::Describe(s);
    s.Field("_SpiralWayNum", &QevRandomSpiralMultiShot::SpiralWayNum)
        .Field("_StartAngle", &QevRandomSpiralMultiShot::StartAngle)
        .Field("_ShiftAngle", &QevRandomSpiralMultiShot::ShiftAngle)
        .Field("_RandomRangeSize", &QevRandomSpiralMultiShot::RandomRangeSize)
        .Field("_RandomSpeedMin", &QevRandomSpiralMultiShot::RandomSpeedMin)
        .Field("_RandomSpeedMax", &QevRandomSpiralMultiShot::RandomSpeedMax)
        .Field("_RandomDelayMin", &QevRandomSpiralMultiShot::RandomDelayMin)
        .Field("_RandomDelayMax", &QevRandomSpiralMultiShot::RandomDelayMax);
}

void QevRandomSpiralMultiShot::Shot() { StartRoutine(ShotRoutine()); }

engine::Routine QevRandomSpiralMultiShot::ShotRoutine() {
    if (BulletNum < 1 || RandomSpeedMin <= 0 || RandomSpeedMax <= 0 || SpiralWayNum < 1) {
        engine::Log::Warning(
            "Cannot shot because BulletNum or RandomSpeedMin or RandomSpeedMax or SpiralWayNum is not set.");
        co_return;
    }
    if (shooting_) co_return;
    shooting_ = true;
    const float armStep = 360.0f / float(SpiralWayNum);
    int32_t arm = 0;
    for (int32_t i = 0; i < BulletNum; ++i) {
        if (arm >= SpiralWayNum) {
            arm = 0;
            if (RandomDelayMin >= 0 && RandomDelayMax > 0)
                co_await StartRoutine(
                    QevUtil::WaitPatternSeconds(engine::Random::Range(RandomDelayMin, RandomDelayMax)));
        }
        QevBullet* bullet = TakeBullet(transform().position(), transform().rotation(), false);
        if (!bullet) break;
        const float speed = engine::Random::Range(RandomSpeedMin, RandomSpeedMax);
        // The arm count is read again after a pause, so guard the division.
        const int32_t volley = i / (SpiralWayNum < 1 ? 1 : SpiralWayNum);
        const float centre = (StartAngle + armStep * float(arm)) + ShiftAngle * float(volley);
        const float angle = engine::Random::Range(centre + RandomRangeSize * -0.5f, centre + RandomRangeSize * 0.5f);
        FireBullet(bullet, speed, angle, false, {}, 0, false, 0, 0);
        ScheduleAutoRelease(&bullet->gameObject());
        ++arm;
    }
    FinishShot();
}

}  // namespace game
