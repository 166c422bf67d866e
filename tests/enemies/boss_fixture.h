/*
 * Builds a small world around a boss, lets a test step it frame by frame and reads back what the
 * boss did. The constructor registers the component types, SetUp resets the static game state and
 * wires the managers, and only then can Spawn turn template text into a boss under the stage and
 * send it Init. Tests drive the boss with messages or direct calls, advance time with Frames or
 * Seconds, and look at its patterns, the items under the enemy manager and the log. Game state
 * such as the map, the wave and the play state is static and outlives a test, so SetUp writes it
 * afresh.
 */
#pragma once
// A boss fight's surroundings: the stage runner the boss lives under, the
// shipped enemy manager (items, and the boss death effect), the play-state
// owner with its warning sign, the play screen for ClearField, a bare game
// manager wiring them, and a ship that counts hits. Bosses come from small
// templates written in the test, or from the shipped ones.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bullets/bullet_components.h"
#include "bullets/qev_shot_ctrl.h"
#include "enemies/boss_components.h"
#include "enemies/enemy_components.h"
#include "enemies/enemy_manager.h"
#include "enemies/item.h"
#include "engine/collider2d.h"
#include "engine/component_registry.h"
#include "engine/engine_components.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/resources.h"
#include "engine/schema.h"
#include "engine/template_library.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "player/player_controller.h"
#include "shell/game_manager.h"
#include "shell/game_play_manager.h"
#include "shell/object_pool.h"
#include "shell/screens/game_play.h"
#include "stage/load_map.h"

namespace bosstest {

// Counts TakeDamage messages. Hit takes no argument, so the size of the damage is not recorded.
class ShipHits : public engine::Component {
public:
    static constexpr const char* kTypeName = "ShipHits";
    static void Describe(engine::Schema& s) { s.Message("TakeDamage", &ShipHits::Hit); }
    void Hit() { ++hits; }
    int hits = 0;
};

// A pattern boss of the given class with two one-bullet patterns.
inline std::string PatternBossText(const std::string& cls, const std::string& extra = "\"MaxHealth\": 100") {
    // Both arguments are pasted in as raw JSON. The text adds the comma after extra, so extra must
    // be one or more complete members without a trailing comma. References start at the root name
    // TestBoss and break if it is renamed. In goShotList index 0 is the moving pattern and index 1
    // the standing one, and _StartOnAwake is false so that neither fires before the boss starts
    // it. WithShotList in the template tests searches for the goShotList text character by
    // character, so its spelling and spacing must match there too.
    return R"({"name": "TestBoss", "components": [{"type": ")" + cls + R"(", "Health": 100, )" + extra + R"(,
      "spriteHealth": {"ref": "TestBoss/Bar"}, "coll": {"ref": "TestBoss/Hit"},
      "goShotList": [{"ref": "TestBoss/Moving"}, {"ref": "TestBoss/Standing"}]}],
     "children": [
      {"name": "Hit", "tag": "Enemy", "components": [{"type": "CircleCollider2D", "isTrigger": true, "radius": 1, "enabled": false}]},
      {"name": "Bar"},
      {"name": "Moving", "components": [
        {"type": "QevShotCtrl", "_StartOnAwake": false, "_ShotList": [{"_ShotObj": {"ref": "TestBoss/Moving", "component": "QevLinearShot"}, "_AfterDelay": 0.5}]},
        {"type": "QevLinearShot", "_BulletPrefab": {"template": "EnemyBulletRound"}, "_BulletNum": 1}]},
      {"name": "Standing", "components": [
        {"type": "QevShotCtrl", "_StartOnAwake": false, "_ShotList": [{"_ShotObj": {"ref": "TestBoss/Standing", "component": "QevLinearShot"}, "_AfterDelay": 0.5}]},
        {"type": "QevLinearShot", "_BulletPrefab": {"template": "EnemyBulletLong"}, "_BulletNum": 1}]}]})";
}

// Carries no health values and no goShotList, so the health a test sees after Init comes from the
// class and not from the data.
inline constexpr const char* kGenericBossText = R"({"name": "TestBoss", "components": [{"type": "Boss",
      "spriteHealth": {"ref": "TestBoss/Bar"}, "coll": {"ref": "TestBoss/Hit"}}],
     "children": [
      {"name": "Hit", "tag": "Enemy", "components": [{"type": "CircleCollider2D", "isTrigger": true, "radius": 1, "enabled": false}]},
      {"name": "Bar"}]})";

class BossTest : public ::testing::Test {
protected:
    // Registration comes before SetUp because instantiating a template needs its component types
    // to be known.
    BossTest() {
        engine::RegisterEngineComponents(registry);
        game::RegisterBulletComponents(registry);
        game::RegisterEnemyComponents(registry);
        game::RegisterBossComponents(registry);
        registry.Register<ShipHits>();
    }

    void SetUp() override {
        engine::Random::ClearScript();
        // A fixed seed makes the random choices repeat from run to run.
        engine::Random::Seed(11);
        // A boss wave of an early map: every reward request is granted.
        game::LoadMap::idMap = 1;
        game::LoadMap::countWave = 3;
        game::LoadMap::currentWave = 3;
        game::LoadMap::idBoss = 0;
        game::LoadMap::isSpawned = false;
        game::GamePlayManager::state = game::PlayState::PLAY;
        game::PlayerController::isDie = false;

        gm = &game::GameManager::Instance();
        gm->MakeBare();
        stage = world.CreateObject("Stage")->AddComponent<game::LoadMap>();
        engine::GameObject* m = library.Instantiate("EnemyManager");
        ASSERT_NE(m, nullptr);
        manager = m->GetComponent<game::EnemyManager>();
        effect = library.Load("EffBossDie");
        ASSERT_NE(effect, nullptr);
        manager->effBoss = {effect->handle()};
        play = world.CreateObject("GamePlay")->AddComponent<game::GamePlay>();
        warning = world.CreateObject("WarningBoss");
        warning->SetActive(false);
        engine::GameObject* pm = world.CreateObject("GamePlayManager");
        // The object is inactive while the component is added, so warningBoss is already set when
        // the component becomes active.
        pm->SetActive(false);
        playManager = pm->AddComponent<game::GamePlayManager>();
        playManager->warningBoss = warning->handle();
        pm->SetActive(true);
        gm->gamePlayManager = playManager->HandleAs<game::GamePlayManager>();
        gm->gamePlay = play->HandleAs<game::GamePlay>();
        // Written a second time because the managers have been created and activated since the
        // first; the test must begin in PLAY whatever they left there.
        game::GamePlayManager::state = game::PlayState::PLAY;

        ship = world.CreateObject("Ship");
        ship->SetTag("Player");
        ship->transform().SetPosition({0, -4, 0});
        ship->AddComponent<engine::CircleCollider2D>()->SetRadius(0.3f);
        shipHits = ship->AddComponent<ShipHits>();
    }

    // The random script is static too, and one left behind would feed the next test.
    void TearDown() override { engine::Random::ClearScript(); }

    // What the stage runner does: a copy under it, Init, above the screen.
    template <class T>
    T* Spawn(const std::string& text) {
        // The counter gives each call its own template name, so one test can spawn several bosses
        // from different texts.
        const std::string name = "Boss" + std::to_string(++made_);
        engine::GameObject* templ = library.AddFromText(name, text, "templates/" + name + ".json");
        // EXPECT with an explicit return, since the ASSERT macros do not compile in a function
        // that returns a value.
        EXPECT_NE(templ, nullptr);
        if (!templ) return nullptr;
        engine::GameObject* boss = library.Instantiate(name, &stage->gameObject());
        boss->SendMessage("Init");
        // Placed after Init, so the start is (0, 3, 0) whatever Init does to the position.
        boss->transform().SetPosition({0, 3, 0});
        return boss->GetComponent<T>();
    }

    // Null when the child is missing or has no controller, as with Bar, so callers check before
    // use.
    static game::QevShotCtrl* Pattern(const engine::Component& boss, const char* name) {
        engine::GameObject* o = boss.gameObject().Find(name);
        return o ? o->GetComponent<game::QevShotCtrl>() : nullptr;
    }

    // Walks the items below the manager and counts those of a listed kind. It does not test the
    // active flag itself; that is left to GetComponentsInChildren.
    int ActiveItems(std::initializer_list<game::ItemType> kinds) const {
        std::vector<game::Item*> items;
        manager->gameObject().GetComponentsInChildren(items);
        int n = 0;
        for (game::Item* i : items) n += i->IsKindOf(kinds) ? 1 : 0;
        return n;
    }

    void Frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i) world.Frame(dt);
    }
    // Rounds to whole frames of 1/60 s: 1.85 s gives 111 frames, 0.1 s gives 6.
    void Seconds(float s) { Frames(int(s * 60.0f + 0.5f)); }

    // Members are destroyed in reverse order. The log comes first so that it outlives the world,
    // and the library comes after the world, registry and resources it is built on.
    engine::LogCapture log;
    engine::Resources resources{ZARNOTH_ASSETS_DIR};
    engine::World world;
    engine::ComponentRegistry registry;
    engine::TemplateLibrary library{world, registry, resources};
    game::GameManager* gm = nullptr;
    game::LoadMap* stage = nullptr;
    game::EnemyManager* manager = nullptr;
    // The loaded template, not a copy in play; the pool counts are asked for by this pointer.
    engine::GameObject* effect = nullptr;
    game::GamePlay* play = nullptr;
    engine::GameObject* warning = nullptr;
    game::GamePlayManager* playManager = nullptr;
    engine::GameObject* ship = nullptr;
    ShipHits* shipHits = nullptr;

private:
    int made_ = 0;
};

}  // namespace bosstest
