#pragma once
// Kinds of dropped item: what enemies lay and leave behind, and what the
// ship picks up.
#include <cstdint>

namespace game {

enum class ItemType : int32_t {
    Trung = 0,
    DuiGa = 1,
    Shit = 2,
    BonusBullet = 3,
    Gold = 4,
    Silver = 5,
    ThitGa1 = 6,
    ThitGa2 = 7,
    BulletSpace = 8,
    BulletEnemy9 = 9,
    Hamberger = 10,
};

}  // namespace game
