#pragma once
// Fans of bullets that snake as they fly: every bullet is launched in wave
// mode, its heading swinging _WaveRangeSize wide about its launch angle.
#include "bullets/qev_base_shot.h"
#include "engine/routine.h"

namespace game {

class QevSinWaveBulletNwayShot : public QevBaseShot {
public:
    static constexpr const char* kTypeName = "QevSinWaveBulletNwayShot";

    int32_t WayNum = 4;
    float CenterAngle = 180.0f;
    float WaveRangeSize = 40.0f;
    float WaveSpeed = 10.0f;
    float BetweenAngle = 10.0f;
    float NextLineDelay = 0.1f;

    static void Describe(engine::Schema& s);

    void Shot() override;
    engine::Routine ShotRoutine();
};

}  // namespace game
