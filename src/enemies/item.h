#pragma once
// Everything that falls down the field apart from the patterns' bullets:
// the pickups killed enemies shed and the enemies' falling shots. The kind
// decides the motion, what touching the ship, a safe zone or the floor does,
// and whether screen clears take it. Pooled per kind under the enemy manager.
#include <initializer_list>
#include <span>

#include "enemies/item_type.h"
#include "engine/component.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "engine/routine.h"
#include "shell/event_id.h"

namespace engine {
class Schema;
class Rigidbody2D;
class Collider2D;
struct Collision2D;
}  // namespace engine

namespace game {

class Item : public engine::Component {
public:
    static constexpr const char* kTypeName = "Item";
    static void Describe(engine::Schema& s);

    // Spray items that fall this far below the field are taken back even if
    // they never found the floor.
    static constexpr float kLostBelowY = -10.0f;
    // The box inside which a BulletEnemy clear takes hostile items.
    static constexpr float kClearHalfWidth = 3.6f;
    static constexpr float kClearHalfHeight = 6.4f;
    // Degrees per second of spin per unit of the spray's one-off torque.
    static constexpr float kSpinPerTorque = 10.0f;

    ItemType typeItem = ItemType::Trung;
    // BonusBullet: the weapon it grants. BulletEnemy9: Bullet1 flies right,
    // anything else left.
    BulletKind weaponKind = BulletKind::Bullet1;
    // Own straight motion along the item's local axes, units per second.
    float moveSpeed = 0;
    engine::Vec3 moveDirection{0, -1, 0};
    engine::Handle<engine::Rigidbody2D> body;

    void Init(engine::Vec3 position, BulletKind weaponKind);
    bool IsKindOf(std::span<const ItemType> kinds) const;
    bool IsKindOf(std::initializer_list<ItemType> kinds) const {
        return IsKindOf(std::span<const ItemType>(kinds.begin(), kinds.size()));
    }
    // Off, and first among its siblings so the pool finds it first.
    void DespawnSelf();
    // Spray kinds: fall by gravity, rest on the floor, then vanish.
    static bool IsSpray(ItemType kind);
    // Eggs, droppings and shots: hurt the ship, go with a BulletEnemy clear.
    static bool IsHostile(ItemType kind);

    void OnEnable() override;
    void Update() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;

private:
    enum class Contact { Trigger, Solid };
    void TouchShip(Contact contact, engine::GameObject& ship);
    void CollectBonus();
    void HitShip(engine::GameObject& ship);
    void StartVanishWhenStill();
    engine::Routine VanishWhenStill();
    void OnBulletEnemy(const EventPayload& payload);
    void OnDisableEvent(const EventPayload& payload);

    bool listening_ = false;
    engine::RoutineHandle vanish_;
};

}  // namespace game
