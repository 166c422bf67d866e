#pragma once
// A stream of homing bullets: each leaves aimed at the target as it stands
// then and steers toward it at up to _HomingAngleSpeed degrees a second.
#include <string>

#include "bullets/qev_base_shot.h"
#include "engine/routine.h"

namespace game {

class QevHomingShot : public QevBaseShot {
public:
    static constexpr const char* kTypeName = "QevHomingShot";

    float BetweenDelay = 0.1f;
    float HomingAngleSpeed = 20.0f;
    bool SetTargetFromTag = true;
    std::string TargetTagName = "Player";
    engine::ObjectHandle TargetTransform{};

    static void Describe(engine::Schema& s);

    void Shot() override;
    engine::Routine ShotRoutine();
};

}  // namespace game
