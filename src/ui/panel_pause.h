#pragma once
// PanelPause: the pause panel. The play-state owner opens it with the game stopped; its buttons come with the panel itself.
#include "engine/component.h"

namespace game {

class PanelPause : public engine::Component {
public:
    static constexpr const char* kTypeName = "PanelPause";
};

}  // namespace game
