/*
 * Run first checks the assets folder, scene, level and input script, so a bad request returns
 * kExitBadCommandLine before a window opens. It then settles on a window or headless run, builds
 * the services around one World, loads the scene and adds the optional helpers. One of three loops
 * runs the frames: headless, fixed-step window or real-time window. The screenshot, summary and
 * preferences are written afterwards. Many services are handed over as bare pointers or set as
 * process-wide state while Run keeps ownership, so the order of set-up and teardown matters.
 */
#include "app/game_app.h"

#include <algorithm>
#include <chrono>
#include <vector>
#include <cmath>
#include <optional>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>

#include "app/app_components.h"
#include "app/auto_pilot.h"
#include "app/play_on_start.h"
#include "app/run_summary.h"
#include "engine/audio.h"
#include "engine/audio_library.h"
#include "engine/component_registry.h"
#include "engine/engine_components.h"
#include "engine/gui.h"
#include "engine/input.h"
#include "engine/input_script.h"
#include "engine/log.h"
#include "engine/preferences.h"
#include "engine/random.h"
#include "engine/renderer.h"
#include "engine/resources.h"
#include "engine/scene_manager.h"
#include "engine/schema.h"
#include "engine/sprite_library.h"
#include "engine/template_library.h"
#include "engine/world.h"
#include "platform/headless/headless_backend.h"
#include "platform/headless/null_audio.h"
#include "platform/sdl/sdl_app.h"
#include "platform/system_links.h"
#include "platform/sdl/sdl_audio.h"
#include "services/api.h"
#include "shell/h_debug.h"
#include "stage/load_map.h"
#include "platform/file_analytics.h"
#include "platform/local_game_services.h"
#include "platform/platform_services.h"
#include "platform/remote_settings.h"
#include "platform/stand_in_ads.h"

namespace app {
namespace fs = std::filesystem;

namespace {
// Messages may quote arguments and paths as typed, so the whole line goes through EscapeControl;
// the final newline is added after it.
void Say(const std::string& line) { std::fprintf(stderr, "zarnoth: %s\n", engine::EscapeControl(line).c_str()); }

// Outside paths may loop, be too long or sit behind a folder we may not
// enter: each of those reads as "not there", never as an exception.
bool IsDirectory(const fs::path& p) {
    std::error_code ec;
    return fs::is_directory(p, ec);
}
bool IsRegularFile(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

// The line goes out whole or the run failed: a closed or full standard output
// must not pass for a written summary.
bool PrintLine(const std::string& line) {
    bool ok = std::fputs(line.c_str(), stdout) >= 0 && std::fputc('\n', stdout) != EOF;
    // fflush stands first so that it runs even when a write has failed. A short line may sit in
    // the buffer until now, so a full disk can show up only at this point.
    ok = std::fflush(stdout) == 0 && ok;
    return ok && !std::ferror(stdout);
}
}  // namespace

// Tries the build's own folder if one was compiled in and still exists, then one relative to the
// executable: /usr/bin/zarnoth leads to /usr/share/zarnoth/assets. The last resort, "assets" under
// the working directory, is returned unchecked; Run tests whichever folder it gets.
std::string GameApp::DefaultAssetsDir() {
#ifdef ZARNOTH_ASSETS_DIR
    if (IsDirectory(ZARNOTH_ASSETS_DIR)) return ZARNOTH_ASSETS_DIR;
#endif
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        fs::path installed = exe.parent_path().parent_path() / "share" / "zarnoth" / "assets";
        if (IsDirectory(installed)) return installed.string();
    }
    return "assets";
}

std::string GameApp::AssetsHelp(const std::string& assets) {
    std::vector<std::string> names;
    std::error_code ec;
    // With the error code, a missing scenes folder gives an empty range, so the help text just
    // lists no scenes.
    for (const auto& entry : fs::directory_iterator(fs::path(assets) / "scenes", ec))
        if (entry.path().extension() == ".json") names.push_back(entry.path().stem().string());
    // Directory order is unspecified; sorting keeps the help text the same from run to run.
    std::sort(names.begin(), names.end());
    std::string out = "Scenes (--scene):";
    for (const std::string& n : names) out += " " + n + (n == kDefaultScene ? " (default)" : "");
    engine::Resources shipped(assets);
    const int32_t maps = game::LoadMap::ShippedMapCount(shipped);
    out += "\nLevels (--level): 1 to " + std::to_string(maps) + "\n";
    return out;
}

int GameApp::Run() {
    const Options& o = options_;
    std::string assets = o.assets.empty() ? DefaultAssetsDir() : o.assets;
    if (!IsDirectory(assets)) {
        Say("no assets folder at '" + assets + "'");
        return kExitBadCommandLine;
    }
    // These options act through the PlayOnStart component, which needs the game scene's manager,
    // so they change the default scene. A scene named with --scene still takes precedence.
    const bool playOnStart = o.level || o.invincible || o.endless;
    std::string scene = !o.scene.empty() ? o.scene : playOnStart ? kGameScene : kDefaultScene;
    // The name is tested before it is joined to a path, so one that IsSafeName refuses never
    // reaches the file system.
    if (!engine::Resources::IsSafeName(scene) || !IsRegularFile(fs::path(assets) / "scenes" / (scene + ".json"))) {
        Say("no scene '" + scene + "' in " + (fs::path(assets) / "scenes").string());
        return kExitBadCommandLine;
    }

    int32_t maps = 0;
    {
        // A short-lived Resources, used just to count the maps. The count is needed again below
        // for the frame budget of an endless summary run.
        engine::Resources shipped(assets);
        maps = game::LoadMap::ShippedMapCount(shipped);
        if (o.level && *o.level > maps) {
            Say("--level " + std::to_string(*o.level) + " is beyond the shipped maps (1 to " + std::to_string(maps) + ")");
            return kExitBadCommandLine;
        }
    }
    std::optional<engine::InputScript> script;
    if (!o.input.empty()) {
        std::string error;
        // Loaded this early so that an unreadable script counts as a command line error; the world
        // receives it once the first scene is loaded.
        script = engine::InputScript::Load(o.input, error);
        if (!script) {
            Say(error);
            return kExitBadCommandLine;
        }
    }

    // A copy, since a failed window turns it on below. Code after that point must test this flag
    // and not o.headless.
    bool headless = o.headless;
    // A window needs a display; without one the run goes on headless.
    std::unique_ptr<engine::World> world = std::make_unique<engine::World>();
    std::unique_ptr<platform::SdlApp> window;
    // Either variable is enough: one names an X11 display, the other a Wayland one.
    if (!headless && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        Say("no display; running headless");
        headless = true;
    }
    if (!headless) {
        window = std::make_unique<platform::SdlApp>(*world);
        if (!window->Open()) {
            Say("no display (" + window->error() + "); running headless");
            // Dropped so that window is null exactly when headless is true, which the code below
            // relies on without checking.
            window.reset();
            headless = true;
        }
    }

    // A window run hands links to the desktop; headless keeps the recording
    // stand-in, which opens and copies nothing.
    std::unique_ptr<platform::DesktopLinks> desktopLinks;
    if (!headless) {
        desktopLinks = std::make_unique<platform::DesktopLinks>(&platform::SdlApp::CopyText);
        platform::SystemLinks::SetCurrent(desktopLinks.get());
    }

    // Seeded before any scene loads, so start-up code that draws random numbers is repeatable too.
    // A run that fell back to headless also gets seed 1.
    engine::Random::Seed(o.seed ? *o.seed : headless ? 1 : std::random_device{}());

    std::unique_ptr<engine::Preferences> prefs;
    // Uses the settled flag, so a window run that fell back to headless leaves the player's
    // default store alone. A file named with --prefs is used in either mode.
    if (o.prefs == "memory" || (o.prefs.empty() && headless)) {
        prefs = std::make_unique<engine::Preferences>();
    } else {
        prefs = std::make_unique<engine::Preferences>(o.prefs.empty() ? engine::Preferences::DefaultPath() : o.prefs);
    }
    world->SetPreferences(prefs.get());

    engine::Resources resources(assets);
    world->SetResources(&resources);
    engine::ComponentRegistry registry;
    RegisterAppComponents(registry);

    engine::SpriteLibrary sprites;
    sprites.LoadFolder(assets);
    engine::SpriteLibraryScope spriteScope(&sprites);

    engine::AudioLibrary clips;
    clips.LoadFolder(assets);
    std::unique_ptr<engine::AudioBackend> audio;
    // Exactly one of these two is set, to the backend that audio owns. They exist because the
    // loops call Update or Advance on the concrete type.
    platform::SdlAudio* mixer = nullptr;
    platform::NullAudio* silent = nullptr;
    if (!headless) {
        auto sdlAudio = std::make_unique<platform::SdlAudio>();
        mixer = sdlAudio.get();
        mixer->Preload(clips);
        audio = std::move(sdlAudio);
    } else {
        auto nullAudio = std::make_unique<platform::NullAudio>();
        nullAudio->SetRecording(false);
        silent = nullAudio.get();
        audio = std::move(nullAudio);
    }
    engine::AudioScope audioScope(audio.get(), &clips);

    std::unique_ptr<platform::HeadlessBackend> headlessBackend;
    engine::Renderer renderer;
    if (headless) {
        headlessBackend = std::make_unique<platform::HeadlessBackend>(*world);
    } else {
        engine::DrawList& list = window->drawList();
        engine::World& w = *world;
        // The GUI pass opened here is closed by onPresent below, so the two hooks have to stay a
        // pair. Both hold references or pointers to locals of Run.
        world->onRender = [&renderer, &list, &w] {
            renderer.Build(w, list);
            engine::Gui::BeginPass(w, &list);
        };
        // A hook already on the world is kept and wrapped: the GUI pass ends first so that its
        // drawing is complete, then the earlier hook runs, then the mixer gets its update for the
        // frame.
        auto present = world->onPresent;
        world->onPresent = [present, mixer] {
            engine::Gui::EndPass();
            if (present) present();
            mixer->Update();
        };
    }

    // The block that follows limits the life of the scene manager, the templates and the platform
    // services, so they are gone before the window and the world are reset.
    int status = kExitOk;
    {
        engine::TemplateLibrary templates(*world, registry, resources);
        engine::SceneManager scenes(*world, templates);
        // The loader refers to the local scene manager and has to be cleared before that goes out
        // of scope.
        SetSceneLoader([&scenes](const std::string& name) { scenes.LoadScene(name); });
        // Set before the PlayOnStart object is created, because its Start reads this static.
        PlayOnStart::request = PlayOnStart::Request{o.level, o.invincible, o.endless};
        // The platform's services: stand-ins a player can use, the same ones
        // for every scene of the run.
        platform::StandInAds ads(*world);
        ads.SetLoadsSucceed(platform::AdKind::Video, o.videoReady);
        ads.SetLoadsSucceed(platform::AdKind::Banner, o.adverts);
        ads.SetLoadsSucceed(platform::AdKind::Interstitial, o.adverts);
        platform::FileAnalytics analytics(platform::FileAnalytics::DefaultPath());
        const platform::RemoteSettings remoteSettings(platform::RemoteSettings::DefaultPath());
        platform::LocalGameServices gameServices(*world, prefs.get());
        platform::PlatformServicesScope services({&ads, &analytics, &remoteSettings, &gameServices});
        try {
            // A scene file that exists but fails to load ends the run with kExitFailure, unlike a
            // missing one, which was refused above as a bad command line.
            scenes.LoadScene(scene);
        } catch (const engine::LoadError& e) {
            Say(e.what());
            SetSceneLoader(nullptr);
            platform::SystemLinks::SetCurrent(nullptr);
            return kExitFailure;
        }
        if (playOnStart) world->CreateObject("PlayOnStart")->AddComponent<PlayOnStart>();
        if (o.autoplay) world->CreateObject("AutoPilot")->AddComponent<AutoPilot>();
        if (o.debugOverlay) {
            // Kept across scene loads, so the start-up scene's switch to the
            // game keeps showing what the log says.
            engine::GameObject* overlay = world->CreateObject("HDebug");
            overlay->AddComponent<game::HDebug>();
            world->DontDestroyOnLoad(overlay);
        }
        if (script) world->input().SetScript(std::move(*script));

        // Sound follows the application's pause, and whatever was set is on
        // disk when the app is put away or closed.
        world->input().AddAppListener([&](engine::AppEvent e) {
            if (e == engine::AppEvent::Pause) {
                audio->PauseAll();
                prefs->Save();
            } else if (e == engine::AppEvent::Resume) {
                audio->ResumeAll();
            } else {
                prefs->Save();
            }
        });

        // Used by the headless loop and by RunFrames; the real-time loop does not take it.
        float dt = o.dt.value_or(1.0f / 60.0f);
        long frames = 0;
        RunSummary summary;
        bool decided = false;
        if (headless) {
            long count = o.frames.value_or(kDefaultHeadlessFrames);
            // With the default step this is 600 / (1/60) = 36000 frames. The count only caps the
            // run, which normally ends when the level is decided.
            if (o.summary && !o.frames) count = long(std::ceil(kSummaryGameSeconds / double(dt)));
            // An endless round has every map to go through.
            if (o.summary && !o.frames && o.endless) count *= std::max<int32_t>(maps, 1);
            // A quit request is looked at between frames, so the frame that raised it is finished
            // first.
            for (; frames < count && !world->input().quitRequested(); ++frames) {
                const auto started = std::chrono::steady_clock::now();
                world->Frame(dt);
                // Taken before the audio step and the summary's own work, so neither counts
                // towards the frame time.
                const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
                // Sound moves on by the same step as the game, not by the wall clock, however fast
                // the loop runs.
                silent->Advance(dt);
                if (o.summary) {
                    summary.Record(*world, took.count());
                    // A summarised run ends once the level is won or lost, an
                    // endless one once it has been round every map.
                    if (RunSummary::Outcome() != RunSummary::Result::Running ||
                        summary.endlessRoundDone()) {
                        // The break skips the loop's own increment, so the last frame is counted
                        // here.
                        ++frames;
                        decided = true;
                        break;
                    }
                }
            }
            if (!o.frames && !o.summary) Say("ran " + std::to_string(frames) + " frames headless");
        } else if (o.frames || o.dt) {
            // With --dt alone, 1 << 30 frames stands for "until closed": at 60 frames a second
            // that is about 207 days.
            frames = window->RunFrames(o.frames.value_or(1L << 30), dt);
        } else {
            frames = window->RunRealtime();
        }

        if (!o.screenshot.empty()) {
            std::string error;
            bool saved = headless ? headlessBackend->SavePng(o.screenshot, error) : window->Screenshot(o.screenshot);
            // A failure from here on only sets the status, so the summary and the preferences are
            // still written.
            if (!saved) {
                Say("could not write the screenshot '" + o.screenshot + "'" + (error.empty() ? "" : ": " + error));
                status = kExitFailure;
            }
        }
        // The second argument is true when the run stopped without a result, through the frame
        // limit or a quit request.
        if (o.summary && !PrintLine(summary.Json(*world, !decided))) {
            Say("could not write the summary to standard output");
            status = kExitFailure;
        }
        prefs->Save();
        // The last save is the run's progress: if it did not reach the file,
        // say so rather than end as if it had.
        if (prefs->hasUnsavedChanges()) {
            Say("could not save the preferences to '" + prefs->path() + "': " + prefs->UnsavedSummary() +
                " not saved");
            status = kExitFailure;
        }
        // Cleared while the scene manager it refers to still exists.
        SetSceneLoader(nullptr);
    }
    // The request is static, so without this a later Run in the same process would start with the
    // old one.
    PlayOnStart::request = {std::nullopt, false, false};
    platform::SystemLinks::SetCurrent(nullptr);
    // The backends let go of the world before it goes, and the world goes
    // while the sound and sprite libraries its scene uses are still here.
    window.reset();
    headlessBackend.reset();
    world.reset();
    return status;
}

}  // namespace app
