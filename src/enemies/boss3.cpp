/*
 * Supplies this boss's traits: its reward kinds and logBomb, with the others left at their
 * defaults.
 */
#include "enemies/boss3.h"

namespace game {

namespace {
constexpr ItemType kRewards[] = {ItemType::Gold, ItemType::Silver, ItemType::ThitGa1, ItemType::ThitGa2};
}  // namespace

const BossTraits& Boss3::Traits() const {
    static const BossTraits traits{.rewardKinds = kRewards, .logBomb = true};
    return traits;
}

}  // namespace game
