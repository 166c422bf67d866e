#pragma once
// The path mover's own kinds. It stands apart from the waypoint system, so it
// keeps enumerations of its own; their numbers are the waypoint system's, so
// a value means the same walk in either.
#include <cstdint>

#include "player/path_types.h"

namespace game::qz {

enum class FollowType : int32_t {
    Once = 0,
    Loop = 1,
    PingPong = 2,
};

enum class FollowDirection : int32_t {
    Forward = 0,   // line point indices increase
    Backward = 1,  // line point indices decrease
};

enum class LineType : int32_t {
    Straight = 0,
    CatmullRomCurve = 1,
    BezierCurve = 2,
};

static_assert(int32_t(FollowType::PingPong) == int32_t(game::FollowType::PingPong) &&
              int32_t(FollowType::Loop) == int32_t(game::FollowType::Loop));
static_assert(int32_t(FollowDirection::Backward) == int32_t(game::FollowDirection::Backward));

}  // namespace game::qz
