#pragma once
// Takes a run straight from the game scene's start into game play, as the
// pre-level panel's start button will. It asks once, in its own start hook,
// which runs after the game manager's (the manager comes first in the scene).
#include "engine/component.h"
#include "engine/schema.h"

namespace app {

class PlayOnStart : public engine::Component {
public:
    static constexpr const char* kTypeName = "PlayOnStart";
    static void Describe(engine::Schema&) {}
    void Start() override;
};

}  // namespace app
