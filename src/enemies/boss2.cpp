#include "enemies/boss2.h"

namespace game {

namespace {
constexpr ItemType kRewards[] = {ItemType::Gold, ItemType::Silver, ItemType::DuiGa, ItemType::ThitGa1, ItemType::ThitGa2};
}  // namespace

const BossTraits& Boss2::Traits() const {
    static const BossTraits traits = [] {
        BossTraits t;
        t.moveYMin = 0.0f;
        t.shakeSeconds = 0.4f;
        t.shakeAmount = 0.3f;
        t.rewardMin = 30;
        t.rewardMax = 45;
        t.rewardKinds = kRewards;
        t.logBomb = true;
        t.openingPattern = 1;
        return t;
    }();
    return traits;
}

}  // namespace game
