#pragma once
// One spiral arm: bullet i at _StartAngle + i x _ShiftAngle, _BetweenDelay
// pattern seconds after the one before.
#include "bullets/shots/qev_line_shot.h"

namespace game {

class QevSpiralShot : public QevLineShot<QevSpiralShot> {
public:
    static constexpr const char* kTypeName = "QevSpiralShot";

    float StartAngle = 180.0f;
    float ShiftAngle = 5.0f;
    float BetweenDelay = 0.2f;

    static void Describe(engine::Schema& s);

    // Lines of one bullet, _BetweenDelay apart.
    struct Line {
        static constexpr const char* kNotSet = "Cannot shot because BulletNum or BulletSpeed is not set.";
        static bool Ready(const QevSpiralShot& s) { return !(s.BulletNum < 1 || s.BulletSpeed <= 0); }
        static int32_t Ways(const QevSpiralShot&) { return 1; }
        static bool PauseBeforeLine(const QevSpiralShot& s, float& seconds) {
            seconds = s.BetweenDelay;
            return s.BetweenDelay > 0;
        }
        static Launch Bullet(const QevSpiralShot& s, int32_t, int32_t index) {
            return {s.BulletSpeed, s.StartAngle + s.ShiftAngle * float(index)};
        }
    };
};

}  // namespace game
