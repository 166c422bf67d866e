#pragma once
// One wave of a map as its script describes it. A value: the wave routine
// copies it whole, so later reloads never reach a running wave.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math.h"
#include "stage/info_enemy.h"

namespace game {

struct InfoWave {
    // Largest dx among the entries, at least 1: the formation's column count.
    int32_t Column = 1;
    // -1: no meteors; otherwise every entry is a meteor, placed by this side.
    int32_t Meteor = -1;
    std::string Title;
    std::vector<engine::Vec3> Safe;
    std::vector<engine::Vec3> Unsafe;
    // Entry-path shape of formation enemies.
    int32_t Type = 0;
    float Distance = 0.8f;
    // Fewest carriers, most carriers, then the bonus kinds a carrier may get.
    std::vector<int32_t> Bonus{0, 4, 0, 1, 2, 3};
    float Time = 1;
    float Speed = 10;
    // Waypoint path names; an empty first name: not a path wave.
    std::vector<std::string> Path{std::string(), std::string()};
    engine::Vec2 Start{0, 0};
    bool Rotation = false;
    int32_t Count = 0;
    bool Loop = false;
    std::vector<std::vector<InfoEnemy>> Groups;
};

}  // namespace game
