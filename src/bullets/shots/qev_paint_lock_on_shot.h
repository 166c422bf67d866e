#pragma once
// A bullet picture turned toward a target once per Shot; a Shot while the
// picture is still being fired does nothing, not even aim.
#include "bullets/shots/qev_aim_once_lock_on_shot.h"
#include "bullets/shots/qev_paint_shot.h"

namespace game {

class QevPaintLockOnShot : public QevAimOnceLockOnShot<QevPaintShot, &QevPaintShot::PaintCenterAngle> {
public:
    static constexpr const char* kTypeName = "QevPaintLockOnShot";
    static void Describe(engine::Schema& s) { DescribeLockOn(s); }

    void Shot() override {
        if (shooting_) return;
        QevAimOnceLockOnShot::Shot();
    }
};

}  // namespace game
