// Enemy bullets: one hit per contact with the ship, gone beyond range, gone
// on a screen clear, and the shipped pattern bullets carry all of it.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "bullets/bullet_components.h"
#include "bullets/qev_bullet.h"
#include "bullets/qev_bullet_system.h"
#include "bullets/qev_object_pool.h"
#include "bullets/shots/qev_linear_shot.h"
#include "enemies/boss_components.h"
#include "enemies/bullet_boss.h"
#include "enemies/bullet_boss_system.h"
#include "enemies/enemy_components.h"
#include "enemies/item.h"
#include "engine/collider2d.h"
#include "engine/component_registry.h"
#include "engine/engine_components.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/physics2d.h"
#include "engine/schema.h"
#include "engine/template_loader.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "shell/event_dispatcher.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;

// Stands in for the ship's damage handler. The bullet knows nothing of this class: a hit arrives
// only through the "TakeDamage" message bound in Describe, so renaming that message on either side
// would leave `hits` at 0.
class HitCounter : public engine::Component {
public:
    static constexpr const char* kTypeName = "HitCounter";
    static void Describe(engine::Schema& s) { s.Message("TakeDamage", &HitCounter::Hit); }
    void Hit() { ++hits; }
    int hits = 0;
};

// The world is a fixture member, so gtest builds a new one for each test and bullets from one test
// cannot linger in the next. The objects the helpers return belong to that world.
class BulletBossTest : public ::testing::Test {
protected:
    // Builds by hand the parts a contact needs: the bullet layer, a small trigger circle and the
    // BulletBoss itself. It is active at once, so the next frame already checks both its contacts
    // and its range.
    engine::GameObject* Bullet(engine::Vec3 at) {
        engine::GameObject* b = world.CreateObject("EnemyBullet");
        b->SetLayer(game::BulletBoss::kLayer);
        b->transform().SetPosition(at);
        auto* c = b->AddComponent<engine::CircleCollider2D>();
        c->SetRadius(0.1f);
        c->SetIsTrigger(true);
        b->AddComponent<game::BulletBoss>();
        return b;
    }
    // The tag doubles as the object's name. No layer is set, so ship and enemy differ for a bullet
    // by tag and not by layer.
    engine::GameObject* Target(const char* tag, engine::Vec3 at, float radius = 0.3f) {
        engine::GameObject* o = world.CreateObject(tag);
        o->SetTag(tag);
        o->transform().SetPosition(at);
        o->AddComponent<engine::CircleCollider2D>()->SetRadius(radius);
        return o;
    }
    engine::World world;
};

TEST_F(BulletBossTest, EachContactWithTheShipIsOneHitAndTheBulletFliesOn) {
    engine::GameObject* ship = Target("Player", {0, 0, 0});
    auto* counter = ship->AddComponent<HitCounter>();
    // A second collider on the ship, entered in the same step, is not a second hit.
    ship->AddComponent<engine::CircleCollider2D>()->SetRadius(0.5f);
    // Same place and same radius as the ship's first collider. The bullet at 0.2 overlaps both, as
    // 0.2 is less than 0.3 + 0.1, so the enemy's zero hits come from what it is and not from a
    // missed contact.
    engine::GameObject* enemy = Target("Enemy", {0, 0, 0});
    auto* enemyCounter = enemy->AddComponent<HitCounter>();
    engine::GameObject* bullet = Bullet({0, 0.2f, 0});

    world.Frame(kDt);
    EXPECT_EQ(counter->hits, 1);
    EXPECT_EQ(enemyCounter->hits, 0);
    EXPECT_TRUE(bullet->activeSelf());
    // Staying in contact is the same contact.
    for (int i = 0; i < 5; ++i) world.Frame(kDt);
    EXPECT_EQ(counter->hits, 1);

    // Out and back in: a new contact, a new hit.
    bullet->transform().SetPosition({3, 0, 0});
    // This frame is what ends the contact: at x = 3 the bullet is clear of even the 0.5 circle.
    // Moving out and back without a frame between would look like one unbroken contact.
    world.Frame(kDt);
    bullet->transform().SetPosition({0, 0.2f, 0});
    world.Frame(kDt);
    EXPECT_EQ(counter->hits, 2);
}

// The limit is strict and flat: x² + y² must be more than 100. (6, 8) gives exactly 100 and stays,
// (6, 8.01) gives about 100.16 and goes, and (0, 9, 50) gives 81 because z is left out.
TEST_F(BulletBossTest, VanishesOnlyOnceFartherThanTenUnitsFromTheOriginInXAndY) {
    struct Case {
        engine::Vec3 at;
        bool stays;
    } cases[] = {
        {{6, 8, 0}, true},          // exactly 10
        {{0, -10, 0}, true},        // exactly 10 straight down
        {{0, 9, 50}, true},         // depth does not count
        {{6, 8.01f, 0}, false},
        {{-10.5f, 0, 0}, false},
    };
    std::vector<engine::GameObject*> bullets;
    for (const Case& c : cases) bullets.push_back(Bullet(c.at));
    world.Frame(kDt);
    // Bullets were made in the order of the table, so index i pairs each with its row; a failure
    // prints that index.
    for (size_t i = 0; i < bullets.size(); ++i) EXPECT_EQ(bullets[i]->activeSelf(), cases[i].stays) << i;

    // A bullet that drifts out goes in the frame it is first beyond range.
    engine::GameObject* drifting = bullets[0];
    // 36 + 64.016 is just over 100, so one small step past the edge must be enough.
    drifting->transform().SetPosition({6, 8.001f, 0});
    world.Frame(kDt);
    EXPECT_FALSE(drifting->activeSelf());

    // Reused by its pool, it is watched again.
    drifting->transform().SetPosition({0, 0, 0});
    // The position was reset first. Still at (6, 8.001), the bullet would be taken back again by
    // the next frame.
    drifting->SetActive(true);
    world.Frame(kDt);
    EXPECT_TRUE(drifting->activeSelf());
    drifting->transform().SetPosition({0, 11, 0});
    world.Frame(kDt);
    EXPECT_FALSE(drifting->activeSelf());
}

TEST_F(BulletBossTest, ScreenClearTakesEveryEnemyBulletOnScreenOrNot) {
    engine::GameObject* onScreen = Bullet({0, 0, 0});
    // 9.9 is inside the range of 10, so the frame below does not take this bullet back and only
    // the clear can account for its going.
    engine::GameObject* farOff = Bullet({0, 9.9f, 0});
    engine::GameObject* plain = world.CreateObject("Other");
    world.Frame(kDt);
    // The clear acts inside PostEvent; no frame runs before the checks.
    game::EventDispatcher::Instance().PostEvent(game::EventId::BulletEnemy);
    EXPECT_FALSE(onScreen->activeSelf());
    EXPECT_FALSE(farOff->activeSelf());
    EXPECT_TRUE(plain->activeSelf());
    // Bullets taken back also leave the system's list, so the count does not grow with pool reuse.
    EXPECT_EQ(game::BulletBossSystem::Instance().count(), 0u);

    // Back from the pool, the next clear takes it again.
    onScreen->SetActive(true);
    // Posted with no frame since the bullet was enabled, so enabling alone must have put it back
    // on the list.
    game::EventDispatcher::Instance().PostEvent(game::EventId::BulletEnemy);
    EXPECT_FALSE(onScreen->activeSelf());
}

TEST_F(BulletBossTest, EnemyBulletsDoNotMeetEachOther) {
    Bullet({0, 0, 0});
    EXPECT_FALSE(world.physics().GetLayerCollision(game::BulletBoss::kLayer, game::BulletBoss::kLayer));
    // Only the bullet layer against itself is switched off. Contact with layer 0 has to stay on.
    EXPECT_TRUE(world.physics().GetLayerCollision(game::BulletBoss::kLayer, 0));
}

// A file that cannot be opened gives an empty string, not an error, so the caller has to check
// what it loads from the text.
std::string ReadAsset(const std::string& relative) {
    std::ifstream in(std::string(ZARNOTH_ASSETS_DIR) + "/" + relative);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST_F(BulletBossTest, ShippedPatternBulletsHurtTheShipAndGoBackToTheirPoolBeyondRange) {
    engine::LogCapture quiet;
    engine::ComponentRegistry registry;
    // The component types are registered before any template is loaded, since the loader builds
    // components through this registry.
    engine::RegisterEngineComponents(registry);
    game::RegisterBulletComponents(registry);
    game::RegisterEnemyComponents(registry);
    game::RegisterBossComponents(registry);
    // At a slow frame a bullet jumps farther than the ship is deep: it is
    // still a hit.
    for (float dt : {kDt, 0.05f, 0.1f})
        for (const char* name : {"EnemyBulletRound", "EnemyBulletLong"}) {
            SCOPED_TRACE(testing::Message() << name << " at a step of " << dt);
            engine::TemplateLoader loader(world, registry);
            const std::string file = std::string("templates/") + name + ".json";
            engine::GameObject* templ = loader.LoadTemplate(ReadAsset(file), file);
            // A failed ASSERT leaves the whole test, not just this round, so the remaining steps
            // and templates are not tried.
            ASSERT_NE(templ, nullptr);
            EXPECT_NE(templ->GetComponent<game::BulletBoss>(), nullptr);
            EXPECT_EQ(templ->GetComponent<game::Item>(), nullptr);
            auto* collider = templ->GetComponent<engine::Collider2D>();
            ASSERT_NE(collider, nullptr);
            EXPECT_TRUE(collider->isTrigger());
            EXPECT_EQ(templ->layer(), game::BulletBoss::kLayer);

            // A stream straight down through the ship at (0, -4).
            engine::GameObject* ship = Target("Player", {0, -4, 0});
            auto* counter = ship->AddComponent<HitCounter>();
            engine::GameObject* gun = world.CreateObject("Gun");
            gun->transform().SetPosition({0, 0, 0});
            auto* shot = gun->AddComponent<game::QevLinearShot>();
            shot->BulletPrefab = templ->handle();
            shot->BulletNum = 3;
            // At 12 units a second a step of 0.1 moves a bullet 1.2 units, twice the 0.6 width of
            // the ship's circle, so it can be above the ship in one frame and below it in the
            // next.
            shot->BulletSpeed = 12;
            shot->Angle = 180;
            shot->BetweenDelay = 0.5f;
            world.Frame(dt);
            shot->Shot();
            // About 2.5 seconds at any step, 25 frames at 0.1. The third bullet leaves roughly 1
            // second in and needs 10 / 12, about 0.83 seconds, to pass y = -10, so all have gone
            // by the end.
            for (int i = 0; i < int(2.5f / dt); ++i) world.Frame(dt);
            EXPECT_EQ(counter->hits, 3);
            // All three flew past y = -10 and were taken back.
            EXPECT_EQ(game::QevBulletSystem::Instance().flyingCount(), 0u);
            EXPECT_EQ(game::QevObjectPool::Instance().GetActivePooledObjectCount(), 0);
            // The world is shared by all six rounds. A ship left behind would stand in the path of
            // the next stream beside the new one.
            world.DestroyImmediate(ship);
            world.DestroyImmediate(gun);
        }
}

}  // namespace
