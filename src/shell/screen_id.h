#pragma once
#include <cstdint>

namespace game {

// The menu screens the game manager switches between.
enum class ScreenId : int32_t {
    HOME = 0,
    SELECTLEVEL = 1,
    GAMEPLAY = 2,
    SHOP = 3,
};

}  // namespace game
