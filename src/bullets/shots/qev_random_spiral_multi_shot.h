#pragma once
// Random sprays along several evenly spaced spiral arms: a volley puts one
// randomly drawn bullet on every arm, a random pause separates volleys, and
// all arms turn _ShiftAngle from one volley to the next.
#include "bullets/shots/qev_random_spiral_spray.h"

namespace game {

class QevRandomSpiralMultiShot : public QevRandomSpiralSpray<QevRandomSpiralMultiShot> {
public:
    static constexpr const char* kTypeName = "QevRandomSpiralMultiShot";

    int32_t SpiralWayNum = 4;

    static void Describe(engine::Schema& s);

    // A line is a volley, one bullet on each arm.
    struct Line : SprayLines {
        static constexpr const char* kNotSet =
            "Cannot shot because BulletNum or RandomSpeedMin or RandomSpeedMax or SpiralWayNum is not set.";
        static bool Ready(const QevRandomSpiralMultiShot& s) { return SprayLines::Ready(s) && s.SpiralWayNum >= 1; }
        static int32_t Ways(const QevRandomSpiralMultiShot& s) { return s.SpiralWayNum; }
        float armStep = 0;
        void Begin(const QevRandomSpiralMultiShot& s) { armStep = 360.0f / float(s.SpiralWayNum); }
        Launch Bullet(const QevRandomSpiralMultiShot& s, int32_t arm, int32_t index) const;
    };
};

}  // namespace game
