#include "bullets/shots/qev_random_spiral_shot.h"

#include "bullets/qev_bullet.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/random.h"

namespace game {

void QevRandomSpiralShot::Describe(engine::Schema& s) {
    QevBaseShot::Describe(s);
    s.Field("_StartAngle", &QevRandomSpiralShot::StartAngle)
        .Field("_ShiftAngle", &QevRandomSpiralShot::ShiftAngle)
        .Field("_RandomRangeSize", &QevRandomSpiralShot::RandomRangeSize)
        .Field("_RandomSpeedMin", &QevRandomSpiralShot::RandomSpeedMin)
        .Field("_RandomSpeedMax", &QevRandomSpiralShot::RandomSpeedMax)
        .Field("_RandomDelayMin", &QevRandomSpiralShot::RandomDelayMin)
        .Field("_RandomDelayMax", &QevRandomSpiralShot::RandomDelayMax);
}

void QevRandomSpiralShot::Shot() { StartRoutine(ShotRoutine()); }

engine::Routine QevRandomSpiralShot::ShotRoutine() {
    if (BulletNum < 1 || RandomSpeedMin <= 0 || RandomSpeedMax <= 0) {
        engine::Log::Warning("Cannot shot because BulletNum or RandomSpeedMin or RandomSpeedMax is not set.");
        co_return;
    }
    if (shooting_) co_return;
    shooting_ = true;
    for (int32_t i = 0; i < BulletNum; ++i) {
        if (i > 0 && RandomDelayMin >= 0 && RandomDelayMax > 0)
            co_await StartRoutine(QevUtil::WaitPatternSeconds(engine::Random::Range(RandomDelayMin, RandomDelayMax)));
        QevBullet* bullet = TakeBullet(transform().position(), transform().rotation(), false);
        if (!bullet) break;
        const float speed = engine::Random::Range(RandomSpeedMin, RandomSpeedMax);
        const float centre = StartAngle + ShiftAngle * float(i);
        const float angle = engine::Random::Range(centre + RandomRangeSize * -0.5f, centre + RandomRangeSize * 0.5f);
        FireBullet(bullet, speed, angle, false, {}, 0, false, 0, 0);
        ScheduleAutoRelease(&bullet->gameObject());
    }
    FinishShot();
}

}  // namespace game
