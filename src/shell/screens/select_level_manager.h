#pragma once
// The level-select screen's root. Its level buttons arrive with the screen
// itself; the game manager shows and hides this object.
#include "engine/component.h"

namespace game {

class SelectLevelManager : public engine::Component {
public:
    static constexpr const char* kTypeName = "SelectLevelManager";
};

}  // namespace game
