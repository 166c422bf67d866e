/*
 * Flies the rocket to the world origin with a tween and, on arrival, sets off a blast that works
 * once. The blast switches the effects over, posts the event for enemy bullets, then queries a box
 * around that same origin and deals with each collider found. Init starts this chain, but Explode
 * can also be called directly; exploded_ then turns the tween's later call into a no-op.
 */
#include "player/rocket.h"

#include <vector>

#include "enemies/item.h"
#include "engine/collider2d.h"
#include "engine/game_object.h"
#include "engine/particle_system.h"
#include "engine/physics2d.h"
#include "engine/sprite_renderer.h"
#include "engine/world.h"
#include "shell/camera_shake.h"
#include "shell/event_shortcuts.h"
#include "ui/component_extensions.h"

namespace game {

void Rocket::Describe(engine::Schema& s) {
    s.Field("goEff1", &Rocket::goEff1)
        .Field("goEff", &Rocket::goEff)
        .Field("goEff3", &Rocket::goEff3)
        .Field("layerMask", &Rocket::layerMask);
}

void Rocket::Init() {
    // The callback looks the rocket up through a handle, since the object may be gone when the
    // tween completes.
    engine::Handle<Rocket> self = HandleAs<Rocket>();
    flight_ = gameObject().world().tweens().Move(&gameObject(), {0, 0, 0}, kFlightSeconds).SetUpdate(true).OnComplete([self] {
        if (Rocket* r = self.Get()) r->Explode();
    });
}

// The mark has no parent, so it does not depend on a target that is about to be removed.
void Rocket::MarkHit(const engine::GameObject& at) {
    const engine::GameObject* templ = goEff3.Get();
    if (!templ) return;
    engine::World& world = gameObject().world();
    engine::GameObject* mark = world.Instantiate(*templ, nullptr, engine::Pose{at.transform().position(), engine::Quat::Identity()}, true);
    if (mark) world.Destroy(mark, kHitEffectSeconds);
}

void Rocket::Explode() {
    if (exploded_) return;
    exploded_ = true;
    engine::World& world = gameObject().world();
    if (engine::ParticleSystem* blast = goEff.Get()) {
        blast->gameObject().SetActive(true);
        blast->Play();
    }
    if (engine::ParticleSystem* trail = goEff1.Get()) trail->Stop();
    if (auto* picture = gameObject().GetComponent<engine::SpriteRenderer>()) picture->SetEnabled(false);
    // Destruction is delayed, so the code below still works on a live object.
    world.Destroy(&gameObject(), kLingerSeconds);

    EventShortcuts::PostEvent(*this, EventId::BulletEnemy);

    std::vector<engine::Collider2D*> found;
    world.physics().OverlapBox({0, 0}, {kBoxWidth, kBoxHeight}, layerMask, found);
    if (CameraShake* shake = CameraShake::Instance()) shake->Vibrate(0.2f, 0.2f);

    // Handles, not pointers: a hit enemy may die and drop things, and an
    // item taken out changes the scene, before the next collider is looked at.
    std::vector<engine::Handle<engine::Collider2D>> hits;
    hits.reserve(found.size());
    for (engine::Collider2D* c : found) hits.push_back(c->HandleAs<engine::Collider2D>());
    for (const engine::Handle<engine::Collider2D>& h : hits) {
        engine::Collider2D* c = h.Get();
        if (!c) continue;
        engine::GameObject& object = c->gameObject();
        if (!c->CompareTag("Player") && c->CompareTag("Enemy"))
            if (engine::GameObject* enemy = object.parent()) {
                // The tagged collider sits on a child, so mark and damage go to its parent. Damage
                // counts per collider: an enemy with two in the box is sent 7 twice, 14 in all.
                // The mark comes first because the message may remove the enemy whose position it
                // needs.
                MarkHit(*enemy);
                enemy->SendMessage("TakeDamage", kDamage);
            }
        // The damage message may have destroyed this collider, so it is looked up again.
        c = h.Get();
        if (!c) continue;
        Item* item = c->gameObject().GetComponent<Item>();
        if (item && item->IsKindOf({ItemType::BulletEnemy9, ItemType::BulletSpace, ItemType::Shit, ItemType::Trung})) {
            MarkHit(item->gameObject());
            ComponentExtensions::Despawn(&item->gameObject());
        }
    }
}

}  // namespace game
