#pragma once
// Sets the path mover on its object walking when the scene starts, with the
// mover's own speed, follow type and direction: a mover placed in a scene
// otherwise waits for a caller that our scenes do not have.
#include "engine/component.h"

namespace game::qz {

class PathMoveOnStart : public engine::Component {
public:
    static constexpr const char* kTypeName = "PathMoveOnStart";
    void Start() override;
};

}  // namespace game::qz
