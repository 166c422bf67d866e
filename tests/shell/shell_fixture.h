/*
 * Builds a whole game world from one JSON scene text and lets a test drive it frame by frame. The
 * constructor makes an assets folder, registers the component types, connects preferences and
 * resources to the world and resets the game's static state, so all of that is in place before
 * LoadShell reads a scene. After a load, tests reach objects by slash-separated paths and move
 * time on with Frames; EnterPlay chains these steps up to the PLAY state. The static game state is
 * shared by every test in the process, while the world, preferences, log and audio record belong
 * to one fixture.
 */
#pragma once
// A small game scene with every piece of the shell wired as the game scene
// wires it, loaded through the scene manager, plus silent audio that records
// what would play.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

#include "engine/audio.h"
#include "engine/audio_clip.h"
#include "engine/audio_library.h"
#include "engine/component_registry.h"
#include "engine/engine_components.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/preferences.h"
#include "engine/random.h"
#include "engine/resources.h"
#include "engine/scene_manager.h"
#include "engine/template_library.h"
#include "engine/world.h"
#include "platform/headless/null_audio.h"
#include "shell/game_manager.h"
#include "shell/game_play_manager.h"
#include "shell/game_components.h"
#include "stage/load_map.h"
#include "player/player_controller.h"

namespace shelltest {

// References are written as paths from a root object, with a component name where a component is
// meant, so renaming an object means changing each path that passes through it. The stage fixture
// edits this text by searching for exact substrings: the whole LoadMap line, the bare Camera
// component and the loadingManager line of GamePlay. A change of spacing there makes find return
// npos, and replace or insert then throws or lands in the wrong place.
inline constexpr const char* kShellScene = R"({"objects": [
 {"name": "GameManager", "components": [{"type": "GameManager",
   "homeManager": {"ref": "Canvas/Home", "component": "HomeManager"},
   "selectLevelManager": {"ref": "Canvas/SelectLevel", "component": "SelectLevelManager"},
   "gamePlayManager": {"ref": "GamePlayManager", "component": "GamePlayManager"},
   "coin": 250, "level": 3, "checks": ["switch_off", "switch_on"],
   "config": "config/GameConfig.json",
   "loadManager": {"ref": "Canvas/GamePlay/Loading", "component": "LoadingManager"},
   "playerController": {"ref": "Player", "component": "PlayerController"},
   "gamePlay": {"ref": "Canvas/GamePlay", "component": "GamePlay"}}]},
 {"name": "Main Camera", "tag": "MainCamera", "components": [{"type": "Camera"}]},
 {"name": "SoundManager", "components": [{"type": "SoundManager", "clipButtonClick": "click",
   "clipSoundBgMenu": "menu", "clipSoundBgLevel": "level", "clipSoundBgGamePlay": "game"}]},
 {"name": "LoadMap", "components": [{"type": "LoadMap", "arrEnemy": [{"template": "Enemy1"}]}]},
 {"name": "Player", "tag": "Player", "position": [0, -4],
  "components": [{"type": "PlayerController", "fxPower": {"ref": "Player/FxPower"}}],
  "children": [{"name": "FxPower", "active": false}]},
 {"name": "GamePlayManager", "active": false, "components": [{"type": "GamePlayManager",
   "gamePlay": {"ref": "Canvas/GamePlay", "component": "GamePlay"},
   "panelPause": {"ref": "Canvas/Pause", "component": "PanelPause"},
   "panelComplete": {"ref": "Canvas/Complete", "component": "PanelComplete"},
   "panelGameOver": {"ref": "Canvas/GameOver", "component": "PanelGameOver"},
   "bulletUI": [{"ref": "Canvas/GamePlay/Pips/Pip1"}, {"ref": "Canvas/GamePlay/Pips/Pip2"},
                {"ref": "Canvas/GamePlay/Pips/Pip3"}],
   "txtHealth": {"ref": "Canvas/GamePlay/Health", "component": "UiText"},
   "txtRocket": {"ref": "Canvas/GamePlay/Rocket", "component": "UiText"},
   "txtBullet": {"ref": "Canvas/GamePlay/Bullet", "component": "UiText"},
   "txtMana": {"ref": "Canvas/GamePlay/Mana", "component": "UiText"},
   "txtScore": {"ref": "Canvas/GamePlay/Score", "component": "UiText"},
   "txtMap": {"ref": "Canvas/GamePlay/Map", "component": "UiText"},
   "warningBoss": {"ref": "Canvas/GamePlay/WarningBoss"}}]},
 {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
  {"name": "Home", "components": [{"type": "HomeManager"}]},
  {"name": "SelectLevel", "active": false, "components": [{"type": "SelectLevelManager"}]},
  {"name": "GamePlay", "components": [{"type": "UiRect", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
    {"type": "GamePlay",
     "gamePlayManager": {"ref": "GamePlayManager", "component": "GamePlayManager"},
     "trnsSafe": {"ref": "Canvas/GamePlay/Safe"}, "trnsUnSafe": {"ref": "Canvas/GamePlay/UnSafe"},
     "imgSafe": {"ref": "Canvas/GamePlay/SafeMark", "component": "UiImage"},
     "imgUnSafe": {"ref": "Canvas/GamePlay/UnSafeMark", "component": "UiImage"},
     "loadingManager": {"ref": "Canvas/GamePlay/Loading", "component": "LoadingManager"},
     "txtInfo": {"ref": "Canvas/GamePlay/Info", "component": "UiText"},
     "txtWave": {"ref": "Canvas/GamePlay/Wave", "component": "UiText"}}],
   "children": [
    {"name": "Health", "components": [{"type": "UiText"}]},
    {"name": "Rocket", "components": [{"type": "UiText"}]},
    {"name": "Bullet", "components": [{"type": "UiText"}]},
    {"name": "Mana", "components": [{"type": "UiText"}]},
    {"name": "Score", "components": [{"type": "UiText"}]},
    {"name": "Map", "components": [{"type": "UiText"}]},
    {"name": "Info", "components": [{"type": "UiText"}]},
    {"name": "Wave", "components": [{"type": "UiText"}]},
    {"name": "Pips", "children": [{"name": "Pip1"}, {"name": "Pip2"}, {"name": "Pip3"}]},
    {"name": "WarningBoss", "active": false},
    {"name": "Safe", "components": [{"type": "UiRect", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}],
     "children": [{"name": "SafeMark0", "components": [{"type": "UiRect", "sizeDelta": [40, 40]},
                                                       {"type": "UiImage", "enabled": false}]}]},
    {"name": "UnSafe", "components": [{"type": "UiRect", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}]},
    {"name": "SafeMark", "components": [{"type": "UiRect", "sizeDelta": [40, 40]}, {"type": "UiImage", "enabled": false}]},
    {"name": "UnSafeMark", "components": [{"type": "UiRect", "sizeDelta": [40, 40]}, {"type": "UiImage", "enabled": false}]},
    {"name": "Loading", "active": false, "components": [{"type": "LoadingManager",
       "loadMap": {"ref": "LoadMap", "component": "LoadMap"},
       "imgProgress": {"ref": "Canvas/GamePlay/Loading/Progress", "component": "UiRect"},
       "txtTips": {"ref": "Canvas/GamePlay/Loading/Tips", "component": "UiText"}}],
     "children": [{"name": "Tips", "components": [{"type": "UiText"}]},
                  {"name": "Progress", "components": [{"type": "UiRect", "sizeDelta": [0, 40]}]}]}]},
  {"name": "Pause", "active": false, "components": [{"type": "PanelPause"}]},
  {"name": "Complete", "active": false, "components": [{"type": "PanelComplete"}]},
  {"name": "GameOver", "active": false, "components": [{"type": "PanelGameOver",
     "moreLive": {"ref": "Canvas/MoreLive", "component": "PanelMoreLive"}}]},
  {"name": "MoreLive", "active": false, "components": [{"type": "PanelMoreLive"}]}]}
]})";

// All samples are zero, and their number is the duration times the sample rate, cut down to a
// whole number: 1.0 second gives exactly kSampleRate samples.
inline engine::AudioClip Silence(const std::string& name, double seconds) {
    return engine::AudioClip(name, 1, std::vector<int16_t>(size_t(seconds * engine::AudioClip::kSampleRate)));
}

class ShellFixture : public ::testing::Test {
protected:
    // The member initialisers have all run by now, so the world, registry, template library and
    // scene manager already exist; the body only fills them. No scene is loaded here, which leaves
    // a derived fixture or a test free to add templates, scripts and preferences first.
    ShellFixture() {
        // A private assets folder: the shipped assets, but stage scripts of
        // the test's own. Every map of it holds one enemy that never comes.
        static std::atomic<int> counter{0};
        // The process id keeps test processes running side by side apart, and the counter does the
        // same for fixtures built one after another in a single process.
        dir_ = std::filesystem::temp_directory_path() /
               ("zarnoth-shell-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        // Maps has to be a real directory, because WriteMap opens its file without creating
        // folders.
        std::filesystem::create_directories(dir_ / "Maps");
        // Maps is left out so that scripts written by a test land in the private folder and not,
        // through a link, in the shipped one. The link targets are used as given, so
        // ZARNOTH_ASSETS_DIR must be absolute: a relative target would be resolved from inside
        // dir_.
        for (const auto& entry : std::filesystem::directory_iterator(ZARNOTH_ASSETS_DIR))
            if (entry.path().filename() != "Maps")
                std::filesystem::create_symlink(entry.path(), dir_ / entry.path().filename());
        // The fifth value of an entry is its delay. At 100000 it lies far beyond the 1.2 seconds
        // that EnterPlay runs, so the wave stays open and the state can rest in PLAY.
        for (int n = 1; n <= 12; ++n) WriteMap(n, "tile=test\n[0,1,1,3,100000,1,1]\n");
        resources = engine::Resources(dir_);
        engine::RegisterEngineComponents(registry);
        game::RegisterGameComponents(registry);
        world.SetPreferences(&prefs);
        world.SetResources(&resources);
        // The names are the four that the SoundManager in the scene text is set to.
        for (const char* clip : {"click", "menu", "level", "game"}) audioLibrary.Add(Silence(clip, 1.0));
        // A fixed seed makes each test start from the same random sequence, whatever ran before
        // it.
        engine::Random::Seed(7);
        // Static state of the run, as a fresh process has it.
        game::GamePlayManager::state = game::PlayState::LOADING;
        game::LoadMap::idBoss = -1;
        game::LoadMap::countWave = 1;
        game::LoadMap::currentWave = 1;
        game::PlayerController::isDie = false;
    }

    // The error_code overload reports failure without throwing, which matters in a destructor.
    // remove_all deletes symbolic links themselves and does not follow them, so the shipped assets
    // stay. The folder goes before the members are destroyed.
    ~ShellFixture() override {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    // Replaces any earlier script of that number. The stream is a temporary, so the file is
    // flushed and closed when the statement ends and can be loaded straight after.
    void WriteMap(int n, const std::string& text) {
        std::ofstream(dir_ / "Maps" / ("Map" + std::to_string(n) + ".txt"), std::ios::binary) << text;
    }

    // Takes the text as a parameter so that a derived fixture can pass an edited copy of the
    // scene.
    void LoadShell(const std::string& text = kShellScene) { scenes.LoadSceneFromText("Shell", text, "scenes/Shell.json"); }

    // Splits the path at the first slash: "Canvas/GamePlay/Info" looks for a root named "Canvas"
    // and asks it for "GamePlay/Info". Without a slash the whole path is the root's name.
    engine::GameObject* Object(std::string_view path) const {
        size_t slash = path.find('/');
        std::string_view root = path.substr(0, slash);
        for (engine::GameObject* o : world.RootObjects()) {
            if (o->name() != root) continue;
            if (slash == std::string_view::npos) return o;
            // A root with the right name but no such child does not end the search; a later root
            // of the same name may still have it.
            if (engine::GameObject* found = o->Find(path.substr(slash + 1))) return found;
        }
        return nullptr;
    }
    // Null means either that the path leads nowhere or that the object has no such component.
    template <class T>
    T* Get(std::string_view path) const {
        engine::GameObject* o = Object(path);
        return o ? o->GetComponent<T>() : nullptr;
    }
    // An unknown path also gives false, so a false result alone does not show that the object
    // exists.
    bool Active(std::string_view path) const {
        engine::GameObject* o = Object(path);
        return o && o->activeInHierarchy();
    }
    // Both accessors dereference without a check, so a scene holding these objects must be loaded
    // first.
    game::GameManager& gm() const { return *Get<game::GameManager>("GameManager"); }
    game::GamePlayManager& gpm() const { return *Get<game::GamePlayManager>("GamePlayManager"); }

    // At the default step 50 frames make one second of game time.
    void Frames(int n, float dt = 0.02f) {
        for (int i = 0; i < n; ++i) world.Frame(dt);
    }
    // Loads the scene, runs the first frame (the manager starts and opens
    // the home screen), then enters game play and lets the loading finish.
    void EnterPlay() {
        LoadShell();
        Frames(1);
        gm().ChangeState(game::ScreenId::GAMEPLAY);
        Frames(60);
        // ASSERT_EQ needs a function returning void and leaves only this helper when it fails; the
        // calling test runs on.
        ASSERT_EQ(game::GamePlayManager::state, game::PlayState::PLAY);
    }

    // Keeps the order of the calls and any repeats, over everything recorded so far.
    std::vector<std::string> PlayedClips() const {
        std::vector<std::string> out;
        for (const auto& c : audio.calls())
            if (c.kind == platform::AudioCall::Kind::Play) out.push_back(c.clip);
        return out;
    }

    // The order of declaration matters, since members are destroyed in reverse: the scene manager
    // and library go before the world they refer to, and the world goes while the audio scope, its
    // backend and the log capture are still alive.
    std::filesystem::path dir_;
    engine::LogCapture log;
    engine::Preferences prefs;
    // Starts on the shipped folder only because it needs a value here; the constructor body points
    // it at dir_ once that folder is filled.
    engine::Resources resources{ZARNOTH_ASSETS_DIR};
    platform::NullAudio audio;
    engine::AudioLibrary audioLibrary;
    engine::AudioScope audioScope{&audio, &audioLibrary};
    engine::World world;
    engine::ComponentRegistry registry;
    engine::TemplateLibrary library{world, registry, resources};
    engine::SceneManager scenes{world, library};
};

}  // namespace shelltest
