/*
 * Fires BulletNum bullets in a random order of their numbers, with a drawn speed and angle for
 * each and a drawn pause between them. The routine refuses unset settings, then empties remaining_
 * one entry per bullet; with EvenlyDistribute on, the number picked decides which quarter of the
 * sector the angle comes from.
 */
#include "bullets/shots/qev_random_shot.h"

#include <cmath>

#include "bullets/qev_bullet.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/random.h"

namespace game {

void QevRandomShot::Describe(engine::Schema& s) {
    QevBaseShot::Describe(s);
    s.Field("_RandomCenterAngle", &QevRandomShot::RandomCenterAngle)
        .Field("_RandomRangeSize", &QevRandomShot::RandomRangeSize)
        .Field("_RandomSpeedMin", &QevRandomShot::RandomSpeedMin)
        .Field("_RandomSpeedMax", &QevRandomShot::RandomSpeedMax)
        .Field("_RandomDelayMin", &QevRandomShot::RandomDelayMin)
        .Field("_RandomDelayMax", &QevRandomShot::RandomDelayMax)
        .Field("_EvenlyDistribute", &QevRandomShot::EvenlyDistribute);
}

void QevRandomShot::Shot() { StartRoutine(ShotRoutine()); }

engine::Routine QevRandomShot::ShotRoutine() {
    if (BulletNum < 1 || RandomSpeedMin <= 0 || RandomSpeedMax <= 0) {
        engine::Log::Warning("Cannot shot because BulletNum or RandomSpeedMin or RandomSpeedMax is not set.");
        co_return;
    }
    // Must come before the list is refilled: remaining_ is a member, and a second run would reset
    // the numbers of one still waiting.
    if (shooting_) co_return;
    shooting_ = true;
    remaining_.clear();
    for (int32_t n = 0; n < BulletNum; ++n) remaining_.push_back(n);
    while (!remaining_.empty()) {
        const int p = engine::Random::Range(0, int(remaining_.size()));
        QevBullet* bullet = TakeBullet(transform().position(), transform().rotation(), false);
        // Gives up the whole run but still reaches FinishShot; numbers left over are cleared by
        // the next run.
        if (!bullet) break;
        const float speed = engine::Random::Range(RandomSpeedMin, RandomSpeedMax);
        float lower = RandomCenterAngle + RandomRangeSize * -0.5f;
        float upper = RandomCenterAngle + RandomRangeSize * 0.5f;
        const int32_t k = int32_t(std::floor(float(BulletNum) * 0.25f));
        // Fewer than four bullets have no quarters to share; they take the
        // whole sector.
        if (EvenlyDistribute && k > 0) {
            // With 8 bullets k is 2, so number 5 gives q = 2; a 360 degree sector about 180 has w
            // = 90, and the angle is drawn between 180 and 270.
            const float q = std::floor(float(remaining_[size_t(p)]) / float(k));
            const float w = std::fabs(upper - lower) * 0.25f;
            const float l = lower;
            lower = l + q * w;
            upper = l + (q + 1) * w;
        }
        const float angle = engine::Random::Range(lower, upper);
        FireBullet(bullet, speed, angle, false, {}, 0, false, 0, 0);
        ScheduleAutoRelease(bullet);
        remaining_.erase(remaining_.begin() + p);
        // Skips the pause after the last bullet, so FinishShot follows at once.
        if (remaining_.empty()) break;
        if (RandomDelayMin >= 0 && RandomDelayMax > 0)
            co_await StartRoutine(QevUtil::WaitPatternSeconds(engine::Random::Range(RandomDelayMin, RandomDelayMax)));
    }
    FinishShot();
}

}  // namespace game
