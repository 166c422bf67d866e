/*
 * Supplies this boss's traits and a StartFight that sets the bar before scheduling the first move.
 */
#include "enemies/boss1.h"

#include "engine/random.h"

namespace game {

namespace {
constexpr ItemType kRewards[] = {ItemType::Gold, ItemType::Silver, ItemType::DuiGa};
}  // namespace

const BossTraits& Boss1::Traits() const {
    static const BossTraits traits{.moveYMin = -1.0f, .rewardMin = 60, .rewardMax = 80, .rewardKinds = kRewards};
    return traits;
}

void Boss1::StartFight() {
    // A boss without any maximum health shows an empty bar.
    SetBar(MaxHealth > 0 ? 1.0f : 0.0f);
    ScheduleMove(float(engine::Random::Range(0, 5)));
}

}  // namespace game
