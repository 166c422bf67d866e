// The demo's manager and its support pieces: title and play, score and best,
// settings, background, debug read-out, font scaling, and the two small
// helpers for effects and bodies.
#include <gtest/gtest.h>

#include "bullets/qev_object_pool.h"
#include "bullets/qev_util.h"
#include "bullets/showcase/qev_auto_despawn_particle.h"
#include "bullets/showcase/qev_auto_scale_gui_text.h"
#include "bullets/showcase/qev_background.h"
#include "bullets/showcase/qev_debug_info.h"
#include "bullets/showcase/qev_non_kinematic_2d.h"
#include "bullets/showcase/qev_score.h"
#include "bullets/showcase/qev_setting.h"
#include "bullets/showcase/qev_title.h"
#include "demo_fixture.h"
#include "engine/input_script.h"
#include "engine/particle_system.h"
#include "engine/preferences.h"
#include "engine/rigidbody2d.h"
#include "engine/ui_text.h"

namespace {

using engine::GameObject;

// Checks the manager and the small components around it, each in a scene of its own built from the
// base fixture's world. The world is given a fresh preference store, so scores can be seeded
// before a component reads them and inspected afterwards. Time moves only through stepped frames,
// which lets the tests count to the exact frame at which a timer or a scroll turns over. The touch
// and development flags are global, so they are put back after each test.
struct QevSupportTest : demotest::DemoFixture {
    QevSupportTest() { world.SetPreferences(&prefs); }
    void TearDown() override {
        game::QevUtil::SetTouchPlatform(true);
        engine::Log::SetDevelopmentBuild(development);
    }
    // Puts each text on an object of its own; callers link it to a component through a handle.
    engine::UiText* Text(const char* name) { return world.CreateObject(name)->AddComponent<engine::UiText>(); }
    engine::Preferences prefs;
    // Read while the fixture is built, before a test body can change it, so TearDown restores the
    // value the run began with.
    bool development = engine::Log::IsDevelopmentBuild();
};

TEST_F(QevSupportTest, WithoutATitlePlayIsAlwaysOnAndGameOverMakesTheNextShipAtOnce) {
    MakeManager(false);
    manager->PlayerTemplate = Template("Ship")->handle();
    Frames(2);
    EXPECT_TRUE(manager->IsPlaying());
    EXPECT_EQ(world.FindByName("Ship"), nullptr) << "no ship at start";
    world.input().SetScript(engine::InputScript().Tap(1, 540, 960));
    Frames(3);
    EXPECT_EQ(world.FindByName("Ship"), nullptr) << "presses do nothing";
    // No frame is stepped before the next check: the new ship has to exist when the call returns.
    manager->GameOver();
    EXPECT_NE(world.FindByName("Ship"), nullptr);
}

TEST_F(QevSupportTest, APressOnTheTitleStartsOnePlayAndFurtherPressesDoNothing) {
    MakeManager(true);
    GameObject* ship = Template("Ship");
    ship->transform().SetPosition({1, -3, 0});
    manager->PlayerTemplate = ship->handle();
    auto* score = world.CreateObject("Score")->AddComponent<game::QevScore>();
    manager->Score = score->HandleAs<game::QevScore>();
    Frames(2);
    EXPECT_FALSE(manager->IsPlaying());
    // Holds when the two flags differ: fitting is off here, so the letter box must be active.
    EXPECT_FALSE(manager->GoLetterBox.Get()->activeSelf() == manager->ScaleToFit) << "the frame shows unless fitted";
    // Points from before the play, so that the 0 checked below proves a reset and not just an
    // untouched score.
    score->AddPoint(40);
    // The first tap starts the play and the second falls inside it; the eight frames below cover
    // both.
    world.input().SetScript(engine::InputScript().Tap(1, 540, 960).Tap(5, 540, 960));
    Frames(8);
    EXPECT_TRUE(manager->IsPlaying());
    EXPECT_FALSE(title->activeSelf());
    EXPECT_EQ(score->score, 0) << "a new play starts the score afresh";
    std::vector<engine::Transform*> ships;
    int count = 0;
    // Counts every root of that name, since FindByName returns a single object and would hide a
    // second ship.
    for (GameObject* root : world.RootObjects()) count += root->name() == "Ship";
    EXPECT_EQ(count, 1);
    EXPECT_EQ(world.FindByName("Ship")->transform().position(), (engine::Vec3{1, -3, 0})) << "where the template stands";
    EXPECT_EQ(world.FindByName("Ship")->parent(), nullptr);
}

TEST_F(QevSupportTest, TheBestFollowsTheScoreAndReachesTheStoreOnlyAtSave) {
    // Seeded before the score component exists, because the best is read from the store when it
    // initialises.
    prefs.SetInt("highScoreKey", 100);
    auto* s = world.CreateObject("Score")->AddComponent<game::QevScore>();
    engine::UiText* scoreText = Text("ScoreText");
    engine::UiText* bestText = Text("BestText");
    s->ScoreGUIText = scoreText->HandleAs<engine::UiText>();
    s->HighScoreGUIText = bestText->HandleAs<engine::UiText>();
    Frames(1);
    EXPECT_EQ(bestText->text(), "HighScore : 100");
    // 90 stays below the stored 100, so only the score text changes.
    s->AddPoint(90);
    Frames(1);
    EXPECT_EQ(scoreText->text(), "90");
    EXPECT_EQ(bestText->text(), "HighScore : 100");
    // 90 + 160 = 250 passes the old best of 100. The text follows at once, while the store keeps
    // 100 until Save.
    s->AddPoint(160);
    Frames(1);
    EXPECT_EQ(bestText->text(), "HighScore : 250") << "from the first frame the score passes it";
    EXPECT_EQ(prefs.GetInt("highScoreKey"), 100) << "not stored before game over";
    // Save stores the best and then initialises again, which is why the score is back at 0 and the
    // best still reads 250.
    s->Save();
    EXPECT_EQ(prefs.GetInt("highScoreKey"), 250);
    EXPECT_EQ(s->score, 0);
    EXPECT_EQ(s->highScore, 250);

    // Deleting wipes the whole store at every initialisation.
    prefs.SetInt("coin", 7);
    // The flag acts in the initialisation that Save runs last, so the 250 just written is wiped
    // along with the unrelated coin key.
    s->DeleteScore = true;
    s->Save();
    EXPECT_EQ(s->highScore, 0);
    EXPECT_FALSE(prefs.HasKey("coin"));
    EXPECT_FALSE(prefs.HasKey("highScoreKey"));
}

TEST_F(QevSupportTest, SettingsAreClampedAndWrittenBack) {
    // The rows show the limits: vsync is held to 0 to 2 and the rate to 1 to 120. A vsync of 5
    // becomes 2, a rate of 500 becomes 120, and values inside the ranges pass unchanged.
    const struct {
        int vsync, rate, wantVsync, wantRate;
    } cases[] = {{5, 0, 2, 1}, {-1, 500, 0, 120}, {1, 60, 1, 60}, {2, 1, 2, 1}};
    for (const auto& c : cases) {
        GameObject* o = world.CreateObject("Setting");
        o->SetActive(false);
        auto* s = o->AddComponent<game::QevSetting>();
        s->VsyncCount = c.vsync;
        s->FrameRate = c.rate;
        o->SetActive(true);
        Frames(1);
        // The component's own fields must hold the clamped values too, not only the world's time
        // settings.
        EXPECT_EQ(s->VsyncCount, c.wantVsync) << c.vsync;
        EXPECT_EQ(s->FrameRate, c.wantRate) << c.rate;
        EXPECT_EQ(world.time().vSyncCount(), c.wantVsync);
        EXPECT_EQ(world.time().targetFrameRate(), c.wantRate);
        world.Destroy(o);
    }
    // The back key quits on a phone.
    world.CreateObject("Setting")->AddComponent<game::QevSetting>();
    world.input().SetScript(engine::InputScript().KeyPress(1, engine::Key::Escape));
    Frames(3);
    // Quitting is only recorded as a request on the input, so the test can go on and read it.
    EXPECT_TRUE(world.input().quitRequested());
}

TEST_F(QevSupportTest, TheTitleNamesTheStartInputAndTheFontFollowsTheScreen) {
    for (bool touch : {true, false}) {
        // Set before the title is made, because the wording is chosen from this flag when the
        // title starts.
        game::QevUtil::SetTouchPlatform(touch);
        GameObject* o = world.CreateObject("Title");
        o->SetActive(false);
        auto* t = o->AddComponent<game::QevTitle>();
        engine::UiText* text = Text("StartText");
        t->StartGUIText = text->HandleAs<engine::UiText>();
        o->SetActive(true);
        Frames(1);
        EXPECT_EQ(text->text(), touch ? "Tap To Start" : "Press X");
    }
    EXPECT_EQ(game::QevAutoScaleGUIText::ScaledSize(20, 1280, 720), 32) << "landscape: by the height";
    // 20 x 720 / 600 = 24, the same rule as the 1080 / 600 used below.
    EXPECT_EQ(game::QevAutoScaleGUIText::ScaledSize(20, 720, 1280), 24) << "portrait: by the width";
    engine::UiText* label = Text("Label");
    // The size has to be in place before the scaler is added, since it scales from the size it
    // finds.
    label->SetFontSize(20);
    label->gameObject().AddComponent<game::QevAutoScaleGUIText>();
    Frames(1);
    EXPECT_EQ(label->fontSize(), 36) << "20 x 1080 / 600 on the default screen";
    // Scaling the scaled size again would give 36 x 1.8, about 65, instead of 36.
    Frames(1);
    EXPECT_EQ(label->fontSize(), 36) << "from the size it was made with, not compounding";
}

TEST_F(QevSupportTest, TheBackgroundFitsTheViewAndScrollsOneRepeatEveryTenSeconds) {
    // A half height of 3 gives a view 6 high, and 6 x 4 / 3 = 8 wide, the scale expected below.
    camera->SetOrthographicSize(3);
    camera->SetAspect(4.0f / 3.0f);
    MakeManager(false, true);
    GameObject* b = world.CreateObject("Background");
    auto* bg = b->AddComponent<game::QevBackground>();
    Frames(1);
    EXPECT_NEAR(b->transform().localScale().x, 8, 1e-5f);
    EXPECT_NEAR(b->transform().localScale().y, 6, 1e-5f);
    // With the first frame this makes 300, or 5 s at 1/60 s, half of the ten-second cycle.
    Frames(299);  // 5 s
    EXPECT_NEAR(bg->textureOffset.y, 0.5f, 1e-4f);
    // 599 frames are about 9.98 s, an offset near 0.998. Two more make 601, about 10.02 s, and the
    // offset has wrapped to near 0.002.
    Frames(299);
    EXPECT_GT(bg->textureOffset.y, 0.99f) << "just under one";
    Frames(2);
    EXPECT_LT(bg->textureOffset.y, 0.01f) << "and back to 0";
    // Frames still run at a time scale of 0, but game time stands still, and the offset must not
    // change at all.
    world.time().SetTimeScale(0);
    const float frozen = bg->textureOffset.y;
    Frames(10);
    EXPECT_EQ(bg->textureOffset.y, frozen) << "stops with game time";
}

TEST_F(QevSupportTest, DebugInfoShowsOnlyInDevelopmentBuildsOnceASecond) {
    // Each call makes a separate read-out with texts of its own, linked before it is switched on,
    // since the build type is checked when it starts.
    auto make = [&] {
        GameObject* o = world.CreateObject("DebugInfo");
        o->SetActive(false);
        auto* d = o->AddComponent<game::QevDebugInfo>();
        d->FpsGUIText = Text("Fps")->HandleAs<engine::UiText>();
        d->BulletNumGUIText = Text("Bullets")->HandleAs<engine::UiText>();
        o->SetActive(true);
        return d;
    };
    engine::Log::SetDevelopmentBuild(false);
    game::QevDebugInfo* hidden = make();
    Frames(1);
    // In a release build the read-out switches its whole object off.
    EXPECT_FALSE(hidden->gameObject().activeSelf());

    engine::Log::SetDevelopmentBuild(true);
    game::QevDebugInfo* d = make();
    GameObject* shot = Template("Shot");
    // Two active copies are the bullets that the read-out counts.
    game::QevObjectPool::Instance().GetGameObject(shot, {}, {}, false);
    game::QevObjectPool::Instance().GetGameObject(shot, {}, {}, false);
    // 45 frames over 1.5 s: the first refresh is at the frame that passes one second.
    for (int i = 0; i < 45; ++i) world.Frame(1.0f / 30.0f);
    // The frames here last 1/30 s, not the fixture's 1/60, so 30 shows that the rate is measured.
    // At 1.5 s only one refresh has happened.
    EXPECT_EQ(d->FpsGUIText.Get()->text(), "FPS : 30");
    EXPECT_EQ(d->BulletNumGUIText.Get()->text(), "Bullet Num : 2");
}

TEST_F(QevSupportTest, AnEffectGoesAtTheFirstWholeSecondItsParticlesAreDone) {
    // Returns a handle because the object may be destroyed while the test still asks about it.
    auto make = [&](bool loop) {
        GameObject* o = world.CreateObject("Effect");
        o->SetActive(false);
        auto* p = o->AddComponent<engine::ParticleSystem>();
        // All particles come in one burst and live 0.3 s, so without looping the effect is over
        // long before the first check at one second.
        p->burst = 5;
        p->rate = 0;
        p->duration = 0.1f;
        p->lifetime = 0.3f;
        p->loop = loop;
        o->AddComponent<game::QevAutoDespawnParticle>();
        o->SetActive(true);
        return o->handle();
    };
    const engine::ObjectHandle shortLived = make(false);
    const engine::ObjectHandle looping = make(true);
    // 59 frames are 0.98 s, just short of the check; two more make 61, or 1.02 s, just past it.
    Frames(59);
    EXPECT_NE(shortLived.Get(), nullptr) << "never sooner than a second";
    Frames(2);
    EXPECT_EQ(shortLived.Get(), nullptr) << "at the first check";
    // Five more seconds, and so several more checks, leave the looping effect in place.
    Frames(300);
    EXPECT_NE(looping.Get(), nullptr) << "a looping effect never finishes";
}

TEST_F(QevSupportTest, NonKinematic2DMakesTheBodyKinematicOnceAndStaysOff) {
    GameObject* o = world.CreateObject("Body");
    o->SetActive(false);
    auto* body = o->AddComponent<engine::Rigidbody2D>();
    auto* k = o->AddComponent<game::QevNonKinematic2D>();
    o->SetActive(true);
    // Checked with no frame in between: the change happens while the object is being activated.
    EXPECT_EQ(body->bodyType, engine::RigidbodyType2D::Kinematic);
    EXPECT_FALSE(k->enabled());
    // Set back by hand so that a second conversion would show. Enabled again, the component has to
    // switch itself off and leave the body alone.
    body->bodyType = engine::RigidbodyType2D::Dynamic;
    k->SetEnabled(true);
    Frames(1);
    EXPECT_FALSE(k->enabled());
    EXPECT_EQ(body->bodyType, engine::RigidbodyType2D::Dynamic) << "not repeated";
}

}  // namespace
