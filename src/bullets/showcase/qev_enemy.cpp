/*
 * Start caches the ship and sets the velocity once; from then on the body carries the enemy, and
 * Update steps in just for the optional stop. Damage arrives through the trigger callback, which
 * returns the bullet to the pool, takes its power off the hit points and then either plays the
 * damage animation or ends the enemy.
 */
#include "bullets/showcase/qev_enemy.h"

#include <string>

#include "bullets/qev_object_pool.h"
#include "bullets/showcase/qev_score.h"
#include "bullets/showcase/qev_simple_bullet.h"
#include "bullets/showcase/qev_spaceship.h"
#include "engine/animator.h"
#include "engine/collider2d.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/rigidbody2d.h"
#include "engine/transform.h"
#include "engine/world.h"

namespace game {

void QevEnemy::Describe(engine::Schema& s) {
    s.Field("_Hp", &QevEnemy::Hp)
        .Field("_Point", &QevEnemy::Point)
        .Field("_UseStop", &QevEnemy::UseStop)
        .Field("_StopPoint", &QevEnemy::StopPoint);
}

void QevEnemy::Start() {
    if (auto* ship = gameObject().GetComponent<QevSpaceship>()) spaceship = ship->HandleAs<QevSpaceship>();
    const engine::Vec3 down = transform().up().Normalized() * -1.0f;
    Move(down.xy());
}

void QevEnemy::Move(engine::Vec2 direction) {
    const QevSpaceship* ship = spaceship.Get();
    // The direction is not normalised here, so its length scales the speed. Without a ship the
    // velocity is zero and the enemy stays put.
    if (engine::Rigidbody2D* body = rigidbody2D()) body->velocity = direction * (ship ? ship->Speed : 0);
}

// Once per frame, after the physics step that moved it.
void QevEnemy::Update() {
    if (!UseStop || !(transform().position().y < StopPoint)) return;
    if (engine::Rigidbody2D* body = rigidbody2D()) body->velocity = {0, 0};
    // Cleared so the stop happens once; a later Move is not cancelled by the next update.
    UseStop = false;
}

void QevEnemy::OnTriggerEnter2D(engine::Collider2D& other) {
    if (destroyed_ || other.gameObject().name().find(NAME_PLAYER_BULLET) == std::string::npos) return;
    // The name is that of the collider's object, while the bullet component sits on its parent.
    engine::GameObject* bulletObject = other.gameObject().parent();
    QevSimpleBullet* bullet = bulletObject ? bulletObject->GetComponent<QevSimpleBullet>() : nullptr;
    if (!bullet) {
        engine::Log::Warning("[" + gameObject().name() + "] a PlayerBullet collider without a QevSimpleBullet parent");
        return;
    }
    // Read before the release, after which the bullet belongs to the pool again.
    const int32_t power = bullet->Power;
    QevObjectPool::Instance().ReleaseGameObject(bulletObject, false);
    Hp -= power;
    QevSpaceship* ship = spaceship.Get();
    // With 3 hit points, a hit of 1 leaves 2 and plays the animation; a hit of 3 leaves 0 and
    // falls through to the end.
    if (Hp > 0) {
        if (engine::Animator* animator = ship ? ship->GetAnimator() : nullptr) animator->SetTrigger(kDamageTrigger);
        return;
    }
    destroyed_ = true;
    if (auto* score = gameObject().world().FindObjectOfType<QevScore>()) score->AddPoint(Point);
    if (ship) ship->Explosion();
    gameObject().world().Destroy(&gameObject());
}

}  // namespace game
