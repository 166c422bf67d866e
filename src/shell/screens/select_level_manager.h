#pragma once
// The level-select screen's root. Its level buttons arrive with the screen
// itself; the game manager shows and hides this object.
#include <cstdint>
#include <vector>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/schema.h"

namespace engine {
class UiButton;
}

namespace game {

class SelectLevelManager : public engine::Component {
public:
    static constexpr const char* kTypeName = "SelectLevelManager";
    static void Describe(engine::Schema& s);

    // The level buttons in level order; their number is the number of levels.
    std::vector<engine::Handle<engine::UiButton>> btnLevels;

    // Unlocks the level after the game manager's level: "max" becomes level
    // + 1 unless it is already higher. Touches nothing of the screen, so a
    // won level is unlocked even when the screen is missing.
    static void SetNextLevel();
    // How many levels the screen offers.
    int32_t levelCount() const { return int32_t(btnLevels.size()); }
};

}  // namespace game
