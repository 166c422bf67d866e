#pragma once
// The ids the event dispatcher keys its listeners by, the weapon kinds the
// Bullet event carries, and the payload every listener receives.
#include <cstdint>
#include <variant>

namespace game {

enum class EventId : int32_t {
    None = 0,
    Coin = 1,
    Sound = 2,
    Music = 3,
    Bullet = 4,
    Disable = 5,
    BulletEnemy = 6,
};

enum class BulletKind : int32_t {
    Bullet1 = 0,
    Bullet2 = 1,
    Bullet3 = 2,
    BulletAll = 3,
    Power = 4,
    None = 5,
};

// Nothing, a plain integer (screens post Coin with 0), or a weapon kind.
using EventPayload = std::variant<std::monostate, int32_t, BulletKind>;

}  // namespace game
