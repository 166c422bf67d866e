#pragma once
// What the player owns of each pre-level shop article, kept in the
// preferences under the article kind's name. Stored counts are outside input
// (a hand-edited or corrupt store): every read holds them to 0..99, and a
// held value is reported once per key.
#include <cstdint>

#include "stage/load_map.h"

namespace engine {
class Preferences;
}

namespace game {

class ShopStock {
public:
    static constexpr int32_t kMaxOwned = 99;
    static constexpr int kKinds = 6;

    // "Bullet1", "Bullet2", "Bullet3", "BulletAll", "Upgrade", "Rocket"; none
    // for a value outside the kinds.
    static const char* Key(ShopItemType type);
    static int32_t Owned(engine::Preferences& prefs, ShopItemType type);
    static void SetOwned(engine::Preferences& prefs, ShopItemType type, int32_t count);
    // Forgets which keys were reported (tests, a new store).
    static void ResetWarnings();
};

}  // namespace game
