#pragma once
// A random spray along one turning spiral: bullet i is drawn in a narrow
// sector about _StartAngle + i x _ShiftAngle, at a random speed, after a
// random pause.
#include "bullets/shots/qev_random_spiral_spray.h"

namespace game {

class QevRandomSpiralShot : public QevRandomSpiralSpray<QevRandomSpiralShot> {
public:
    static constexpr const char* kTypeName = "QevRandomSpiralShot";

    static void Describe(engine::Schema& s);

    // One arm: bullet i about _StartAngle + i x _ShiftAngle.
    struct Line : SprayLines {
        static int32_t Ways(const QevRandomSpiralShot&) { return 1; }
        static Launch Bullet(const QevRandomSpiralShot& s, int32_t, int32_t index) {
            return Draw(s, s.StartAngle + s.ShiftAngle * float(index));
        }
    };
};

}  // namespace game
