#pragma once
// Several spiral arms at once: each volley puts one bullet on every arm, the
// arms 360 / _SpiralWayNum apart, and the whole set turns _ShiftAngle from
// one volley to the next, _BetweenDelay pattern seconds later.
#include "bullets/shots/qev_line_shot.h"

namespace game {

class QevSpiralMultiShot : public QevLineShot<QevSpiralMultiShot> {
public:
    static constexpr const char* kTypeName = "QevSpiralMultiShot";

    int32_t SpiralWayNum = 4;
    float StartAngle = 180.0f;
    float ShiftAngle = 5.0f;
    float BetweenDelay = 0.2f;

    static void Describe(engine::Schema& s);

    // A line is a volley, one bullet on each arm, volleys _BetweenDelay apart.
    struct Line {
        static constexpr const char* kNotSet =
            "Cannot shot because BulletNum or BulletSpeed or SpiralWayNum is not set.";
        static bool Ready(const QevSpiralMultiShot& s) {
            return !(s.BulletNum < 1 || s.BulletSpeed <= 0 || s.SpiralWayNum < 1);
        }
        static int32_t Ways(const QevSpiralMultiShot& s) { return s.SpiralWayNum; }
        static bool PauseBeforeLine(const QevSpiralMultiShot& s, float& seconds) {
            seconds = s.BetweenDelay;
            return s.BetweenDelay > 0;
        }
        float armStep = 0;
        // The spacing is fixed for the run; a later change of the arm count
        // only changes where volleys break and how far the shift has come.
        void Begin(const QevSpiralMultiShot& s) { armStep = 360.0f / float(s.SpiralWayNum); }
        Launch Bullet(const QevSpiralMultiShot& s, int32_t arm, int32_t index) const;
    };
};

}  // namespace game
