/*
 * Supplies this boss's traits, setting its own camera shake of 0.2 for both length and amount.
 */
#include "enemies/boss4.h"

namespace game {

namespace {
constexpr ItemType kRewards[] = {ItemType::Gold, ItemType::Silver, ItemType::ThitGa1, ItemType::ThitGa2};
}  // namespace

const BossTraits& Boss4::Traits() const {
    static const BossTraits traits{.shakeSeconds = 0.2f, .shakeAmount = 0.2f, .rewardKinds = kRewards, .logBomb = true};
    return traits;
}

}  // namespace game
