/*
 * Starts the object's mover with its own settings at Start, adding a mover if there is none;
 * without line points it warns and nothing walks.
 */
#include "player/path_move_on_start.h"

#include "engine/game_object.h"
#include "engine/log.h"
#include "player/path_move.h"

namespace game::qz {

void PathMoveOnStart::Start() {
    engine::Handle<PathMove> mover = PathMove::Create(gameObject());
    PathMove* m = mover.Get();
    if (m->linePoints.empty())
        engine::Log::Warning("[" + gameObject().name() + "] PathMoveOnStart: the mover has fewer than 2 points");
    m->Follow(m->moveSpeed, m->followType, m->followDirection);
}

}  // namespace game::qz
