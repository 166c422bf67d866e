#pragma once
// What enemies leave behind: the item templates and their looks, the drop
// roll, the bosses' eggs, the death effects, the on-screen test for hits, and
// the two timers that make random enemies lay and dive.
#include <initializer_list>
#include <span>
#include <string>
#include <vector>

#include "enemies/item_type.h"
#include "engine/component.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "engine/routine.h"

namespace engine {
class Schema;
class GameObject;
}  // namespace engine

namespace game {

class Enemy;
class Item;
class LoadMap;

class EnemyManager : public engine::Component {
public:
    static constexpr const char* kTypeName = "EnemyManager";
    static void Describe(engine::Schema& s);

    // The play field; hits outside it are ignored.
    static constexpr float kFieldHalfWidth = 4.0f;
    static constexpr float kFieldHalfHeight = 6.4f;
    static constexpr float kTimerLeadIn = 3.0f;

    // Sprite names. spriteItems[0] is the egg; spriteBullets and
    // spriteEffBullet are indexed by BulletKind (Bullet1 to Power).
    std::vector<std::string> spriteItems;
    std::vector<std::string> spriteBullets;
    std::vector<std::string> spriteEffBullet;
    std::vector<std::string> audioBonus;
    std::string spriteEggBreak;

    // The last manager made; nullptr when there is none.
    static EnemyManager* Instance();

    // Item templates, one per kind (BulletSpace has none).
    engine::ObjectHandle goBonus;
    engine::ObjectHandle goTrung;
    engine::ObjectHandle goDuiGa;
    engine::ObjectHandle goShit;
    engine::ObjectHandle goGold;
    engine::ObjectHandle goSilver;
    engine::ObjectHandle goThitGa1;
    engine::ObjectHandle goThitGa2;
    engine::ObjectHandle goBulletEnemy9;
    engine::ObjectHandle goHamberger;
    // Effects, spawned through the effects pool.
    engine::ObjectHandle effEnemyDie;
    engine::ObjectHandle effBullet;
    std::vector<engine::ObjectHandle> effBoss;

    // An item of one of the kinds (drawn uniformly), or none: unless every
    // drop is made here (AlwaysDrop) or kinds[0] is BonusBullet, half the
    // requests are declined. A kind without a template yields none. The
    // caller places the item with its Init.
    Item* SpawnDrop(std::span<const ItemType> kinds);
    Item* SpawnDrop(std::initializer_list<ItemType> kinds) {
        return SpawnDrop(std::span<const ItemType>(kinds.begin(), kinds.size()));
    }
    // The first maps' boss waves drop everything.
    bool AlwaysDrop() const;
    Item* SpawnItemOfKind(ItemType kind, engine::ObjectHandle itemTemplate);
    // Always a new copy, under the manager.
    Item* InstantiateItem(engine::ObjectHandle itemTemplate);
    // A new plain enemy under the stage runner, for the space enemy.
    Enemy* SpawnBasicEnemy();
    // A falling egg of the egg-laying boss: straight down with a slight
    // slant, no Init.
    Item* SpawnEgg(engine::Vec3 position);
    // The template of a kind; none for BulletSpace and out-of-range values.
    engine::ObjectHandle TemplateOf(ItemType kind) const;

    static bool IsOnScreen(engine::Vec3 p);

    // Lay: a random active enemy under the stage runner lays its item.
    // Dive: a random child of the stage runner dives, from map 4 on. Each
    // re-arms itself; the first lay tick arms the dive timer once.
    void LayTick();
    void DiveTick();
    bool diveArmed() const { return diveArmed_; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // The stage runner whose children are the enemies.
    static LoadMap* StageRunner();

private:
    engine::Routine StartTimers();
    bool diveArmed_ = false;
    // Reused by every lay tick.
    std::vector<Enemy*> candidates_;
};

}  // namespace game
