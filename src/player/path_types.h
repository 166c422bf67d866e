#pragma once
// The kinds a waypoint walk and a path asset are described by. The numbers
// are stored in path files and passed by callers, so they never change.
#include <cstdint>

namespace game {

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

// The member's own name, as the follower's log line shows it.
inline const char* FollowTypeName(FollowType type) {
    switch (type) {
        case FollowType::Once: return "Once";
        case FollowType::Loop: return "Loop";
        case FollowType::PingPong: return "PingPong";
    }
    return "Unknown";
}

inline const char* LineTypeName(LineType type) {
    switch (type) {
        case LineType::Straight: return "Straight";
        case LineType::CatmullRomCurve: return "CatmullRomCurve";
        case LineType::BezierCurve: return "BezierCurve";
    }
    return "Unknown";
}

}  // namespace game
