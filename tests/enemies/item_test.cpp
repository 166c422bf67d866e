/*
 * Tests what becomes of dropped items: what contact with the ship pays or costs, which events they
 * post or obey, and how they move and leave the field. Drop makes an item through the manager
 * under settings that guarantee one, and Touch calls the contact handler directly, so the contact
 * tests need no physics step. Results are read from the play manager's score and mana, the probe's
 * hit count and whether the item is still active. The later tests run the world in frames and
 * watch the motion itself.
 */
#include <cmath>
#include <vector>

#include "enemies_fixture.h"
#include "engine/rigidbody2d.h"
#include "engine/sprite_renderer.h"
#include "shell/event_dispatcher.h"
#include "shell/game_manager.h"

namespace enemytest {
namespace {

using game::BulletKind;
using game::Item;
using game::ItemType;
using engine::Vec3;

class ItemsTest : public EnemiesTest {
protected:
    // An early map in its boss wave skips the half-chance roll, so SpawnDrop does not come back
    // empty by chance. Init must follow, since it gives the item its place and weapon kind.
    Item* Drop(ItemType kind, Vec3 at = {0, 0, 0}, BulletKind weapon = BulletKind::Bullet1) {
        game::LoadMap::idMap = 1;
        game::LoadMap::idBoss = 0;
        game::LoadMap::currentWave = game::LoadMap::countWave;
        Item* item = manager->SpawnDrop({kind});
        EXPECT_NE(item, nullptr);
        item->Init(at, weapon);
        return item;
    }
    // The flag is static, so a test that raises it has to lower it again.
    static void PlayerControllerDead(bool dead) { game::PlayerController::isDie = dead; }
    // The trigger handler takes the collider alone; the solid one takes a collision record, built
    // here by hand with the ship's collider and object.
    void Touch(Item* item, bool trigger) {
        if (trigger) {
            item->OnTriggerEnter2D(*shipCollider);
        } else {
            engine::Collision2D c;
            c.collider = shipCollider;
            c.gameObject = ship->handle();
            item->OnCollisionEnter2D(c);
        }
    }
};

struct PayCase {
    ItemType kind;
    bool trigger;
    int score;
    int mana;
    int hits;
};

// Contact matters as much as kind: Gold pays 2 as a trigger but 15 when solid, while DuiGa pays 3
// and 1 mana either way. Hamberger pays and BulletEnemy9 hurts only as a trigger, yet a solid
// contact uses them up too.
TEST_F(ItemsTest, ShipContactPaysOrHurtsByKindAndContact) {
    const PayCase cases[] = {
        {ItemType::Gold, true, 2, 0, 0},        {ItemType::Gold, false, 15, 0, 0},
        {ItemType::Silver, true, 1, 0, 0},      {ItemType::Silver, false, 10, 0, 0},
        {ItemType::DuiGa, true, 3, 1, 0},       {ItemType::DuiGa, false, 3, 1, 0},
        {ItemType::ThitGa1, true, 5, 5, 0},     {ItemType::ThitGa2, false, 5, 5, 0},
        {ItemType::Hamberger, true, 0, 7, 0},   {ItemType::Hamberger, false, 0, 0, 0},
        {ItemType::Trung, true, 0, 0, 1},       {ItemType::Trung, false, 0, 0, 1},
        {ItemType::Shit, false, 0, 0, 1},       {ItemType::BulletEnemy9, true, 0, 0, 1},
        {ItemType::BulletEnemy9, false, 0, 0, 0},
    };
    for (const PayCase& c : cases) {
        SCOPED_TRACE(std::to_string(int(c.kind)) + (c.trigger ? " trigger" : " solid"));
        // The counters are shared by all rows, so each row starts them from zero.
        playManager->score = playManager->mana = 0;
        probe->hits = 0;
        Item* item = Drop(c.kind);
        Touch(item, c.trigger);
        EXPECT_EQ(playManager->score, c.score);
        EXPECT_EQ(playManager->mana, c.mana);
        EXPECT_EQ(probe->hits, c.hits);
        EXPECT_FALSE(item->gameObject().activeSelf());
        // A used item is moved to the front of its parent's children as it is pooled.
        EXPECT_EQ(item->gameObject().GetSiblingIndex(), 0);
    }
}

TEST_F(ItemsTest, TestModeAndADeadShipLetItemsThrough) {
    Item* egg = Drop(ItemType::Trung);
    PlayerControllerDead(true);
    Touch(egg, true);
    Item* coin = Drop(ItemType::Gold);
    Touch(coin, false);
    EXPECT_TRUE(egg->gameObject().activeSelf());
    EXPECT_TRUE(coin->gameObject().activeSelf());
    EXPECT_EQ(playManager->score, 0);
    PlayerControllerDead(false);

    // Test mode lets hostile items pass through a living ship. The setting belongs to a shared
    // instance, hence the reset at the end.
    game::GameManager::Instance().isTest = true;
    for (ItemType k : {ItemType::Trung, ItemType::Shit, ItemType::BulletEnemy9}) {
        Item* hostile = Drop(k);
        Touch(hostile, true);
        EXPECT_TRUE(hostile->gameObject().activeSelf());
    }
    EXPECT_EQ(probe->hits, 0);
    game::GameManager::Instance().isTest = false;
}

TEST_F(ItemsTest, WeaponBonusPostsItsKindFromTheShipOrASafeZone) {
    std::vector<game::EventPayload> got;
    game::EventDispatcher::Instance().RegisterListener(
        game::EventId::Bullet, *probe, [&got](const game::EventPayload& p) { got.push_back(p); });
    Item* a = Drop(ItemType::BonusBullet, {0, 0, 0}, BulletKind::Bullet3);
    // Bullet3 shows the sprites at index 2, both on the item and on the effect that is its first
    // child.
    EXPECT_EQ(a->gameObject().GetComponent<engine::SpriteRenderer>()->sprite(), manager->spriteBullets[2]);
    EXPECT_EQ(a->gameObject().GetChild(0)->GetComponent<engine::SpriteRenderer>()->sprite(),
              manager->spriteEffBullet[2]);
    EXPECT_EQ(a->moveSpeed, 3);
    Touch(a, true);
    engine::GameObject* safe = world.CreateObject("Safe");
    safe->SetTag("Safe");
    auto* safeCollider = safe->AddComponent<engine::CircleCollider2D>();
    Item* b = Drop(ItemType::BonusBullet, {0, 0, 0}, BulletKind::Power);
    b->OnTriggerEnter2D(*safeCollider);
    // Both payloads are read by index next, so a missing one must end the test here.
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(std::get<BulletKind>(got[0]), BulletKind::Bullet3);
    EXPECT_EQ(std::get<BulletKind>(got[1]), BulletKind::Power);
    EXPECT_FALSE(b->gameObject().activeSelf());
    // A coin in a safe zone is lost.
    Item* coin = Drop(ItemType::Gold);
    coin->OnTriggerEnter2D(*safeCollider);
    EXPECT_FALSE(coin->gameObject().activeSelf());
    EXPECT_EQ(playManager->score, 0);
    // No weapon, no bonus.
    Item* none = Drop(ItemType::BonusBullet, {0, 0, 0}, BulletKind::None);
    // Init itself retires a bonus without a weapon, before anything touches it.
    EXPECT_FALSE(none->gameObject().activeSelf());
}

// The clear looks at kind and place. Its box reaches 3.6 sideways and 6.4 up and down with the
// edges included, so a Trung at 3.6 goes and one at 3.61 stays.
TEST_F(ItemsTest, RocketClearTakesHostileItemsInsideTheBoxOnly) {
    struct {
        ItemType kind;
        Vec3 at;
        bool removed;
    } cases[] = {{ItemType::Trung, {3.6f, 6.4f, 0}, true},     {ItemType::Shit, {-3.6f, -6.4f, 0}, true},
                 {ItemType::BulletEnemy9, {0, 0, 0}, true},    {ItemType::Trung, {3.61f, 0, 0}, false},
                 {ItemType::Shit, {0, -6.41f, 0}, false},      {ItemType::Gold, {0, 0, 0}, false},
                 {ItemType::BonusBullet, {0, 0, 0}, false},     {ItemType::Hamberger, {0, 0, 0}, false}};
    std::vector<Item*> items;
    for (auto& c : cases) items.push_back(Drop(c.kind, c.at));
    Frames(1);  // nothing has moved off its mark yet when the clear comes
    // Some rows lie only 0.01 from the edge, so any drift from the frame just run is undone before
    // the event.
    for (size_t i = 0; i < items.size(); ++i) items[i]->transform().SetPosition(cases[i].at);
    game::EventDispatcher::Instance().PostEvent(game::EventId::BulletEnemy);
    for (size_t i = 0; i < items.size(); ++i)
        EXPECT_EQ(items[i]->gameObject().activeSelf(), !cases[i].removed) << i;
    // Disable, by contrast, also takes the friendly kinds and the items outside the box.
    game::EventDispatcher::Instance().PostEvent(game::EventId::Disable);
    for (Item* i : items) EXPECT_FALSE(i->gameObject().activeSelf());
}

TEST_F(ItemsTest, SprayLandsOnTheSolidFloorAndVanishesOnceStill) {
    ASSERT_NE(library.Instantiate("NenDuoi"), nullptr);
    // Out of the way, so that the coin cannot be collected before it lands.
    ship->SetActive(false);
    Item* coin = Drop(ItemType::Gold, {0.5f, -5, 0});
    auto* rb = coin->body.Get();
    ASSERT_NE(rb, nullptr);
    EXPECT_GE(rb->gravityScale, 0.5f);
    EXPECT_LE(rb->gravityScale, 1.0f);
    bool restedOnFloor = false;
    int frames = 0;
    // The limit of 20 s turns a coin that never vanishes into a failed test instead of an endless
    // loop.
    for (; frames < 60 * 20 && coin->gameObject().activeSelf(); ++frames) {
        world.Frame(1.0f / 60.0f);
        // The floor's top is at -6.5; the coin never sinks through it.
        EXPECT_GT(coin->transform().position().y, -6.5f);
        // Within 0.3 of the floor's top the coin counts as having reached it.
        if (coin->transform().position().y < -6.2f) restedOnFloor = true;
    }
    EXPECT_TRUE(restedOnFloor);
    EXPECT_FALSE(coin->gameObject().activeSelf());
    EXPECT_GT(frames, 30);
}

// With no floor to rest on and no ship to meet, the items still have to be gone within 10 s.
TEST_F(ItemsTest, NothingFallsForEverWithoutAFloor) {
    ship->SetActive(false);
    Item* meat = Drop(ItemType::ThitGa1, {0, 0, 0});
    Item* egg = Drop(ItemType::Trung, {0, 0, 0});
    Frames(60 * 10);
    EXPECT_FALSE(meat->gameObject().activeSelf());
    EXPECT_FALSE(egg->gameObject().activeSelf());
}

// The course depends on the side alone, not on the starting point. After 30 frames, or 0.5 s, the
// shot is 2 units along (1, -2) / sqrt(5), about (0.894, -1.789), which is a speed of 4. Bullet2
// mirrors x.
TEST_F(ItemsTest, NinthEnemyShotFliesSlantwiseDownFromAnywhere) {
    for (Vec3 from : {Vec3(-3, 0, 0), Vec3(3, 5, 0), Vec3(0, -2, 0)})
        for (BulletKind side : {BulletKind::Bullet1, BulletKind::Bullet2}) {
            Item* shot = Drop(ItemType::BulletEnemy9, from, side);
            Frames(30);
            Vec3 d = shot->transform().position() - from;
            const float s = side == BulletKind::Bullet1 ? 1.0f : -1.0f;
            EXPECT_NEAR(d.x, s * 2.0f / std::sqrt(5.0f), 1e-3);
            EXPECT_NEAR(d.y, -4.0f / std::sqrt(5.0f), 1e-3);
            shot->DespawnSelf();
        }
}

}  // namespace
}  // namespace enemytest
