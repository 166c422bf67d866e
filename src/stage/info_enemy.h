#pragma once
// One bracketed entry of a stage script's group line: what kind of enemy,
// how strong, which formation slot, when and how fast it comes in.
#include <cstdint>

#include "enemies/enemy_type.h"

namespace game {

struct InfoEnemy {
    EnemyType Type = EnemyType::Enemy1;
    int32_t Health = 0;
    int32_t dx = 0;
    int32_t dy = 0;
    float Delay = 0;
    float Speed = 0;
    // 1 or -1: which side the enemy enters from.
    int32_t Arrow = -1;

    bool operator==(const InfoEnemy&) const = default;
};

}  // namespace game
