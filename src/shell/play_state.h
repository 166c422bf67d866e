#pragma once
#include <cstdint>

namespace game {

// The state of a run. The game's own per-frame work acts only in PLAY.
enum class PlayState : int32_t {
    LOADING = 0,
    PLAY = 1,
    PAUSE = 2,
    NEXTLEVEL = 3,
    GAMEOVER = 4,
};

}  // namespace game
