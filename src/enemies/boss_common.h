#pragma once
// What every boss shares, whichever base it stands on (BossBase, which gives
// the boss warning, or a plain component): its health and bar, the hit
// collider switched on by Init, the damage rule, the death sequence (shake,
// clear the field, end the map once, shower rewards, death effect, gone) and
// leaving the field on the Disable event. The classes differ only in the
// numbers their Traits give and in their attacks.
//
// Broken template data (an empty goShotList, a pattern index past it, a
// MaxHealth of 0, an empty effBoss) is reported once at Init and then
// simply starts nothing, draws the bar empty and spawns no effect.
#include <cstdint>
#include <span>
#include <string>

#include "enemies/item_type.h"
#include "engine/component.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "engine/routine.h"
#include "shell/event_id.h"

namespace engine {
class Schema;
}

namespace game {

struct BossTraits {
    float moveYMin = 0;            // wander target y in [moveYMin, 3.5]
    float moveSecondsMin = 3, moveSecondsMax = 6;
    float pauseMin = 5, pauseMax = 6;  // standing, before the next move
    float shakeSeconds = 0.4f, shakeAmount = 0.3f;
    int32_t rewardMin = 30, rewardMax = 45;  // attempts in [min, max)
    std::span<const ItemType> rewardKinds;
    bool logBomb = false;      // a 15-point hit (the rocket) is written to the log
    bool weaponBonuses = false;
    int32_t openingPattern = 0;  // the pattern a pattern boss fights with first
};

template <class Base>
class BossCommon : public Base {
public:
    static constexpr float kMoveXRange = 2.5f;
    static constexpr float kMoveYMax = 3.5f;
    static constexpr float kMoveStartDelay = 1.0f;
    static constexpr float kRewardSpread = 0.3f;

    float Health = 300;
    float MaxHealth = 0;
    // The bar's object; its local scale is (Health / MaxHealth, 1, 1).
    engine::ObjectHandle spriteHealth{};
    // The child tagged "Enemy" whose colliders take the hits.
    engine::ObjectHandle coll{};
    int32_t id = -1;
    bool isDead = false;

    // Messages.
    void Init();
    void TakeDamage(float damage);

    // Health over full health for the bar: 0 when full health is not above 0.
    float HealthRatio() const;
    void SetBar(float ratio);

    void Awake() override;

protected:
    static void DescribeCommon(engine::Schema& s);
    virtual const BossTraits& Traits() const = 0;
    // Init's class-specific part, before the template checks.
    virtual void OnInit() {}
    // Template checks of the class; each problem goes to the log.
    virtual void CheckTemplate() const;
    // Called for every hit that leaves the boss alive or not, before death.
    virtual void OnHealthChanged(float /*ratio*/) {}
    // Before the death effect: stop the attacks.
    virtual void StopAttacks() {}
    void ReportTemplateError(const std::string& problem) const;
    bool Alive() const { return !isDead && Health > 0; }
    // Nothing of a dead boss moves on: no tween, no pending move.
    void StopMoving();
    void Die();
    void DieRoutine();
    void ShowerRewards();
    void OnDisableEvent(const EventPayload& payload);
};

}  // namespace game
