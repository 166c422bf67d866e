/*
 * Maps article kinds to preference keys and clamps counts on both reading and writing. A kind
 * without a key reads as 0, and a write to it is dropped.
 */
#include "player/shop_stock.h"

#include <algorithm>
#include <string>

#include "engine/log.h"
#include "engine/preferences.h"

namespace game {

namespace {
// Key indexes this by the enum's integer value, so the order must match ShopItemType.
constexpr const char* kKeys[ShopStock::kKinds] = {"Bullet1", "Bullet2", "Bullet3", "BulletAll", "Upgrade", "Rocket"};
bool gWarned[ShopStock::kKinds] = {};
}  // namespace

const char* ShopStock::Key(ShopItemType type) {
    const int i = int(type);
    return i >= 0 && i < kKinds ? kKeys[i] : nullptr;
}

int32_t ShopStock::Owned(engine::Preferences& prefs, ShopItemType type) {
    const char* key = Key(type);
    if (!key) return 0;
    const int32_t stored = prefs.GetInt(key, 0);
    const int32_t held = std::clamp(stored, 0, kMaxOwned);
    // A stored 150 reads as 99 and -3 as 0. The store itself is not corrected, so the flag keeps
    // later reads from warning again.
    if (held != stored && !gWarned[int(type)]) {
        gWarned[int(type)] = true;
        engine::Log::Warning("stored \"" + std::string(key) + "\" " + std::to_string(stored) + " is outside 0.." +
                             std::to_string(kMaxOwned) + "; it counts as " + std::to_string(held));
    }
    return held;
}

void ShopStock::SetOwned(engine::Preferences& prefs, ShopItemType type, int32_t count) {
    if (const char* key = Key(type)) prefs.SetInt(key, std::clamp(count, 0, kMaxOwned));
}

void ShopStock::ResetWarnings() { std::fill(std::begin(gWarned), std::end(gWarned), false); }

}  // namespace game
