#pragma once
// Kinds of enemy, and the index of each kind's template in the stage
// runner's table. Kind 6 in a formation wave is the space enemy.
#include <cstdint>

namespace game {

enum class EnemyType : int32_t {
    Enemy1 = 0,
    Enemy2 = 1,
    Enemy3 = 2,
    Enemy4 = 3,
    Enemy5 = 4,
    Enemy6 = 5,
    Enemy7 = 6,
    Enemy8 = 7,
    Enemy9 = 8,
    Enemy10 = 9,
    SpaceEnemy = 10,
    SuperEnemy = 11,
    ThanhChan = 12,
    ThienThach1 = 13,
    ThienThach2 = 14,
    ThienThach3 = 15,
};

}  // namespace game
