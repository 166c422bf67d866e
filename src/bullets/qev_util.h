#pragma once
// The pattern engine's shared conventions and helpers.
//
// Pattern angles are degrees in the plane a MoveAxis picks: 0 points up the
// plane (+Y, or +Z on the ground plane), angles grow counter-clockwise, so 90
// is -X and 180 points down the screen. The unit direction of angle a is
// (-sin a, cos a). Angles are never kept within one turn except where a
// helper here says so.
#include <cstdint>
#include <string_view>

#include "engine/handle.h"
#include "engine/math.h"
#include "engine/routine.h"

namespace engine {
class Transform;
}

namespace game {

enum class MoveAxis : int32_t {
    X_AND_Y = 0,
    X_AND_Z = 1,
};

class QevUtil {
public:
    // The game ships for phones, so it is a touch platform unless a test
    // says otherwise to reach the keyboard paths.
    static bool IsTouchPlatform() { return touchPlatform_; }
    static void SetTouchPlatform(bool on) { touchPlatform_ = on; }

    // Waits in pattern time: adds the pattern timer's delta once per frame,
    // the first in the frame the wait starts, until the sum reaches `seconds`.
    // A wait of 0 or less ends at once. Start it on the component whose
    // lifetime should bound it, then co_await the handle.
    static engine::Routine WaitPatternSeconds(float seconds);

    // First active object carrying the tag, or none (an empty tag asks nothing).
    static engine::ObjectHandle FindTransformWithTag(std::string_view tag);

    // Fans laid out from the middle outward: base, +step, -step, +2 step, ...
    static float AlternatingAngle(int32_t index, float base, float step);
    // Way `way` of a fan of `wayNum` about `centre`: an even fan has no middle
    // bullet, so it starts half a step clockwise and stays symmetric.
    static float FanAngle(int32_t way, int32_t wayNum, float centre, float step);
    // Into [0, 360], both ends kept (360 stays 360); infinity gives 0, NaN stays NaN.
    static float WrapAngle360(float angle);

    // The pattern angle from `from` toward `to`, in [-360, 0]; 0 when either
    // is gone or the axis is unknown.
    static float AngleToward(engine::ObjectHandle from, engine::ObjectHandle to, MoveAxis axis);
    static float AngleTowardXY(engine::ObjectHandle from, engine::ObjectHandle to);
    static float AngleTowardXZ(engine::ObjectHandle from, engine::ObjectHandle to);
    // The same from two world positions (the bullets' homing uses it).
    static float AngleBetween(engine::Vec3 from, engine::Vec3 to, MoveAxis axis);

private:
    static inline bool touchPlatform_ = true;
};

}  // namespace game
