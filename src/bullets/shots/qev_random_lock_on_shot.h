#pragma once
// Random sprays centred on a target.
#include "bullets/shots/qev_lock_on_shot.h"
#include "bullets/shots/qev_random_shot.h"

namespace game {

class QevRandomLockOnShot : public QevLockOnShot<QevRandomShot, &QevRandomShot::RandomCenterAngle> {
public:
    static constexpr const char* kTypeName = "QevRandomLockOnShot";
    static void Describe(engine::Schema& s) { DescribeLockOn(s); }
};

}  // namespace game
