#pragma once
// The shell scene with a working stage: the stage runner at the top of the
// field with two small enemy kinds and a boss, the enemy manager with the
// shipped item templates, and an assets folder of its own whose stage
// scripts each test writes (everything else is the shipped assets).
#include <gtest/gtest.h>

#include <string>

#include "enemies/enemy.h"
#include "../shell/shell_fixture.h"

namespace stagetest {

inline constexpr const char* kEnemyA = R"({"name": "TestEnemyA",
  "components": [{"type": "Enemy", "typeEnemy": 0, "typeItem": 0, "body": {"ref": "TestEnemyA/Body"}}],
  "children": [{"name": "Body", "tag": "Enemy",
                "components": [{"type": "CircleCollider2D", "isTrigger": true, "radius": 0.3}]}]})";
inline constexpr const char* kEnemyB = R"({"name": "TestEnemyB",
  "components": [{"type": "Enemy", "typeEnemy": 3, "typeItem": 0, "body": {"ref": "TestEnemyB/Body"}}],
  "children": [{"name": "Body", "tag": "Enemy",
                "components": [{"type": "CircleCollider2D", "isTrigger": true, "radius": 0.3}]}]})";
inline constexpr const char* kBoss = R"({"name": "TestBoss", "children": [{"name": "Body"}]})";

inline constexpr const char* kStage = R"({"name": "LoadMap", "position": [0, 8], "components": [{"type": "LoadMap",
   "arrEnemy": [{"template": "TestEnemyA"}, {"template": "TestEnemyB"}, {"template": "Enemy3"},
                {"template": "Enemy4"}, {"template": "Enemy5"}, {"template": "Enemy6"}, {"template": "Enemy7"}],
   "arrThienThach": [{"template": "ThienThach1"}],
   "arrBoss": [{"template": "TestBoss"}, {"template": "Boss1"}]}]},
 {"name": "Meteors", "position": [0, 7]},
 {"name": "WaypointManager", "components": [{"type": "WaypointManager", "pathFolder": "paths"}]},
 {"name": "EnemyManager", "components": [{"type": "EnemyManager",
   "goBonus": {"template": "ItemBonus"}, "goTrung": {"template": "ItemTrung"},
   "goDuiGa": {"template": "ItemDuiGa"}, "goGold": {"template": "ItemGold"},
   "goSilver": {"template": "ItemSilver"}, "goThitGa1": {"template": "ItemThitGa1"},
   "goThitGa2": {"template": "ItemThitGa2"}}]},)";

class StageFixture : public shelltest::ShellFixture {
protected:
    StageFixture() {
        library.AddFromText("TestEnemyA", kEnemyA);
        library.AddFromText("TestEnemyB", kEnemyB);
        library.AddFromText("TestBoss", kBoss);
        game::LoadMap::isSpawned = false;
        game::LoadMap::cellSize = 0.8f;
        game::LoadMap::columns = 7;
    }
    // The shell scene with the stage in place of the bare runner.
    void LoadStage() {
        std::string scene = shelltest::kShellScene;
        const std::string bare =
            R"({"name": "LoadMap", "components": [{"type": "LoadMap", "arrEnemy": [{"template": "Enemy1"}]}]},)";
        scene.replace(scene.find(bare), bare.size(), kStage);
        // The game's portrait view: scripts are checked against what it shows.
        const std::string camera = R"({"type": "Camera"})";
        scene.replace(scene.find(camera), camera.size(), R"({"type": "Camera", "orthographicSize": 6.4, "aspect": 0.5625})");
        const std::string play = R"("loadingManager": {"ref": "Canvas/GamePlay/Loading", "component": "LoadingManager"},)";
        scene.insert(scene.find(play) + play.size(), R"( "trnThienThach": {"ref": "Meteors"},)");
        LoadShell(scene);
    }

    // Into play on the given level; the loading screen has gone.
    void Play(int level) {
        LoadStage();
        Frames(1);
        gm().level = level;
        gm().ChangeState(game::ScreenId::GAMEPLAY);
        Frames(60);
    }

    std::string LogText() const {
        std::string out;
        for (const engine::LogMessage& m : log.messages()) out += m.message + "\n";
        return out;
    }

    game::LoadMap& runner() const { return *Get<game::LoadMap>("LoadMap"); }

    std::vector<game::Enemy*> ActiveEnemies() const {
        std::vector<game::Enemy*> out;
        Object("LoadMap")->GetComponentsInChildren(out, false);
        return out;
    }

    // Until `done` or the time runs out; false on timeout.
    template <class Pred>
    bool RunUntil(Pred done, float seconds, float dt = 0.02f) {
        for (float t = 0; t < seconds; t += dt) {
            if (done()) return true;
            world.Frame(dt);
        }
        return done();
    }
};

}  // namespace stagetest
