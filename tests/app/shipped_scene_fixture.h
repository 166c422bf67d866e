#pragma once
// A world with the shipped assets, the game's components and the run's
// static state as a fresh process has it: for tests that load the scenes
// and templates the game ships.
#include <gtest/gtest.h>

#include "app/app_components.h"
#include "engine/component_registry.h"
#include "engine/log.h"
#include "engine/preferences.h"
#include "engine/random.h"
#include "engine/resources.h"
#include "engine/scene_manager.h"
#include "engine/sprite_library.h"
#include "engine/template_library.h"
#include "engine/world.h"
#include "player/player_controller.h"
#include "shell/game_play_manager.h"
#include "shell/play_state.h"
#include "stage/load_map.h"

class ShippedSceneFixture : public ::testing::Test {
protected:
    ShippedSceneFixture() : resources(ZARNOTH_ASSETS_DIR), templates(world, registry, resources), scenes(world, templates) {
        app::RegisterAppComponents(registry);
        sprites.LoadFolder(ZARNOTH_ASSETS_DIR);
        world.SetResources(&resources);
        world.SetPreferences(&prefs);
        engine::Random::Seed(1);
        game::GamePlayManager::state = game::PlayState::LOADING;
        game::LoadMap::idBoss = -1;
        game::PlayerController::isDie = false;
    }

    void Frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i) world.Frame(dt);
    }

    engine::LogCapture log;
    engine::Preferences prefs;
    engine::World world;
    engine::ComponentRegistry registry;
    engine::Resources resources;
    engine::SpriteLibrary sprites;
    engine::SpriteLibraryScope spriteScope{&sprites};
    engine::TemplateLibrary templates;
    engine::SceneManager scenes;
};
