#pragma once
// PanelComplete: the level-complete panel. The play-state owner opens it with the game stopped; the reward, high score and buttons come with the panel itself.
#include "engine/component.h"

namespace game {

class PanelComplete : public engine::Component {
public:
    static constexpr const char* kTypeName = "PanelComplete";
};

}  // namespace game
