#pragma once
// One ring with a way through it: _BulletNum places round the circle, all in
// the call, less those within _HoleSize degrees about _HoleCenterAngle.
#include "bullets/qev_base_shot.h"

namespace game {

class QevHoleCircleShot : public QevBaseShot {
public:
    static constexpr const char* kTypeName = "QevHoleCircleShot";

    float HoleCenterAngle = 180.0f;
    float HoleSize = 20.0f;

    static void Describe(engine::Schema& s);

    // Fires the whole ring before it returns; never refuses for a run in
    // progress, since it has none.
    void Shot() override;
};

}  // namespace game
