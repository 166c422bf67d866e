// The shipped game scene, headless: it goes through loading into play and the
// first wave's enemies fly in. Every shipped scene, template and stage script
// loads without an error.
#include <gtest/gtest.h>

#include <filesystem>

#include "shipped_scene_fixture.h"

#include "app/app_components.h"
#include "bullets/qev_bullet_system.h"
#include "engine/component_registry.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/preferences.h"
#include "engine/random.h"
#include "engine/resources.h"
#include "engine/scene_manager.h"
#include "engine/sprite_library.h"
#include "engine/template_library.h"
#include "engine/world.h"
#include "shell/game_play_manager.h"
#include "shell/play_state.h"
#include "stage/load_map.h"
#include "stage/stage_script.h"
#include "enemies/enemy.h"
#include "player/player_controller.h"

using namespace engine;
namespace fs = std::filesystem;

using ShippedScenes = ShippedSceneFixture;

TEST_F(ShippedScenes, GameGoesThroughLoadingIntoPlayAndTheFirstWaveFliesIn) {
    scenes.LoadScene("Game");
    // Home, the level list, level 1 and the pre-level shop's start.
    for (const char* button : {"Start", "Level1", "Start"}) {
        world.input().PushClickButton(button);
        // The two Start clicks belong to different screens; 20 frames after each click give the
        // next screen time to come up before its button is pressed.
        for (int i = 0; i < 20; ++i) world.Frame(1.0f / 60.0f);
    }
    // Only the loop below samples the state, once after each frame, so LOADING has to be seen
    // after the last click's 20 frames have run.
    bool loading = false;
    int frame = 0;
    // At most 600 frames, 10 seconds of game time; if play has not begun by then, the ASSERT below
    // fails instead of the loop running on.
    for (; frame < 600 && game::GamePlayManager::state != game::PlayState::PLAY; ++frame) {
        world.Frame(1.0f / 60.0f);
        loading |= game::GamePlayManager::state == game::PlayState::LOADING;
    }
    EXPECT_TRUE(loading);
    ASSERT_EQ(game::GamePlayManager::state, game::PlayState::PLAY) << "after " << frame << " frames";
    game::LoadMap* map = world.FindObjectOfType<game::LoadMap>();
    ASSERT_NE(map, nullptr);
    // The highest count over 600 frames is kept, since the number of enemies can change from frame
    // to frame and a single look could miss the wave.
    size_t peak = 0;
    for (int i = 0; i < 600; ++i) {
        world.Frame(1.0f / 60.0f);
        std::vector<game::Enemy*> enemies;
        map->gameObject().GetComponentsInChildren(enemies, false);
        peak = std::max(peak, enemies.size());
    }
    EXPECT_GE(peak, 5u) << "the first wave is on the field";
    EXPECT_EQ(game::LoadMap::currentWave, 1);
    EXPECT_EQ(log.Count(LogType::Error), 0);
}

TEST_F(ShippedScenes, EveryShippedSceneAndTemplateLoads) {
    int loaded = 0;
    for (const char* folder : {"templates", "scenes"}) {
        for (const auto& entry : fs::directory_iterator(fs::path(ZARNOTH_ASSETS_DIR) / folder)) {
            if (entry.path().extension() != ".json") continue;
            std::string name = entry.path().stem().string();
            SCOPED_TRACE(entry.path().string());
            if (std::string(folder) == "templates") {
                EXPECT_NO_THROW(templates.Load(name));
            } else {
                EXPECT_NO_THROW(scenes.LoadScene(name));
                // A template is only loaded, but a scene also runs one frame, so errors logged in
                // that frame reach the count below too.
                world.Frame(1.0f / 60.0f);
            }
            ++loaded;
        }
    }
    // Guards against empty folders, where the loops would pass without loading a thing.
    EXPECT_GE(loaded, 4);
    EXPECT_EQ(log.Count(LogType::Error), 0);

    // Every stage script against the game scene's own template tables.
    scenes.LoadScene("Game");
    world.Frame(1.0f / 60.0f);
    game::LoadMap* map = world.FindObjectOfType<game::LoadMap>();
    ASSERT_NE(map, nullptr);
    // Slots inside the visible field and named paths that exist, too.
    const game::StageScript::Limits limits = map->ScriptLimits();
    // The parser can hold slots and path names only against limits it is given, so their presence
    // is checked before any script is parsed.
    ASSERT_TRUE(limits.field.check);
    ASSERT_NE(limits.paths, nullptr);
    int maps = 0;
    // Counts up from 1 and stops at the first name with no text, so the numbers must have no gap:
    // were script 7 absent, maps would end at 6 and the check for 12 would fail.
    for (int n = 1;; ++n) {
        const std::string name = game::StageScript::ScriptName(n);
        std::optional<std::string> text = resources.LoadText(name);
        if (!text) break;
        const game::StageScript::Result parsed = game::StageScript::Parse(*text, name, limits);
        EXPECT_TRUE(parsed.ok()) << parsed.error;
        EXPECT_NE(parsed.idBoss, -1) << name << " ends in a boss";
        ++maps;
    }
    EXPECT_EQ(maps, 12);
}
