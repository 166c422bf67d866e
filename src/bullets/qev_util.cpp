/*
 * Holds the arithmetic and lookups the shot patterns share: waiting in pattern time, finding a
 * target by tag, spreading bullets over a fan, and turning two positions into a pattern angle. The
 * AngleToward family resolves its handles at the moment of the call and ends in AngleBetween, so a
 * moving target needs a fresh call.
 */
#include "bullets/qev_util.h"

#include <cmath>

#include "bullets/qev_timer.h"
#include "engine/game_object.h"
#include "engine/world.h"

namespace game {

// A paused timer adds 0, so the wait holds. With steps of 0.04 a wait of 0.1 reaches 0.12 on the
// third add and ends one frame later; the excess is dropped.
engine::Routine QevUtil::WaitPatternSeconds(float seconds) {
    float elapsed = 0;
    while (elapsed < seconds) {
        elapsed += QevTimer::Instance().DeltaTime();
        co_await engine::NextFrame{};
    }
}

engine::ObjectHandle QevUtil::FindTransformWithTag(std::string_view tag) {
    if (tag.empty()) return {};
    engine::World* world = engine::World::CurrentOrNull();
    if (!world) return {};
    engine::GameObject* found = world->FindWithTag(tag);
    return found ? found->handle() : engine::ObjectHandle{};
}

float QevUtil::AlternatingAngle(int32_t index, float base, float step) {
    float i = float(index);
    if (index & 1) return base + std::ceil(i * 0.5f) * step;
    return base + i * step * -0.5f;
}

float QevUtil::FanAngle(int32_t way, int32_t wayNum, float centre, float step) {
    float base = centre;
    // Four ways about 180 with step 10 start from 175 and give 175, 185, 165, 195, which is even
    // about 180.
    if (wayNum % 2 == 0) base = centre + step * -0.5f;
    return AlternatingAngle(way, base, step);
}

float QevUtil::WrapAngle360(float a) {
    if (std::isnan(a)) return a;
    // fmod of an infinity is NaN, which would slip through both loops and come back as the angle.
    if (std::isinf(a)) return 0;
    // Ordinary angles are at most a turn or two away, so the loops agree
    // exactly with adding or taking 360 step by step; a remainder brings
    // anything larger close first, so the loops always end.
    if (a < -720.0f || a > 720.0f) a = std::fmod(a, 360.0f);
    while (a < 0) a += 360.0f;
    while (a > 360.0f) a -= 360.0f;
    return a;
}

float QevUtil::AngleBetween(engine::Vec3 p, engine::Vec3 q, MoveAxis axis) {
    if (axis != MoveAxis::X_AND_Y && axis != MoveAxis::X_AND_Z) return 0;
    float dx = q.x - p.x;
    float dv = axis == MoveAxis::X_AND_Z ? q.z - p.z : q.y - p.y;
    // The sideways part goes first, so the angle is measured from the plane's up direction and not
    // from +X. A target straight toward -X gives -90, wraps to 270 and returns as -270, the same
    // direction as 90.
    float angle = engine::Atan2(dx, dv) * 57.29578f;
    return -WrapAngle360(angle);
}

namespace {
float AngleOnPlane(engine::ObjectHandle from, engine::ObjectHandle to, MoveAxis axis) {
    engine::GameObject* a = from.Get();
    engine::GameObject* b = to.Get();
    if (!a || !b) return 0;
    return QevUtil::AngleBetween(a->transform().position(), b->transform().position(), axis);
}
}  // namespace

float QevUtil::AngleTowardXY(engine::ObjectHandle from, engine::ObjectHandle to) {
    return AngleOnPlane(from, to, MoveAxis::X_AND_Y);
}

float QevUtil::AngleTowardXZ(engine::ObjectHandle from, engine::ObjectHandle to) {
    return AngleOnPlane(from, to, MoveAxis::X_AND_Z);
}

float QevUtil::AngleToward(engine::ObjectHandle from, engine::ObjectHandle to, MoveAxis axis) {
    switch (axis) {
        case MoveAxis::X_AND_Y: return AngleTowardXY(from, to);
        case MoveAxis::X_AND_Z: return AngleTowardXZ(from, to);
    }
    return 0;
}

}  // namespace game
