#pragma once
// What every lock-on shot adds to its base type: a target found by tag (or
// set in data) and kept, one angle setting of the base turned toward it
// before each firing and, with _Aiming, once per frame while the firing lasts.
//
//   class QevNwayLockOnShot : public QevLockOnShot<QevNwayShot, &QevNwayShot::CenterAngle> {...};
//
// The base type provides ShotRoutine(), its firing routine, which reads the
// aimed angle afresh for every bullet.
#include <string>

#include "bullets/qev_util.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/routine.h"
#include "engine/schema.h"

namespace game {

template <class Base, float Base::*AimedAngle>
class QevLockOnShot : public Base {
public:
    bool SetTargetFromTag = true;
    std::string TargetTagName = "Player";
    engine::ObjectHandle TargetTransform{};
    bool Aiming = false;

    // The base type's settings, then the lock-on ones.
    static void DescribeLockOn(engine::Schema& s) {
        Base::Describe(s);
        s.Field("_SetTargetFromTag", &QevLockOnShot::SetTargetFromTag)
            .Field("_TargetTagName", &QevLockOnShot::TargetTagName)
            .Field("_TargetTransform", &QevLockOnShot::TargetTransform)
            .Field("_Aiming", &QevLockOnShot::Aiming);
    }

    void Shot() override {
        if (this->shooting_) return;
        AimAtTarget();
        if (!TargetTransform.Get()) {
            engine::Log::Warning("Cannot shot because TargetTransform is not set.");
            return;
        }
        this->StartRoutine(this->ShotRoutine());
        if (Aiming) this->StartRoutine(AimingRoutine());
    }

    // Finds the target while none is held, then turns the aimed angle toward it.
    void AimAtTarget() {
        if (!TargetTransform.Get() && SetTargetFromTag)
            TargetTransform = QevUtil::FindTransformWithTag(TargetTagName);
        if (TargetTransform.Get())
            this->*AimedAngle = QevUtil::AngleToward(this->gameObject().handle(), TargetTransform, this->AxisMove());
    }

    engine::Routine AimingRoutine() {
        for (;;) {
            if (!Aiming || !this->shooting_) co_return;
            AimAtTarget();
            co_await engine::NextFrame{};
        }
    }
};

}  // namespace game
