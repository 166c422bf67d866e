#pragma once
// What a formation spawn hands an enemy with its Init message: the entry
// path in the stage object's local space (first point where the enemy
// stands, last point its slot), the script entry and the wave's flight time.
#include <vector>

#include "engine/math.h"
#include "stage/info_enemy.h"

namespace game {

struct EnemyInitTable {
    std::vector<engine::Vec3> path;
    InfoEnemy info;
    float time = 1;
};

}  // namespace game
