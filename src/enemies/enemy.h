#pragma once
// A formation enemy: flies into the wave along a point path (or a named
// waypoint path), takes hits, dies with an effect and its drops, lays its
// item and swoops at the ship when the enemy manager asks, and puts itself
// back in the stage runner's pool.
//
// Derived enemies (space enemy, barrier) call Enemy::Describe first and then
// override the virtual handlers below: every message is declared here once
// and calls through the virtual, so the most derived handler runs.
#include <span>
#include <string>

#include "enemies/enemy_init_table.h"
#include "enemies/enemy_type.h"
#include "enemies/item_type.h"
#include "engine/component.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "engine/routine.h"
#include "shell/event_id.h"
#include "stage/info_enemy.h"

namespace engine {
class Schema;
}

namespace game {

class Enemy : public engine::Component {
public:
    static constexpr const char* kTypeName = "Enemy";
    static void Describe(engine::Schema& s);

    // Flight lengths in seconds per unit of wave time and entry speed.
    static constexpr float kFlightTimeFactor = 2.0f;
    static constexpr float kHideSeconds = 1.0f;

    float Health = 10;
    // What the current flight started with (the barrier reads it).
    float MaxHealth = 0;
    EnemyType typeEnemy = EnemyType::Enemy1;
    // The point-path fly-in has ended; a dive needs it.
    bool isArrived = false;
    // On the point-path fly-in or on a dive.
    bool isMoving = false;
    // Weapon bonus dropped on death; None drops nothing.
    BulletKind idBonus = BulletKind::Bullet1;
    bool isDie = false;
    // Formation slot in the stage runner's local space; a dive returns here.
    engine::Vec3 slotPosition{};
    // What LayItem drops.
    ItemType typeItem = ItemType::Trung;
    // The visible sprite with the "Enemy" collider; the template's first child.
    engine::ObjectHandle body;
    // Something has yet to bring the enemy on: its entry routine is waiting,
    // or a spawn routine holds it parked. Cleared on enable.
    bool awaitingEntry = false;
    // The stage runner has logged that this enemy cannot come on screen.
    bool stuckReported = false;

    // Whether the enemy is on the field or on its way there: the wave's end
    // waits only for such enemies, so one parked for good never holds it.
    virtual bool CanComeOnScreen() const;

    // Messages (by name) and direct calls.
    virtual void Init(const EnemyInitTable& table);
    virtual void StartOnPath(std::string pathName, InfoEnemy info, float speed, bool lookForward);
    virtual void SetBonus(BulletKind kind);
    virtual void TakeDamage(float damage);
    virtual void LayItem();
    virtual void Dive();
    // Starts the hide routine.
    virtual void Disable();
    // The hide routine, not started: body hidden, tweens killed, 1 s, object off.
    engine::Routine Hide();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // While the loading screen is up enemies hold still and take no hits.
    static bool LoadingScreenUp();

protected:
    // Death in order: weapon bonus, flags, effect, second drop, hide.
    virtual void Die();
    // The second drop's candidate kinds for this enemy's kind; empty for none.
    virtual std::span<const ItemType> DeathDropKinds() const;
    virtual engine::Routine PointPathRoutine(EnemyInitTable table);
    virtual engine::Routine NamedPathRoutine(std::string pathName, InfoEnemy info, float speed, bool lookForward);
    void OnDisableEvent(const EventPayload& payload);
    // A flight started with an entry of type 6 (the space enemy's slot in
    // the template table): the space enemy arms its own gun here; the base
    // has none.
    virtual void OnSpaceEntry() {}

private:
    // The dive's last leg: back to the slot after a random pause.
    void ReturnToSlot();
};

}  // namespace game
