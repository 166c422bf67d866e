#pragma once
// The path mover's one-expression starts, shaped like the waypoint
// follower's. The mover walks its own points, so the path name is not used.
#include <string_view>

#include "engine/handle.h"
#include "engine/math.h"
#include "player/path_move.h"

namespace engine {
class GameObject;
}

namespace game::qz {

class PathMoveExtensions {
public:
    static engine::Handle<PathMove> FollowPath(engine::GameObject& object, std::string_view pathName,
                                               float moveSpeed, FollowType followType,
                                               FollowDirection followDirection);
    static engine::Handle<PathMove> FollowPathToPoint(engine::GameObject& object, std::string_view pathName,
                                                      engine::Vec2 point, float moveSpeed);
};

}  // namespace game::qz
