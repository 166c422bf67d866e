#pragma once
// The space enemy: a ship that slides in from beside the screen into its
// formation slot and fires aimed shots at the player ship every few seconds.
// Shot down it is knocked out rather than destroyed: a plain enemy takes its
// place (with its bonus), it scores 5, and its hull tumbles down under
// gravity, still worth shooting apart on the way, until it falls below the
// screen.
#include <string>

#include "enemies/enemy.h"
#include "engine/handle.h"
#include "engine/routine.h"

namespace engine {
class Rigidbody2D;
class Schema;
}

namespace game {

class EnemySpace : public Enemy {
public:
    static constexpr const char* kTypeName = "EnemySpace";
    static void Describe(engine::Schema& s);

    static constexpr float kSideX = 5.0f;
    static constexpr float kFlyInSeconds = 2.0f;
    static constexpr float kFireMin = 2.0f, kFireMax = 4.0f;
    static constexpr float kShotSeconds = 8.0f;
    static constexpr float kShotReach = 20.0f;
    static constexpr int32_t kKnockOutScore = 5;
    static constexpr float kWreckMass = 1.5f;
    static constexpr float kWreckGoneY = -8.0f;
    static constexpr float kHullLostY = -10.0f;

    // The wreck's health after the knock-out.
    float Health2 = 10;
    float FullHealth = 10;
    // Started: until then hits and shots are ignored.
    bool isInit = false;
    // The hull's body, on the ship's first child.
    engine::Handle<engine::Rigidbody2D> rigid2d;
    // The shot: an item of kind BulletSpace.
    engine::ObjectHandle goBullet;

    void InitSpace(InfoEnemy info);
    void FireAtPlayer();
    void TakeDamage(float damage) override;
    // A space enemy lays nothing.
    void LayItem() override {}
    void KnockOut();
    void ExplodeWreck();

    void OnEnable() override;

protected:
    void OnSpaceEntry() override;

private:
    engine::Routine FlyInRoutine();
    engine::Routine WatchRoutine();
    engine::Routine WreckRoutine();
    // The hull back on the anchor, held still.
    void SettleHull();
    float HullY() const;
};

}  // namespace game
