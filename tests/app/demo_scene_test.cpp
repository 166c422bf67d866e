// The shipped demo game, headless, driven through its real inputs: from the
// title into play, moving and firing, until the ship is lost and the title
// comes back, with the best score kept in a preferences file across runs.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "app/app_components.h"
#include "bullets/qev_object_pool.h"
#include "bullets/qev_util.h"
#include "bullets/showcase/qev_emitter.h"
#include "bullets/showcase/qev_emitter.h"
#include "bullets/showcase/qev_manager.h"
#include "bullets/showcase/qev_player.h"
#include "bullets/showcase/qev_score.h"
#include "engine/audio.h"
#include "engine/audio_library.h"
#include "engine/camera.h"
#include "engine/collider2d.h"
#include "engine/component_registry.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/input_script.h"
#include "engine/log.h"
#include "engine/preferences.h"
#include "engine/random.h"
#include "engine/resources.h"
#include "engine/scene_manager.h"
#include "engine/sprite_library.h"
#include "engine/template_library.h"
#include "engine/time.h"
#include "engine/ui_text.h"
#include "engine/world.h"
#include "platform/headless/headless_backend.h"
#include "platform/headless/null_audio.h"

namespace fs = std::filesystem;
using engine::Vec2;
using engine::Vec3;

namespace {

// One run of the demo scene on the given preferences, as the game makes it.
struct DemoRun {
    explicit DemoRun(engine::Preferences& prefs)
        : resources(ZARNOTH_ASSETS_DIR), templates(world, registry, resources), scenes(world, templates),
          backend(world) {
        app::RegisterAppComponents(registry);
        sprites.LoadFolder(ZARNOTH_ASSETS_DIR);
        clips.LoadFolder(ZARNOTH_ASSETS_DIR);
        world.SetResources(&resources);
        world.SetPreferences(&prefs);
        engine::Random::Seed(1);
        scenes.LoadScene("Demo");
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Frame(1.0f / 60.0f);
    }
    // An object by name anywhere in the scene, inactive ones included.
    engine::GameObject* Find(std::string_view name) {
        for (engine::GameObject* root : world.RootObjects())
            if (engine::GameObject* o = FindIn(*root, name)) return o;
        ADD_FAILURE() << "no object " << name;
        return nullptr;
    }
    static engine::GameObject* FindIn(engine::GameObject& o, std::string_view name) {
        if (o.name() == name) return &o;
        for (int i = 0; i < o.childCount(); ++i)
            if (engine::GameObject* found = FindIn(*o.GetChild(i), name)) return found;
        return nullptr;
    }
    std::string Text(std::string_view name) {
        engine::GameObject* o = Find(name);
        return o ? o->GetComponent<engine::UiText>()->text() : "";
    }
    game::QevManager& manager() { return *world.FindObjectOfType<game::QevManager>(); }
    game::QevScore& score() { return *world.FindObjectOfType<game::QevScore>(); }
    engine::GameObject* player() { return world.FindWithTag("Player"); }
    // Where a world point is on the screen, in pixels.
    Vec2 Screen(Vec3 p) { return engine::Camera::main(world)->WorldToScreenPoint(p).xy(); }

    // Frames until the ship is lost (the title is back); -1 after `limit`.
    int PlayUntilGameOver(int limit) {
        for (int i = 1; i <= limit; ++i) {
            Frames(1);
            if (!manager().IsPlaying()) return i;
        }
        return -1;
    }

    engine::LogCapture quiet;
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

struct DemoScene : ::testing::Test {
    void SetUp() override {
        dir = fs::temp_directory_path() / ("zarnoth_demo_" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override {
        game::QevUtil::SetTouchPlatform(true);
        fs::remove_all(dir);
    }
    // One whole play on the preferences file: tap the title, drag the ship
    // about, let it fire until it is shot down. Returns the score it made.
    int32_t PlayOnce(std::string* highScoreShownAtStart = nullptr) {
        engine::Preferences prefs((dir / "prefs.db").string());
        DemoRun run(prefs);
        run.Frames(2);
        if (highScoreShownAtStart) *highScoreShownAtStart = run.Text("HighScoreText");
        EXPECT_TRUE(run.Find("Title")->activeSelf());
        EXPECT_EQ(run.Text("StartText"), "Tap To Start");
        EXPECT_EQ(run.player(), nullptr) << "no ship before the tap";
        EXPECT_FALSE(run.manager().IsPlaying());

        run.world.input().SetScript(engine::InputScript().Tap(1, 540, 700));
        run.Frames(3);
        EXPECT_FALSE(run.Find("Title")->activeSelf());
        engine::GameObject* ship = run.player();
        if (!ship) {
            ADD_FAILURE() << "the tap made no ship";
            return -1;
        }
        EXPECT_EQ(run.score().score, 0);

        // A drag to the right moves the ship right at its own speed, not onto the finger.
        const Vec3 before = ship->transform().position();
        run.world.input().SetScript(engine::InputScript().Drag(1, {540, 700}, {700, 700}, 20));
        run.Frames(23);
        ship = run.player();
        if (!ship) {
            ADD_FAILURE() << "the ship was lost while being dragged";
            return -1;
        }
        const float moved = ship->transform().position().x - before.x;
        EXPECT_GT(moved, 0.5f);
        EXPECT_LE(moved, 6.0f * 21 / 60.0f + 1e-3f) << "never faster than the ship's speed";
        // And back under the middle of the field.
        run.world.input().SetScript(
            engine::InputScript().Drag(1, {700, 700}, {700 - (ship->transform().position().x - before.x) * 90, 700}, 20));
        run.Frames(23);

        // It fires by itself: its bullets are in the pool.
        EXPECT_GT(run.world.FindObjectOfType<game::QevObjectPool>()->GetActivePooledObjectCount(), 0);

        // The first wave flies in and stops above it; the ship shoots down the
        // one in the middle, then is taken left (a tenth of a unit a frame while
        // the finger moves, 90 pixels a unit) into the fan of the next.
        run.Frames(240);
        EXPECT_EQ(run.score().score, 100) << "the enemy above the ship is shot down";
        run.world.input().SetScript(engine::InputScript().Drag(1, {540, 700}, {540 - 315, 700}, 35));
        const int frames = run.PlayUntilGameOver(60 * 90);
        EXPECT_GT(frames, 0) << "the ship is lost in the end";
        EXPECT_TRUE(run.Find("Title")->activeSelf()) << "game over brings the title back";
        EXPECT_EQ(run.player(), nullptr);
        EXPECT_NE(run.world.FindByName("Explosion"), nullptr) << "the ship leaves an explosion";
        // Save set the score back to 0 for the next play and read the best again.
        EXPECT_EQ(run.score().score, 0);
        EXPECT_GE(run.score().highScore, 100) << "the enemy above the ship was shot down";
        EXPECT_EQ(run.Text("HighScoreText"), "HighScore : " + std::to_string(run.score().highScore));
        return run.score().highScore;
    }
    fs::path dir;
};

TEST_F(DemoScene, ScriptedPlaysFromTheTitleToGameOverKeepTheBestScoreOnFile) {
    std::string shown;
    const int32_t first = PlayOnce(&shown);
    EXPECT_EQ(shown, "HighScore : 0") << "a fresh store";
    ASSERT_GT(first, 0) << "the ship shot something down";
    {
        engine::Preferences prefs((dir / "prefs.db").string());
        EXPECT_EQ(prefs.GetInt("highScoreKey"), first);
    }
    // The next run shows it from its first frame, and the same play does not lower it.
    const int32_t again = PlayOnce(&shown);
    EXPECT_EQ(shown, "HighScore : " + std::to_string(first));
    EXPECT_EQ(again, first);

    // A better stored score stays; a worse one is replaced.
    {
        engine::Preferences prefs((dir / "prefs.db").string());
        prefs.SetInt("highScoreKey", first * 10);
        prefs.Save();
    }
    PlayOnce();
    {
        engine::Preferences prefs((dir / "prefs.db").string());
        EXPECT_EQ(prefs.GetInt("highScoreKey"), first * 10) << "a lower score does not replace the best";
        prefs.SetInt("highScoreKey", first - 1);
        prefs.Save();
    }
    PlayOnce();
    engine::Preferences prefs((dir / "prefs.db").string());
    EXPECT_EQ(prefs.GetInt("highScoreKey"), first) << "a higher score replaces it";
}

TEST_F(DemoScene, WithoutATouchScreenXStartsAndTheArrowKeysSteer) {
    game::QevUtil::SetTouchPlatform(false);
    engine::Preferences prefs;
    DemoRun run(prefs);
    run.Frames(2);
    EXPECT_EQ(run.Text("StartText"), "Press X");
    run.world.input().SetScript(engine::InputScript().Tap(1, 540, 700));
    run.Frames(3);
    EXPECT_FALSE(run.manager().IsPlaying()) << "a tap is no start here";
    run.world.input().SetScript(engine::InputScript().KeyPress(1, engine::Key::X));
    run.Frames(3);
    ASSERT_TRUE(run.manager().IsPlaying());
    engine::GameObject* ship = run.player();
    ASSERT_NE(ship, nullptr);
    const Vec3 start = ship->transform().position();
    run.world.input().SetScript(engine::InputScript().KeyDown(1, engine::Key::LeftArrow).KeyUp(31, engine::Key::LeftArrow));
    run.Frames(35);
    ASSERT_EQ(run.player(), ship);
    EXPECT_NEAR(ship->transform().position().x, start.x - 6.0f * 30 / 60.0f, 0.11f);
    EXPECT_FLOAT_EQ(ship->transform().position().y, start.y);
    // Held against the edge it stays inside the view.
    run.world.input().SetScript(engine::InputScript().KeyDown(1, engine::Key::LeftArrow));
    run.Frames(120);
    if (run.player() == ship) {
        engine::Camera* cam = engine::Camera::main(run.world);
        EXPECT_GE(ship->transform().position().x, cam->ViewportToWorldPoint({0, 0, 0}).x);
    }
}

TEST_F(DemoScene, EveryWaveComesInTurnAndFiresItsPatterns) {
    engine::Preferences prefs;
    DemoRun run(prefs);
    run.world.input().SetScript(engine::InputScript().Tap(2, 540, 700));
    run.Frames(4);
    engine::GameObject* ship = run.player();
    ASSERT_NE(ship, nullptr);
    // Out of harm's way, and out of the way of the waves: without its collider
    // nothing reaches the ship, and from the corner its fire hits nobody.
    run.world.Destroy(ship->GetComponent<engine::CircleCollider2D>());
    ship->transform().SetPosition({-5.5f, -4, 0});
    auto* emitter = run.world.FindObjectOfType<game::QevEmitter>();
    const engine::GameObject* enemyShot = run.templates.Load("DemoEnemyShot");
    auto enemyShotsInFlight = [&] {
        int n = 0;
        for (engine::GameObject* b : game::QevObjectPool::Instance().PooledObjects(*enemyShot)) n += b->activeSelf();
        return n;
    };
    // Each wave in turn is shot down (cleared here) once it has fired.
    std::vector<std::string> seen;
    int fired = 0;
    for (int frame = 0; frame < 60 * 60 && seen.size() < 5; ++frame) {
        run.Frames(1);
        engine::GameObject* copy = emitter->currentWave().Get();
        if (!copy) continue;
        if (seen.empty() || seen.back() != copy->name()) {
            seen.push_back(copy->name());
            // Shots already in the air from the wave before do not count.
            for (engine::GameObject* b : game::QevObjectPool::Instance().PooledObjects(*enemyShot)) b->SetActive(false);
        }
        if (enemyShotsInFlight() > 0 && copy->childCount() > 0) {
            ++fired;
            for (int i = 0; i < copy->childCount(); ++i) run.world.Destroy(copy->GetChild(i));
        }
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"Wave1", "Wave2", "Wave3", "Wave4", "Wave1"}))
        << "in order, and round again";
    EXPECT_EQ(fired, 4) << "each wave fired before it went";
    EXPECT_EQ(run.quiet.Count(engine::LogType::Warning) + run.quiet.Count(engine::LogType::Error), 0);
}

}  // namespace
