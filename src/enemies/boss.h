#pragma once
// The generic boss: no patterns. It wanders like the others but, at every
// stop, hops on the spot laying up to nine eggs, and it sheds a weapon bonus
// as its health passes 60, 30 and 10 percent.
#include "enemies/boss_base.h"
#include "enemies/boss_common.h"

namespace game {

class Boss : public BossCommon<BossBase> {
public:
    static constexpr const char* kTypeName = "Boss";
    static void Describe(engine::Schema& s);

    static constexpr float kFullHealth = 1500;
    static constexpr float kHopHeight = 0.3f;
    static constexpr float kHopLegSeconds = 0.2f;
    static constexpr int kHopLegs = 9;
    static constexpr float kEggSpread = 0.5f;

    void StartFight();
    void Move();
    void OnArrived();
    // The hop; one egg at the end of every leg.
    void Shoot();
    void LayEgg();
    void DropWeaponBonus();

protected:
    const BossTraits& Traits() const override;
    void OnInit() override;
    void OnHealthChanged(float ratio) override;

private:
    void ScheduleMove(float delay);
};

}  // namespace game
