#pragma once
// The two ways out of a panel over a run, the same from the level-complete,
// game-over and pause panels: play the level again from its first wave, or
// go back to the level list (paying half the score in the endless mode).
namespace engine {
class Component;
}

namespace game {

class LevelActions {
public:
    static constexpr int kContinuesPerRun = 3;

    // Closes the panel (time scale 1), restarts the stage runner on the
    // current level, brings the ship in and refills the continues.
    static void RestartLevel(engine::Component* panel);
    // Closes the panel, shows the banner, in the endless mode pays score / 2
    // coins, and asks for the level list.
    static void BackToLevels(engine::Component* panel);
};

}  // namespace game
