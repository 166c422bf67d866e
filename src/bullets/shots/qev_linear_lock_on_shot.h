#pragma once
// A linear stream turned toward a target.
#include "bullets/shots/qev_lock_on_shot.h"
#include "bullets/shots/qev_linear_shot.h"

namespace game {

class QevLinearLockOnShot : public QevLockOnShot<QevLinearShot, &QevLinearShot::Angle> {
public:
    static constexpr const char* kTypeName = "QevLinearLockOnShot";
    static void Describe(engine::Schema& s) { DescribeLockOn(s); }
};

}  // namespace game
