/*
 * Supplies this boss's traits; only the reward kinds and logBomb are set, the rest stay default.
 */
#include "enemies/boss5.h"

namespace game {

namespace {
constexpr ItemType kRewards[] = {ItemType::Gold, ItemType::Silver, ItemType::ThitGa1, ItemType::ThitGa2};
}  // namespace

const BossTraits& Boss5::Traits() const {
    static const BossTraits traits{.rewardKinds = kRewards, .logBomb = true};
    return traits;
}

}  // namespace game
