#pragma once
// The home screen's root. Its buttons and coin display arrive with the home
// screen itself; the game manager shows and hides this object.
#include "engine/component.h"

namespace game {

class HomeManager : public engine::Component {
public:
    static constexpr const char* kTypeName = "HomeManager";
};

}  // namespace game
