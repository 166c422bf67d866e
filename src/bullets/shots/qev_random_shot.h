#pragma once
// Bullets one at a time into a sector: each with a random direction inside
// it, a random speed, and a random pause before the next. With
// _EvenlyDistribute the bullet numbers share the sector's quarters, so a
// run never bunches up on one side.
#include <vector>

#include "bullets/qev_base_shot.h"
#include "engine/routine.h"

namespace game {

class QevRandomShot : public QevBaseShot {
public:
    static constexpr const char* kTypeName = "QevRandomShot";

    float RandomCenterAngle = 180.0f;
    float RandomRangeSize = 360.0f;
    float RandomSpeedMin = 1.0f;
    float RandomSpeedMax = 3.0f;
    float RandomDelayMin = 0.01f;
    float RandomDelayMax = 0.1f;
    bool EvenlyDistribute = true;

    static void Describe(engine::Schema& s);

    void Shot() override;
    engine::Routine ShotRoutine();

private:
    // The bullet numbers not yet fired. Runs of one shot never overlap, so
    // one list serves them all and a warm shot allocates nothing per run.
    std::vector<int32_t> remaining_;
};

}  // namespace game
