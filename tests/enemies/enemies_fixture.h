#pragma once
// A bare play field: a stage runner at the origin, the shipped enemy manager
// template with every item template, a tagged ship probe that counts hits,
// and the play-state owner that keeps score. No screens, so the loading
// screen counts as down.
#include <gtest/gtest.h>

#include <vector>

#include "enemies/enemy.h"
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
#include "engine/world.h"
#include "player/player_controller.h"
#include "shell/game_play_manager.h"
#include "stage/load_map.h"

namespace enemytest {

// Stands in for the ship's hit handler.
class ShipProbe : public engine::Component {
public:
    static constexpr const char* kTypeName = "ShipProbe";
    static void Describe(engine::Schema& s) { s.Message("TakeDamage", &ShipProbe::Hit); }
    void Hit() { ++hits; }
    int hits = 0;
};

// Counts the dive requests a stage child receives.
class DiveCounter : public engine::Component {
public:
    static constexpr const char* kTypeName = "DiveCounter";
    static void Describe(engine::Schema& s) { s.Message("Dive", &DiveCounter::Dive); }
    void Dive() { ++dives; }
    int dives = 0;
};

class EnemiesTest : public ::testing::Test {
protected:
    EnemiesTest() {
        engine::RegisterEngineComponents(registry);
        game::RegisterEnemyComponents(registry);
    }

    void SetUp() override {
        engine::Random::ClearScript();
        engine::Random::Seed(7);
        game::LoadMap::idMap = 5;
        game::LoadMap::countWave = 3;
        game::LoadMap::currentWave = 1;
        game::LoadMap::idBoss = -1;
        game::LoadMap::cellSize = 0.8f;
        game::LoadMap::columns = 7;
        game::LoadMap::isSpawned = false;
        game::LoadMap::infoWave = {};
        game::GamePlayManager::state = game::PlayState::PLAY;
        game::PlayerController::isDie = false;

        stage = world.CreateObject("Stage")->AddComponent<game::LoadMap>();
        engine::GameObject* m = library.Instantiate("EnemyManager");
        ASSERT_NE(m, nullptr);
        manager = m->GetComponent<game::EnemyManager>();
        ASSERT_EQ(game::EnemyManager::Instance(), manager);
        ship = world.CreateObject("Player");
        ship->SetTag("Player");
        ship->transform().SetPosition({0, -4, 0});
        shipCollider = ship->AddComponent<engine::CircleCollider2D>();
        probe = ship->AddComponent<ShipProbe>();
        playManager = world.CreateObject("GamePlayManager")->AddComponent<game::GamePlayManager>();
    }

    void TearDown() override { engine::Random::ClearScript(); }

    // A plain enemy from the shipped template, in the stage at a local point.
    game::Enemy* MakeEnemy(engine::Vec3 local, game::EnemyType type = game::EnemyType::Enemy1, float health = 10) {
        engine::GameObject* o = library.Instantiate("Enemy1", &stage->gameObject());
        EXPECT_NE(o, nullptr);
        o->transform().SetLocalPosition(local);
        auto* e = o->GetComponent<game::Enemy>();
        e->typeEnemy = type;
        e->Health = health;
        return e;
    }

    // An enemy that has flown in and sits in its slot.
    game::Enemy* ArrivedEnemy(engine::Vec3 slot, game::EnemyType type = game::EnemyType::Enemy4) {
        game::Enemy* e = MakeEnemy(slot, type);
        game::EnemyInitTable t;
        t.path = {slot};
        t.info.Health = 10;
        t.info.Speed = 1;
        e->Init(t);
        EXPECT_TRUE(e->isArrived);
        return e;
    }

    std::vector<game::Item*> ActiveItems() const {
        std::vector<game::Item*> out;
        manager->gameObject().GetComponentsInChildren(out);
        return out;
    }

    void Frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i) world.Frame(dt);
    }

    engine::LogCapture log;
    engine::Resources resources{ZARNOTH_ASSETS_DIR};
    engine::World world;
    engine::ComponentRegistry registry;
    engine::TemplateLibrary library{world, registry, resources};
    game::LoadMap* stage = nullptr;
    game::EnemyManager* manager = nullptr;
    engine::GameObject* ship = nullptr;
    engine::CircleCollider2D* shipCollider = nullptr;
    ShipProbe* probe = nullptr;
    game::GamePlayManager* playManager = nullptr;
};

}  // namespace enemytest
