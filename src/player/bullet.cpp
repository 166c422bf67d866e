/*
 * Flies a player's bullet from the gun to a hit or the top of the play area. Bullets are reused,
 * so Init has to run for each shot: it switches the object on, places it and sets its direction,
 * speed and damage. Update then moves it, and OnTriggerEnter2D deals the damage.
 */
#include "player/bullet.h"

#include "enemies/enemy_manager.h"
#include "engine/collider2d.h"
#include "engine/game_object.h"
#include "engine/preferences.h"
#include "engine/sprite_renderer.h"
#include "engine/world.h"
#include "player/player_controller.h"
#include "shell/event_shortcuts.h"
#include "shell/game_manager.h"
#include "shell/game_play_manager.h"
#include "shell/object_pool.h"
#include "ui/component_extensions.h"

namespace game {

// Init overwrites speed, damage and bulletType at each shot, so of these four only arrSprite keeps
// its value.
void Bullet::Describe(engine::Schema& s) {
    s.Field("arrSprite", &Bullet::arrSprite)
        .Field("speed", &Bullet::speed)
        .Field("damage", &Bullet::damage)
        .Field("bulletType", &Bullet::bulletType);
}

void Bullet::Awake() {
    if (auto* r = gameObject().GetComponent<engine::SpriteRenderer>()) spriteRenderer = r->HandleAs<engine::SpriteRenderer>();
    // A cleared stage takes every bullet back; the listener goes with the bullet.
    engine::Handle<Bullet> self = HandleAs<Bullet>();
    EventShortcuts::RegisterListener(*this, EventId::Disable, [self](const EventPayload&) {
        if (Bullet* b = self.Get()) b->Despawn();
    });
}

void Bullet::Init(float damageFactor, float v, engine::Vec2 offset, float angle) {
    engine::GameObject& o = gameObject();
    // A bullet that hit an enemy was left inactive, so it is switched on again here.
    o.SetActive(true);
    GameManager& gm = GameManager::Instance();
    const GamePlayManager* gpm = gm.gamePlayManager.Get();
    bulletType = gpm ? gpm->typeBullet : BulletKind::Bullet1;
    const auto kind = size_t(bulletType);
    // A kind beyond the end of arrSprite keeps the current sprite.
    if (engine::SpriteRenderer* r = spriteRenderer.Get(); r && kind < arrSprite.size() && r->sprite() != arrSprite[kind])
        r->SetSprite(arrSprite[kind]);

    engine::Vec3 gun{};
    if (const PlayerController* ship = gm.playerController.Get()) {
        // The start point is the first gun, else the ship itself; without a ship it stays at the
        // origin.
        const engine::GameObject* point = ship->arrGun1.empty() ? nullptr : ship->arrGun1[0].Get();
        gun = point ? point->transform().position() : ship->transform().position();
    }
    o.transform().SetPosition({gun.x + offset.x, gun.y + offset.y, gun.z});
    o.transform().SetLocalRotation(engine::Quat::Euler(0, 0, angle));
    // Read after the rotation is set, because the flight direction comes from it: angle 0 flies
    // straight up.
    engine::Vec3 up = o.transform().up();
    direction_ = {up.x, up.y};

    speed = v;
    // The stored power level is outside input: the table lookup clamps it.
    const engine::Preferences* prefs = o.world().preferences();
    const int32_t power = prefs ? prefs->GetInt("power", 0) : 0;
    // Worked out once per shot, so a bullet in flight keeps its damage: a power factor of 2 and a
    // damageFactor of 1.5 give 3.
    damage = gm.config.dataGame.PowerFactor(power) * damageFactor;
}

void Bullet::Despawn() { ComponentExtensions::Despawn(&gameObject()); }

void Bullet::Update() {
    engine::Transform& t = transform();
    // Scaled by frame time, so speed is in units per second: speed 10 over 0.02 seconds moves 0.2.
    const float step = speed * gameObject().world().time().deltaTime();
    engine::Vec3 p = t.position();
    p.x += direction_.x * step;
    p.y += direction_.y * step;
    t.SetPosition(p);
    if (p.y > kTopY) Despawn();
}

void Bullet::OnTriggerEnter2D(engine::Collider2D& other) {
    if (other.CompareTag("BulletManager")) {
        Despawn();
        return;
    }
    if (!other.CompareTag("Enemy")) return;
    engine::GameObject& o = gameObject();
    const engine::Vec3 here = o.transform().position();
    if (const EnemyManager* enemies = EnemyManager::Instance())
        if (engine::GameObject* effect = enemies->effBullet.Get()) ObjectPool::SpawnFromPool(effect, here);
    // The damage goes to the parent of the object that was hit; without a parent no message is
    // sent.
    if (engine::GameObject* target = other.gameObject().parent()) target->SendMessage("TakeDamage", damage);
    o.SetAsFirstSibling();
    // A hit switches the bullet off directly instead of calling Despawn.
    o.SetActive(false);
}

}  // namespace game
