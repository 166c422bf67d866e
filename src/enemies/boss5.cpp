#include "enemies/boss5.h"

namespace game {

namespace {
constexpr ItemType kRewards[] = {ItemType::Gold, ItemType::Silver, ItemType::ThitGa1, ItemType::ThitGa2};
}  // namespace

const BossTraits& Boss5::Traits() const {
    static const BossTraits traits = [] {
        BossTraits t;
        t.moveYMin = 0.0f;
        t.shakeSeconds = 0.4f;
        t.shakeAmount = 0.3f;
        t.rewardMin = 30;
        t.rewardMax = 45;
        t.rewardKinds = kRewards;
        t.logBomb = true;
        return t;
    }();
    return traits;
}

}  // namespace game
