/*
 * Ties a bullet's active life to the shared BulletBossSystem: enabling lists it, disabling takes
 * it off, and touching the player in between sends a TakeDamage message.
 */
#include "enemies/bullet_boss.h"

#include "enemies/bullet_boss_system.h"
#include "engine/collider2d.h"
#include "engine/game_object.h"
#include "engine/schema.h"
#include "engine/world.h"

namespace game {

void BulletBoss::Describe(engine::Schema&) {}

void BulletBoss::OnEnable() {
    // Forgets the last hit, so a bullet reused within the same frame can strike again.
    hitShip_ = {};
    BulletBossSystem::Instance().Add(*this);
}

void BulletBoss::OnDisable() {
    if (BulletBossSystem* system = system_.Get()) system->Remove(*this);
    index_ = kNotListed;
    system_ = {};
}

void BulletBoss::OnTriggerEnter2D(engine::Collider2D& other) {
    if (!other.CompareTag("Player")) return;
    engine::GameObject& ship = other.gameObject();
    const uint64_t frame = gameObject().world().time().frameCount();
    if (hitShip_ == ship.handle() && hitFrame_ == frame) return;
    hitShip_ = ship.handle();
    hitFrame_ = frame;
    ship.SendMessage("TakeDamage");
}

}  // namespace game
