#pragma once
// Fans whose centre swings to and fro: lines of _WayNum bullets about a wave
// centre that moves sinusoidally about _WaveCenterAngle, driven by the
// pattern timer's frame count, so successive lines sweep side to side.
#include "bullets/qev_base_shot.h"
#include "engine/routine.h"

namespace game {

class QevWavingNwayShot : public QevBaseShot {
public:
    static constexpr const char* kTypeName = "QevWavingNwayShot";

    int32_t WayNum = 5;
    float WaveCenterAngle = 180.0f;
    float WaveRangeSize = 40.0f;
    float WaveSpeed = 5.0f;
    float BetweenAngle = 5.0f;
    float NextLineDelay = 0.1f;

    static void Describe(engine::Schema& s);

    void Shot() override;
    engine::Routine ShotRoutine();
    // Where the wave stands at this frame count, as the settings stand now.
    float WaveCentre(float frameCount) const;
};

}  // namespace game
