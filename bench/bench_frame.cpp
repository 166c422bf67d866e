// One whole headless frame of the shipped game scene during a boss fight
// (stage, boss, patterns, the ship firing, contacts, items, the HUD and the
// draw list), with at least 3000 enemy bullets in flight. The map is a boss
// wave alone; an extra emitter over the boss keeps the bullet count up, the
// ship is in its test mode and the boss cannot die, so the fight holds steady
// for as long as the benchmark runs.
//
// The boss is map 12's (Boss12 on the Boss3 class), the heaviest of the
// twelve by bullets and by pattern cost: about 135 bullets a pattern cycle (a
// three-armed wheel and an overtaking fan while it moves, a ring, a spread and
// homing seekers while it stands) against 80 or fewer for any other boss, and
// in a 90 s fight without the storm some 220 in flight on average (peak 335)
// against 133 (peak 232) for the next, map 9's. It alone flies five pattern
// kinds, homing bullets (steered every frame, a routine per run) and a
// lock-on aim among them.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <vector>

#include "alloc_counter.h"
#include "app/app_components.h"
#include "app/play_on_start.h"
#include "bullets/qev_bullet_system.h"
#include "enemies/boss3.h"
#include "engine/audio.h"
#include "engine/audio_library.h"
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
#include "shell/game_play_manager.h"
#include "stage/load_map.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kStorm = R"({"name": "Storm", "position": [0, 3],
  "components": [{"type": "QevShotCtrl", "_Loop": true,
    "_ShotList": [{"_ShotObj": {"ref": "Storm/Ring", "component": "QevNwayShot"}, "_AfterDelay": 0.08}]}],
  "children": [{"name": "Ring", "components": [{"type": "QevNwayShot", "_BulletPrefab": {"template": "EnemyBulletRound"},
     "_BulletNum": 48, "_BulletSpeed": 1.4, "_WayNum": 48, "_BetweenAngle": 7.5, "_CenterAngle": 180,
     "_UseAutoRelease": true, "_AutoReleaseTime": 6.5}]}]})";

constexpr const char* kSurge = R"({"name": "Surge",
  "components": [{"type": "QevShotCtrl", "_Loop": false, "_StartOnAwakeDelay": 0,
    "_ShotList": [{"_ShotObj": {"ref": "Surge/Round", "component": "QevNwayShot"}, "_AfterDelay": 0.05},
                  {"_ShotObj": {"ref": "Surge/Long", "component": "QevNwayShot"}, "_AfterDelay": 0.05}]}],
  "children": [{"name": "Round", "components": [{"type": "QevNwayShot", "_BulletPrefab": {"template": "EnemyBulletRound"},
     "_BulletNum": 1000, "_BulletSpeed": 1.4, "_WayNum": 1000, "_BetweenAngle": 0.36, "_CenterAngle": 180,
     "_UseAutoRelease": true, "_AutoReleaseTime": 6.5}]},
    {"name": "Long", "components": [{"type": "QevNwayShot", "_BulletPrefab": {"template": "EnemyBulletLong"},
     "_BulletNum": 300, "_BulletSpeed": 1.4, "_WayNum": 300, "_BetweenAngle": 1.2, "_CenterAngle": 180,
     "_UseAutoRelease": true, "_AutoReleaseTime": 6.5}]}]})";

// The shipped assets with a stage script of the benchmark's own.
fs::path BossOnlyAssets() {
    fs::path dir = fs::temp_directory_path() / ("zarnoth-bench-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "Maps");
    for (const auto& entry : fs::directory_iterator(ZARNOTH_ASSETS_DIR))
        if (entry.path().filename() != "Maps") fs::create_symlink(entry.path(), dir / entry.path().filename());
    std::ofstream(dir / "Maps" / "Map1.txt") << "tile=Boss\nboss=11\n";
    return dir;
}

void BM_Frame(benchmark::State& state) {
    const fs::path assets = BossOnlyAssets();
    engine::LogCapture quiet;
    engine::Random::Seed(1);
    engine::Preferences prefs;
    engine::Resources resources(assets);
    engine::ComponentRegistry registry;
    app::RegisterAppComponents(registry);
    engine::SpriteLibrary sprites;
    sprites.LoadFolder(assets.string());
    engine::SpriteLibraryScope spriteScope(&sprites);
    engine::AudioLibrary clips;
    clips.LoadFolder(assets.string());
    platform::NullAudio audio;
    audio.SetRecording(false);
    engine::AudioScope audioScope(&audio, &clips);
    {
        engine::World world;
        world.SetPreferences(&prefs);
        world.SetResources(&resources);
        platform::HeadlessBackend backend(world);
        engine::TemplateLibrary templates(world, registry, resources);
        engine::SceneManager scenes(world, templates);
        app::PlayOnStart::request = app::PlayOnStart::Request{1, true};
        scenes.LoadScene("Game");
        world.CreateObject("PlayOnStart")->AddComponent<app::PlayOnStart>();

        const float dt = 1.0f / 60.0f;
        game::LoadMap* map = world.FindObjectOfType<game::LoadMap>();
        // Loading, the lead-in and the boss's entry.
        for (int i = 0; i < 1800 && !(map && map->boss.Get()); ++i) world.Frame(dt);
        for (int i = 0; i < 300; ++i) world.Frame(dt);
        engine::GameObject* boss = map ? map->boss.Get() : nullptr;
        if (!boss) {
            state.SkipWithError("no boss came");
            return;
        }
        auto* fighter = boss->GetComponent<game::Boss3>();
        if (boss->name() != "Boss12" || !fighter) {
            state.SkipWithError("boss=11 is no longer map 12's Boss12 on the Boss3 class");
            return;
        }
        fighter->Health = fighter->MaxHealth = 1e9f;
        templates.AddFromText("BenchStorm", kStorm);
        templates.Instantiate("BenchStorm");
        auto& bullets = game::QevBulletSystem::Instance();
        for (int i = 0; i < 3000 && bullets.flyingCount() < 3000; ++i) world.Frame(dt);
        // Until every pool (bullets, items, effects, contacts) has met its
        // peak: bullets live 6.5 s, the boss's patterns cycle over tens of seconds.
        for (int i = 0; i < 3600; ++i) world.Frame(dt);

        // Bullets in flight, and bullets on the ship, rise and fall with where
        // the boss wanders, and a rare meeting of its patterns tops any peak
        // the warm-up saw. One surge from the ship, more bullets than the boss
        // ever has in flight, all on the ship at first, lifts every pool and
        // buffer (bullets, colliders, contacts, sprites) above what the fight
        // can reach.
        engine::GameObject* ship = world.FindWithTag("Player");
        if (!ship) {
            state.SkipWithError("no ship");
            return;
        }
        templates.AddFromText("BenchSurge", kSurge);
        templates.Instantiate("BenchSurge", nullptr,
                              engine::Pose{ship->transform().position(), engine::Quat::Identity()});
        for (int i = 0; i < 600; ++i) world.Frame(dt);

        size_t fewest = bullets.flyingCount();
        const uint64_t before = bench::AllocationCount();
        for (auto _ : state) {
            world.Frame(dt);
            fewest = std::min(fewest, bullets.flyingCount());
        }
        const uint64_t allocs = bench::AllocationCount() - before;
        state.counters["allocs_per_iter"] = double(allocs) / double(state.iterations());
        if (allocs != 0) state.SkipWithError("a steady boss frame allocates");
        state.counters["bullets_min"] = double(fewest);
        if (fewest < 3000) state.SkipWithError("fewer than 3000 bullets in flight");
        if (game::GamePlayManager::state != game::PlayState::PLAY) state.SkipWithError("the fight ended");
    }
    app::PlayOnStart::request = app::PlayOnStart::Request{std::nullopt, false};
    game::GamePlayManager::state = game::PlayState::LOADING;
    fs::remove_all(assets);
}
// Five repetitions; the median is the figure to compare.
BENCHMARK(BM_Frame)->Name("BM_Frame/boss")->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
