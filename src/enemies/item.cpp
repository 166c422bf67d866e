/*
 * Runs one falling object from its placement to its switch-off. Init expects typeItem to be set
 * already and picks look, speed and physics from it; from then on Update moves the kinds with a
 * speed of their own, while spray kinds are left to gravity. The trigger and collision callbacks
 * sort contacts by tag and hand ship contacts to TouchShip, which pays out, hurts the ship or
 * grants the weapon. Contacts, the vanish wait and the lower limit end in DespawnSelf, whereas the
 * two event listeners and a bonus without a weapon just switch the object off.
 */
#include "enemies/item.h"

#include <algorithm>
#include <cmath>

#include "enemies/enemy_manager.h"
#include "enemies/play_field.h"
#include "engine/collider2d.h"
#include "engine/game_object.h"
#include "engine/random.h"
#include "engine/rigidbody2d.h"
#include "engine/schema.h"
#include "engine/sprite_renderer.h"
#include "engine/world.h"
#include "player/player_controller.h"
#include "shell/event_shortcuts.h"
#include "shell/game_play_manager.h"
#include "shell/sound_manager.h"
#include "ui/component_extensions.h"

namespace game {

namespace {

constexpr float kDegreesPerRadian = 57.29578f;

// The engine's approximate equality of vectors: closer than 1e-5.
bool IsStill(engine::Vec2 v) { return v.x * v.x + v.y * v.y < 1e-10f; }

// Without a play manager in the scene the points are dropped silently, and the pickup still goes.
void AddScore(int32_t n) {
    if (GamePlayManager* gpm = PlayField::PlayManager()) gpm->SetScore(n);
}
void AddMana(int32_t n) {
    if (GamePlayManager* gpm = PlayField::PlayManager()) gpm->SetMana(n);
}

// The result points into the given list, so use it before that list changes. A kind past the end
// gives null, and the caller then keeps the sprite it has.
const std::string* SpriteAt(const std::vector<std::string>& sprites, BulletKind kind) {
    const auto i = size_t(kind);
    return i < sprites.size() ? &sprites[i] : nullptr;
}

}  // namespace

void Item::Describe(engine::Schema& s) {
    s.Field("typeItem", &Item::typeItem)
        .Field("weaponKind", &Item::weaponKind)
        .Field("moveSpeed", &Item::moveSpeed)
        .Field("moveDirection", &Item::moveDirection)
        .Field("body", &Item::body);
}

bool Item::IsSpray(ItemType kind) {
    switch (kind) {
        case ItemType::DuiGa:
        case ItemType::Gold:
        case ItemType::Silver:
        case ItemType::ThitGa1:
        case ItemType::ThitGa2:
            return true;
        default:
            return false;
    }
}

bool Item::IsHostile(ItemType kind) {
    return kind == ItemType::Trung || kind == ItemType::Shit || kind == ItemType::BulletSpace ||
           kind == ItemType::BulletEnemy9;
}

bool Item::IsKindOf(std::span<const ItemType> kinds) const {
    return std::find(kinds.begin(), kinds.end(), typeItem) != kinds.end();
}

// The flag is never cleared, so an item that is switched on again from the pool does not register
// its listeners a second time.
void Item::OnEnable() {
    if (listening_) return;
    listening_ = true;
    EventShortcuts::RegisterListener(*this, EventId::BulletEnemy, &Item::OnBulletEnemy);
    EventShortcuts::RegisterListener(*this, EventId::Disable, &Item::OnDisableEvent);
}

void Item::Init(engine::Vec3 position, BulletKind kind) {
    weaponKind = kind;
    // Kinds that set no speed in the switch below keep this zero, and Update then leaves their
    // position alone.
    moveSpeed = 0;
    moveDirection = {0, -1, 0};
    transform().SetPosition(position);
    engine::Rigidbody2D* rb = gameObject().GetComponent<engine::Rigidbody2D>();
    body = rb ? rb->HandleAs<engine::Rigidbody2D>() : engine::Handle<engine::Rigidbody2D>();
    if (rb) {
        // Gravity starts at zero for every kind, since straight movers must not speed up; only the
        // spray branch below turns it on.
        rb->bodyType = engine::RigidbodyType2D::Dynamic;
        rb->gravityScale = 0;
        // A pooled item starts still, whatever its last life left behind.
        rb->velocity = {0, 0};
        rb->angularVelocity = 0;
    }
    EnemyManager* manager = EnemyManager::Instance();
    if (typeItem == ItemType::BonusBullet) {
        // A bonus with no weapon has nothing to grant, so it goes off at once and the rest of the
        // setup is skipped.
        if (kind == BulletKind::None) {
            gameObject().SetActive(false);
            return;
        }
        if (manager) {
            // The glow goes to the first child that has a renderer, the weapon's look to the
            // item's own renderer.
            if (const std::string* glow = SpriteAt(manager->spriteEffBullet, kind))
                for (int i = 0; i < gameObject().childCount(); ++i)
                    if (auto* sr = gameObject().GetChild(i)->GetComponent<engine::SpriteRenderer>()) {
                        sr->SetSprite(*glow);
                        break;
                    }
            if (const std::string* look = SpriteAt(manager->spriteBullets, kind))
                if (auto* sr = gameObject().GetComponent<engine::SpriteRenderer>()) sr->SetSprite(*look);
        }
    }
    switch (typeItem) {
        case ItemType::Trung:
            if (manager && !manager->spriteItems.empty())
                if (auto* sr = gameObject().GetComponent<engine::SpriteRenderer>()) sr->SetSprite(manager->spriteItems[0]);
            moveSpeed = 7;
            break;
        case ItemType::Shit:
            moveSpeed = 5;
            break;
        case ItemType::BonusBullet:
            moveSpeed = 3;
            break;
        case ItemType::DuiGa:
        case ItemType::Gold:
        case ItemType::Silver:
        case ItemType::ThitGa1:
        case ItemType::ThitGa2: {
            // A random toss: i = -1 and j = 1 give a velocity of (-3, 3), up and to the left,
            // before gravity pulls the item back. A torque of 15 becomes 150 degrees per second.
            const float gravity = engine::Random::Range(0.5f, 1.0f);
            const int i = engine::Random::Range(-1, 2);
            const int j = engine::Random::Range(0, 2);
            const int torque = engine::Random::Range(-20, 20);
            const int angle = engine::Random::Range(-180, 180);
            if (rb) {
                rb->gravityScale = gravity;
                rb->velocity = engine::Vec2{float(i), float(j)} * 3.0f;
                // One push of spin; contacts never change it afterwards.
                rb->angularVelocity += float(torque) * kSpinPerTorque;
            }
            transform().SetLocalEulerAngles({0, 0, float(angle)});
            break;
        }
        case ItemType::BulletEnemy9: {
            // For Bullet1, d is about (0.447, -0.894), whose angle is -63.4 degrees; adding 90
            // gives a turn of 26.6. Local down turned by 26.6 degrees is d again, so sprite and
            // flight path agree.
            const float side = kind == BulletKind::Bullet1 ? 1.0f : -1.0f;
            const engine::Vec3 d = engine::Vec3{side, -2, 0}.Normalized();
            // Turned so its nose points the way it flies, and moving straight
            // down its own axes: the world direction is d wherever it starts.
            transform().SetEulerAngles({0, 0, engine::Atan2(d.y, d.x) * kDegreesPerRadian + 90.0f});
            moveDirection = {0, -1, 0};
            moveSpeed = 4;
            break;
        }
        default:
            break;
    }
}

void Item::Update() {
    // BulletSpace is never moved here, whatever its moveSpeed. For the others the step is scaled
    // by frame time: at speed 5 a frame of 0.02 s covers 0.1 units.
    if (typeItem != ItemType::BulletSpace && moveSpeed != 0) {
        const float step = gameObject().world().time().deltaTime() * moveSpeed;
        transform().Translate(transform().rotation() * (moveDirection * step));
    }
    // Nothing falls for ever, even past a missing floor.
    if (transform().position().y < kLostBelowY) DespawnSelf();
}

// Routines are stopped before the item is handed back, so a pending vanish wait cannot carry over
// into its next use.
void Item::DespawnSelf() {
    StopAllRoutines();
    ComponentExtensions::Despawn(&gameObject());
}

void Item::OnTriggerEnter2D(engine::Collider2D& other) {
    if (other.CompareTag("Player")) {
        // While the ship is dead the contact is ignored and the item carries on, neither paid out
        // nor used up.
        if (PlayerController::isDie) return;
        TouchShip(Contact::Trigger, other.gameObject());
    } else if (other.CompareTag("Safe")) {
        // A bonus that reaches a safe zone counts as collected, just as if the ship had touched
        // it; other kinds simply go.
        if (typeItem == ItemType::BonusBullet)
            CollectBonus();
        else
            DespawnSelf();
    } else if (other.CompareTag("NenDuoi")) {
        if (IsSpray(typeItem))
            StartVanishWhenStill();
        else
            DespawnSelf();
    }
}

void Item::OnCollisionEnter2D(const engine::Collision2D& collision) {
    engine::Collider2D* other = collision.collider;
    if (!other) return;
    if (other->CompareTag("Player")) {
        if (PlayerController::isDie) return;
        TouchShip(Contact::Solid, other->gameObject());
    } else if (other->CompareTag("NenDuoi")) {
        if (IsSpray(typeItem)) {
            // A contact reported after the item was switched off starts no wait.
            if (gameObject().activeInHierarchy()) StartVanishWhenStill();
        } else {
            DespawnSelf();
        }
    }
}

// Cases that break share the DespawnSelf at the end; cases that return have dealt with the item
// themselves. The contact matters for some kinds: Gold pays 2 as a trigger but 15 as a solid body,
// and Silver 1 or 10.
void Item::TouchShip(Contact contact, engine::GameObject& ship) {
    const bool trigger = contact == Contact::Trigger;
    switch (typeItem) {
        case ItemType::Trung:
        case ItemType::Shit:
        case ItemType::BulletSpace:
            HitShip(ship);
            return;
        case ItemType::BulletEnemy9:
            // Only a trigger contact hurts the ship; a solid one just uses up the shot, even in
            // test mode.
            if (trigger)
                HitShip(ship);
            else
                DespawnSelf();
            return;
        case ItemType::BonusBullet:
            CollectBonus();
            return;
        case ItemType::DuiGa:
            AddScore(3);
            AddMana(1);
            break;
        case ItemType::Gold:
            AddScore(trigger ? 2 : 15);
            break;
        case ItemType::Silver:
            AddScore(trigger ? 1 : 10);
            break;
        case ItemType::ThitGa1:
        case ItemType::ThitGa2:
            AddScore(5);
            AddMana(5);
            break;
        case ItemType::Hamberger:
            // A solid contact gives no mana, yet the item is still used up.
            if (trigger) AddMana(7);
            break;
        default:
            return;
    }
    DespawnSelf();
}

void Item::HitShip(engine::GameObject& ship) {
    // Returning before the despawn is what lets the item fly on through the ship in test mode.
    if (PlayField::IsTest()) return;
    ship.SendMessage("TakeDamage");
    DespawnSelf();
}

void Item::CollectBonus() {
    if (SoundManager* sm = SoundManager::Instance()) sm->PlayPlayerSound(1);
    // The weapon travels in the event's payload, so it is posted before the item is given back.
    EventShortcuts::PostEvent(*this, EventId::Bullet, EventPayload{weaponKind});
    DespawnSelf();
}

void Item::StartVanishWhenStill() {
    // An item that bounces can touch the floor several times; while one wait is running, further
    // contacts start no other.
    if (vanish_.IsRunning()) return;
    vanish_ = StartRoutine(VanishWhenStill());
}

// Checks the body's speed until it has practically stopped, then gives the item back. If the body
// no longer exists the wait ends too, so the item is not left lying there.
engine::Routine Item::VanishWhenStill() {
    co_await engine::WaitUntil([this] {
        engine::Rigidbody2D* rb = body.Get();
        return !rb || IsStill(rb->velocity);
    });
    DespawnSelf();
}

void Item::OnBulletEnemy(const EventPayload&) {
    if (!IsHostile(typeItem)) return;
    const engine::Vec3 p = transform().position();
    // The box is centred on the world origin and includes its edges: an item at (3.6, -6.4) is
    // taken, one at (0, 6.5) stays. Hostile kinds never start the vanish wait, so there is no
    // routine to stop.
    if (std::fabs(p.y) <= kClearHalfHeight && std::fabs(p.x) <= kClearHalfWidth) gameObject().SetActive(false);
}

// Unlike the BulletEnemy clear, this takes every kind, wherever it is.
void Item::OnDisableEvent(const EventPayload&) { gameObject().SetActive(false); }

}  // namespace game
