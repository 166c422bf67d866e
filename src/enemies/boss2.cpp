/*
 * Supplies this boss's traits, the opening pattern among them; traits not named here keep their
 * BossTraits defaults.
 */
#include "enemies/boss2.h"

namespace game {

namespace {
constexpr ItemType kRewards[] = {ItemType::Gold, ItemType::Silver, ItemType::DuiGa, ItemType::ThitGa1, ItemType::ThitGa2};
}  // namespace

const BossTraits& Boss2::Traits() const {
    static const BossTraits traits{.rewardKinds = kRewards, .logBomb = true, .openingPattern = 1};
    return traits;
}

}  // namespace game
