#pragma once
// The stage runner: starts, resets and advances the current map. The wave
// scripts and spawning come with the stage scripts; this runner starts a map
// with no waves to run, so a started map stays in play until it is reset.
#include <cstdint>

#include "engine/component.h"

namespace game {

class LoadMap : public engine::Component {
public:
    static constexpr const char* kTypeName = "LoadMap";

    // The current map's boss (index into the boss table), -1 for none.
    static inline int32_t idBoss = -1;
    // Waves of the current map, and the one running (both from 1).
    static inline int32_t countWave = 1;
    static inline int32_t currentWave = 1;
    // The map being played.
    static inline int32_t idMap = 1;

    // Starts the map chosen in the game manager and sets the play state to PLAY.
    void Init();
    // In endless play, once the last wave is reached: the next map from wave 1.
    void NextEndlessMap();
    // Clears the field and resets the run (weapon back to level 1 of Bullet1,
    // counters from the tuning data, ship re-initialised); stops every routine.
    void ResetData();
};

}  // namespace game
