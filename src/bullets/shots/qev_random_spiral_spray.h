#pragma once
// What the random spirals share: a spray of bullets along turning spiral arms,
// each drawn at a random speed in a narrow random sector about its arm, with a
// random pause between volleys. The settings, their data names and the draws
// live here; each random spiral says only where its arms stand.
#include <cstdint>

#include "bullets/shots/qev_line_shot.h"
#include "engine/random.h"
#include "engine/schema.h"

namespace game {

template <class Pattern>
class QevRandomSpiralSpray : public QevLineShot<Pattern> {
public:
    float StartAngle = 180.0f;
    float ShiftAngle = 5.0f;
    float RandomRangeSize = 30.0f;
    float RandomSpeedMin = 1.0f;
    float RandomSpeedMax = 3.0f;
    float RandomDelayMin = 0.01f;
    float RandomDelayMax = 0.1f;

protected:
    using Launch = typename QevLineShot<Pattern>::Launch;

    static void DescribeSpray(engine::Schema& s) {
        s.Field("_StartAngle", &QevRandomSpiralSpray::StartAngle)
            .Field("_ShiftAngle", &QevRandomSpiralSpray::ShiftAngle)
            .Field("_RandomRangeSize", &QevRandomSpiralSpray::RandomRangeSize)
            .Field("_RandomSpeedMin", &QevRandomSpiralSpray::RandomSpeedMin)
            .Field("_RandomSpeedMax", &QevRandomSpiralSpray::RandomSpeedMax)
            .Field("_RandomDelayMin", &QevRandomSpiralSpray::RandomDelayMin)
            .Field("_RandomDelayMax", &QevRandomSpiralSpray::RandomDelayMax);
    }

    // Lines of one bullet a spiral arm; a volley is one line.
    struct SprayLines {
        static constexpr const char* kNotSet =
            "Cannot shot because BulletNum or RandomSpeedMin or RandomSpeedMax is not set.";
        static bool Ready(const Pattern& s) {
            return !(s.BulletNum < 1 || s.RandomSpeedMin <= 0 || s.RandomSpeedMax <= 0);
        }
        static bool PauseBeforeLine(const Pattern& s, float& seconds) {
            if (!(s.RandomDelayMin >= 0 && s.RandomDelayMax > 0)) return false;
            seconds = engine::Random::Range(s.RandomDelayMin, s.RandomDelayMax);
            return true;
        }
        // The speed is drawn before the angle: the order is part of what a
        // seed replays.
        static Launch Draw(const Pattern& s, float centre) {
            const float speed = engine::Random::Range(s.RandomSpeedMin, s.RandomSpeedMax);
            const float angle =
                engine::Random::Range(centre + s.RandomRangeSize * -0.5f, centre + s.RandomRangeSize * 0.5f);
            return {speed, angle};
        }
    };
};

}  // namespace game
