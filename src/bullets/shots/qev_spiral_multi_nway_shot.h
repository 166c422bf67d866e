#pragma once
// N-way fans on several spiral arms: _SpiralWayNum fans of _WayNum bullets
// make a volley, the arms 360 / _SpiralWayNum apart, and every further fan
// (not volley) turns a further _ShiftAngle; volleys _NextLineDelay apart.
#include "bullets/shots/qev_line_shot.h"

namespace game {

class QevSpiralMultiNwayShot : public QevLineShot<QevSpiralMultiNwayShot> {
public:
    static constexpr const char* kTypeName = "QevSpiralMultiNwayShot";

    int32_t SpiralWayNum = 4;
    int32_t WayNum = 5;
    float StartAngle = 180.0f;
    float ShiftAngle = 5.0f;
    float BetweenAngle = 5.0f;
    float NextLineDelay = 0.1f;

    static void Describe(engine::Schema& s);

    // One fan on each arm in turn; the pause comes once every arm has had one.
    struct Line : FanLines {
        static constexpr const char* kNotSet =
            "Cannot shot because BulletNum or BulletSpeed or WayNum or SpiralWayNum is not set.";
        static bool Ready(const QevSpiralMultiNwayShot& s) { return FanLines::Ready(s) && s.SpiralWayNum >= 1; }
        float armStep = 0;
        int32_t arm = 0;
        void Begin(const QevSpiralMultiNwayShot& s) { armStep = 360.0f / float(s.SpiralWayNum); }
        bool PauseBeforeLine(const QevSpiralMultiNwayShot& s, float& seconds);
        Launch Bullet(const QevSpiralMultiNwayShot& s, int32_t way, int32_t index) const;
    };
};

}  // namespace game
