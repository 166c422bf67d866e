#pragma once
// Fans: lines of _WayNum bullets _BetweenAngle apart about _CenterAngle, all
// of a line in one frame, lines _NextLineDelay pattern seconds apart, until
// _BulletNum bullets in all have left.
#include "bullets/qev_base_shot.h"
#include "engine/routine.h"

namespace game {

class QevNwayShot : public QevBaseShot {
public:
    static constexpr const char* kTypeName = "QevNwayShot";

    int32_t WayNum = 5;
    float CenterAngle = 180.0f;
    float BetweenAngle = 10.0f;
    float NextLineDelay = 0.1f;

    static void Describe(engine::Schema& s);

    void Shot() override;
    // The whole shot; its first line leaves inside the call that starts it.
    engine::Routine ShotRoutine();
    // The angle of way `way` of a line, as the settings stand now.
    float WayAngle(int32_t way) const;
};

}  // namespace game
