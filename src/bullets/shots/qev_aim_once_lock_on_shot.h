#pragma once
// The lock-on shape for patterns that aim once per Shot and never follow the
// target while they fire: the target is found by tag (or set in data) and
// kept, one angle setting of the base is turned toward it, then the base's
// own Shot fires. There is no _Aiming and no re-aiming routine, and no
// refusal while a previous firing runs: the base decides that for itself.
//
//   class QevHoleCircleLockOnShot
//       : public QevAimOnceLockOnShot<QevHoleCircleShot, &QevHoleCircleShot::HoleCenterAngle> {...};
#include <string>

#include "bullets/qev_util.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/schema.h"

namespace game {

template <class Base, float Base::*AimedAngle>
class QevAimOnceLockOnShot : public Base {
public:
    bool SetTargetFromTag = true;
    std::string TargetTagName = "Player";
    engine::ObjectHandle TargetTransform{};

    // The base type's settings, then the lock-on ones.
    static void DescribeLockOn(engine::Schema& s) {
        Base::Describe(s);
        s.Field("_SetTargetFromTag", &QevAimOnceLockOnShot::SetTargetFromTag)
            .Field("_TargetTagName", &QevAimOnceLockOnShot::TargetTagName)
            .Field("_TargetTransform", &QevAimOnceLockOnShot::TargetTransform);
    }

    void Shot() override {
        if (!TargetTransform.Get() && SetTargetFromTag)
            TargetTransform = QevUtil::FindTransformWithTag(TargetTagName);
        if (!TargetTransform.Get()) {
            engine::Log::Warning("Cannot shot because TargetTransform is not set.");
            return;
        }
        this->*AimedAngle = QevUtil::AngleToward(this->gameObject().handle(), TargetTransform, this->AxisMove());
        Base::Shot();
    }
};

}  // namespace game
