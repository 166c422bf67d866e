/*
 * Prepares a world for scene tests: the constructor registers the components, reads sprites and
 * clips, attaches resources and preferences, and seeds the random source. It loads no scene
 * itself, so a test calls scenes.LoadScene first. Frames then steps time at a fixed 1/60 s, and
 * Find reaches the objects to check.
 */
#pragma once
// A shipped scene loaded as the game loads it, headless, with its sprites,
// sounds, an in-memory preferences store and the headless backend drawing
// every frame.
#include <gtest/gtest.h>

#include "app/app_components.h"
#include "engine/audio.h"
#include "engine/audio_library.h"
#include "engine/camera.h"
#include "engine/component_registry.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/preferences.h"
#include "engine/random.h"
#include "engine/resources.h"
#include "engine/scene_manager.h"
#include "engine/sprite_library.h"
#include "engine/template_library.h"
#include "engine/world.h"
#include "platform/headless/headless_backend.h"
#include "platform/headless/null_audio.h"

namespace scenetest {

class SceneRun : public ::testing::Test {
protected:
    static constexpr float kDt = 1.0f / 60.0f;

    SceneRun()
        : resources(ZARNOTH_ASSETS_DIR), templates(world, registry, resources), scenes(world, templates),
          backend(world) {
        app::RegisterAppComponents(registry);
        sprites.LoadFolder(ZARNOTH_ASSETS_DIR);
        clips.LoadFolder(ZARNOTH_ASSETS_DIR);
        world.SetResources(&resources);
        world.SetPreferences(&prefs);
        engine::Random::Seed(1);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Frame(kDt);
    }
    // An object by name, among the roots and below them.
    engine::GameObject* Find(const char* name) {
        // A root is compared before its descendants and the roots go in their listed order, so
        // with duplicate names the first match in that order wins.
        for (engine::GameObject* root : world.RootObjects()) {
            if (root->name() == name) return root;
            if (engine::GameObject* o = root->Find(name); o) return o;
        }
        return nullptr;
    }

    // Declaration order matters: templates takes world, registry and resources, scenes takes
    // templates, and the two scopes point at libraries declared above them. Destruction runs in
    // reverse, so log goes last.
    engine::LogCapture log;
    engine::Preferences prefs;
    engine::World world;
    engine::ComponentRegistry registry;
    engine::Resources resources;
    engine::SpriteLibrary sprites;
    engine::SpriteLibraryScope spriteScope{&sprites};
    engine::AudioLibrary clips;
    platform::NullAudio audio;
    engine::AudioScope audioScope{&audio, &clips};
    engine::TemplateLibrary templates;
    engine::SceneManager scenes;
    platform::HeadlessBackend backend;
};

}  // namespace scenetest
