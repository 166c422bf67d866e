#pragma once
// Several fans at once, each line _DiffSpeed slower than the one before, so
// the lines that leave together draw apart in flight. The whole shot leaves
// in the call.
#include "bullets/qev_base_shot.h"
#include "engine/routine.h"

namespace game {

class QevSpreadNwayShot : public QevBaseShot {
public:
    static constexpr const char* kTypeName = "QevSpreadNwayShot";

    int32_t WayNum = 8;
    float CenterAngle = 180.0f;
    float BetweenAngle = 10.0f;
    float DiffSpeed = 0.5f;

    static void Describe(engine::Schema& s);

    void Shot() override;
    // Fires everything in its first step and never waits.
    engine::Routine ShotRoutine();
};

}  // namespace game
