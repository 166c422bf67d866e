/*
 * Starts a walk in one call by getting or adding the object's PathMove and passing the settings on
 * to Follow or FollowToPoint. The returned handle lets the caller adjust facing or stop the walk
 * afterwards.
 */
#include "player/path_move_extensions.h"

namespace game::qz {

engine::Handle<PathMove> PathMoveExtensions::FollowPath(engine::GameObject& object, std::string_view /*pathName*/,
                                                        float moveSpeed, FollowType followType,
                                                        FollowDirection followDirection) {
    engine::Handle<PathMove> mover = PathMove::Create(object);
    // Calling again on the same object reuses its mover, so the new walk replaces the old one.
    if (PathMove* m = mover.Get()) m->Follow(moveSpeed, followType, followDirection);
    return mover;
}

engine::Handle<PathMove> PathMoveExtensions::FollowPathToPoint(engine::GameObject& object,
                                                               std::string_view /*pathName*/, engine::Vec2 point,
                                                               float moveSpeed) {
    engine::Handle<PathMove> mover = PathMove::Create(object);
    if (PathMove* m = mover.Get()) m->FollowToPoint(moveSpeed, point);
    return mover;
}

}  // namespace game::qz
