#pragma once
// One ring: _BulletNum bullets evenly round the full circle, all in the call,
// starting at angle 0 however the shooter is turned.
#include "bullets/qev_base_shot.h"

namespace game {

class QevCircleShot : public QevBaseShot {
public:
    static constexpr const char* kTypeName = "QevCircleShot";

    static void Describe(engine::Schema& s) { QevBaseShot::Describe(s); }

    void Shot() override;
};

}  // namespace game
