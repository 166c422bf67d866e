#include "enemies/boss1.h"

#include "engine/random.h"

namespace game {

namespace {
constexpr ItemType kRewards[] = {ItemType::Gold, ItemType::Silver, ItemType::DuiGa};
}  // namespace

const BossTraits& Boss1::Traits() const {
    static const BossTraits traits = [] {
        BossTraits t;
        t.moveYMin = -1.0f;
        t.shakeSeconds = 0.4f;
        t.shakeAmount = 0.3f;
        t.rewardMin = 60;
        t.rewardMax = 80;
        t.rewardKinds = kRewards;
        t.logBomb = false;
        return t;
    }();
    return traits;
}

void Boss1::StartFight() {
    SetBar(MaxHealth > 0 ? 1.0f : 0.0f);
    ScheduleMove(float(engine::Random::Range(0, 5)));
}

}  // namespace game
