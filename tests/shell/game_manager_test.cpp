/*
 * Drives the screen manager through a whole shell scene: the tests seed the stored preferences,
 * load the scene, run frames, and read back the manager's fields, the preferences, the active
 * objects and the recorded audio calls. Stored values go in before the first frame, because the
 * manager's start takes them over there. After that, ChangeState switches the screen roots, the
 * music and the play state, while events on the shared dispatcher reach the listeners. The later
 * tests look at the single instance: a second manager, a scene without one, and the hand-over from
 * the start-up scene.
 */
#include "shell/game_manager.h"

#include <gtest/gtest.h>

#include <limits>

#include "engine/audio_source.h"
#include "engine/camera.h"
#include "engine/input.h"
#include "engine/ui_image.h"
#include "engine/ui_rect.h"
#include "shell/event_dispatcher.h"
#include "shell/init_game.h"
#include "shell/screens/home_manager.h"
#include "shell/screens/select_level_manager.h"
#include "shell/sound_manager.h"
#include "shell_fixture.h"

namespace {

using game::EventDispatcher;
using game::EventId;
using game::EventPayload;
using game::GameManager;
using game::ScreenId;
using shelltest::ShellFixture;

// Counts postings of one id, from an owner of its own (one that posts nothing itself).
struct Counter {
    Counter(engine::World& world, EventId id) {
        owner = world.CreateObject("counter")->AddComponent<engine::UiRect>();
        // The callback keeps a pointer to this Counter, so the object must stay where it was
        // built; that is why copying is deleted.
        EventDispatcher::Instance().RegisterListener(id, *owner, [this](const EventPayload&) { ++count; });
    }
    // The owner is destroyed at once rather than in a later flush, because its callback points
    // into the Counter that ends here.
    ~Counter() { owner->gameObject().world().DestroyImmediate(&owner->gameObject()); }
    Counter(const Counter&) = delete;
    Counter& operator=(const Counter&) = delete;
    engine::UiRect* owner;
    int count = 0;
};

class GameManagerTest : public ShellFixture {};

TEST_F(GameManagerTest, FirstRunStoresTheStartingStateAndOpensHomeWithItsMusic) {
    LoadShell();
    Counter coins(world, EventId::Coin);
    Frames(1);
    EXPECT_EQ(prefs.GetInt("power"), 1);
    EXPECT_EQ(prefs.GetInt("coin"), 250);
    EXPECT_EQ(gm().coin, 250);
    EXPECT_TRUE(gm().sound);
    EXPECT_TRUE(gm().music);
    // Once by the manager's start, once by the home screen it shows.
    EXPECT_EQ(coins.count, 2);
    EXPECT_EQ(GameManager::currentScreen(), ScreenId::HOME);
    EXPECT_TRUE(Active("Canvas/Home"));
    EXPECT_FALSE(Active("Canvas/SelectLevel"));
    EXPECT_FALSE(Active("GamePlayManager"));
    EXPECT_FALSE(Active("Canvas/GamePlay"));
    ASSERT_EQ(PlayedClips(), std::vector<std::string>{"menu"});
    auto* music = game::SoundManager::Instance()->musicSource();
    EXPECT_TRUE(music->loop());
    EXPECT_EQ(music->volume(), 1.0f);
    EXPECT_FALSE(music->mute());
}

TEST_F(GameManagerTest, StoredStateWinsOverTheSceneAndMusicOffMutesAtStart) {
    prefs.SetInt("coin", 900);
    prefs.SetInt("power", 4);
    // Both stores hold 1 for off and 0 for on, the reverse of the manager's own flags, as the
    // switch test below also shows.
    prefs.SetInt("sound", 1);
    prefs.SetInt("music", 1);
    LoadShell();
    Frames(1);
    EXPECT_EQ(gm().coin, 900);
    EXPECT_EQ(prefs.GetInt("power"), 4);
    EXPECT_FALSE(gm().sound);
    EXPECT_FALSE(gm().music);
    EXPECT_TRUE(game::SoundManager::Instance()->musicSource()->mute());
    // Sound off: the music clip changes but nothing starts.
    EXPECT_TRUE(PlayedClips().empty());
    EXPECT_EQ(game::SoundManager::Instance()->musicSource()->clip(), "menu");
}

TEST_F(GameManagerTest, NegativeStoredCoinsLoadAsNone) {
    prefs.SetInt("coin", -40);
    LoadShell();
    Frames(1);
    EXPECT_EQ(gm().coin, 0);
    // The floor of 0 is written back too, so the negative number does not stay in the store.
    EXPECT_EQ(prefs.GetInt("coin"), 0);
}

TEST_F(GameManagerTest, CoinsPaidBeforeTheManagerStartsAddToTheStoredTotal) {
    prefs.SetInt("coin", 900);
    LoadShell();
    gm().ChangeCoin(50);  // before the first frame runs the manager's start
    // The payment has to build on the stored 900 and not on the scene's starting 250, which would
    // give 300. The start that follows must then neither reload the old total nor add the 50
    // again.
    EXPECT_EQ(gm().coin, 950);
    EXPECT_EQ(prefs.GetInt("coin"), 950);
    Frames(1);
    EXPECT_EQ(gm().coin, 950);
    EXPECT_EQ(prefs.GetInt("coin"), 950);
}

TEST_F(GameManagerTest, ChangeCoinRefusesNegativeTotalsAndSaturates) {
    LoadShell();
    Frames(1);
    struct Case {
        int32_t start, delta, expected;
        bool posted;
    };
    const int32_t kMax = std::numeric_limits<int32_t>::max();
    // A change that would take the total below zero is refused whole and not cut down to 0: 500 -
    // 600 leaves 500, while 500 - 500 is allowed. At the top, kMax - 5 + 100 does not fit in 32
    // bits and stops at kMax.
    const Case cases[] = {
        {500, -600, 500, false},
        {500, -500, 0, true},
        {500, 120, 620, true},
        {kMax - 5, 100, kMax, true},
        {kMax, kMax, kMax, true},
        {0, std::numeric_limits<int32_t>::min(), 0, false},
    };
    for (const Case& c : cases) {
        gm().coin = c.start;
        // A refused change is expected to leave the store as it was, so the store has to begin at
        // the same total as the field.
        prefs.SetInt("coin", c.start);
        // One Counter per pass, so each count begins at 0.
        Counter coins(world, EventId::Coin);
        gm().ChangeCoin(c.delta);
        EXPECT_EQ(gm().coin, c.expected) << c.start << " + " << c.delta;
        EXPECT_EQ(prefs.GetInt("coin"), c.expected) << c.start << " + " << c.delta;
        // kMax + kMax posts although the total does not move; a refused change is what stays
        // silent.
        EXPECT_EQ(coins.count, c.posted ? 1 : 0) << c.start << " + " << c.delta;
    }
}

TEST_F(GameManagerTest, SoundAndMusicSwitchesToggleTheirImagesAndStores) {
    LoadShell();
    Frames(1);
    // The switch repaints whichever image it is handed, so a loose one outside the scene's screens
    // will do.
    auto* image = world.CreateObject("switch")->AddComponent<engine::UiImage>();
    gm().ChangeSound(image);
    EXPECT_FALSE(gm().sound);
    EXPECT_EQ(prefs.GetInt("sound"), 1);
    EXPECT_EQ(image->sprite(), "switch_off");
    gm().ChangeSound(image);
    EXPECT_TRUE(gm().sound);
    EXPECT_EQ(prefs.GetInt("sound"), 0);
    EXPECT_EQ(image->sprite(), "switch_on");

    // Music: the source is muted by the flag as it was before the toggle.
    auto* music = game::SoundManager::Instance()->musicSource();
    gm().ChangeMusic(image);
    // With music on, the flag is true: the source is muted, then the flag turns false and 1 is
    // stored. The second call runs the same steps from false.
    EXPECT_TRUE(music->mute());
    EXPECT_FALSE(gm().music);
    EXPECT_EQ(prefs.GetInt("music"), 1);
    EXPECT_EQ(image->sprite(), "switch_off");
    gm().ChangeMusic(image);
    EXPECT_FALSE(music->mute());
    EXPECT_EQ(prefs.GetInt("music"), 0);
}

TEST_F(GameManagerTest, ShopHidesEveryRootFiresGamePlayCallbacksAndKeepsTheMusic) {
    LoadShell();
    Frames(1);
    int fired = 0;
    // This HomeManager only lends its identity as the owner of the callback; it is not the scene's
    // home screen.
    auto* owner = world.CreateObject("owner")->AddComponent<game::HomeManager>();
    EventDispatcher::Instance().RegisterGamePlay(*owner, [&] { ++fired; });
    // Forgets the menu music started in the first frame, so that an empty record below means the
    // shop played nothing.
    audio.ClearCalls();
    gm().ChangeState(ScreenId::SHOP);
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(Active("Canvas/Home"));
    EXPECT_FALSE(Active("Canvas/SelectLevel"));
    EXPECT_FALSE(Active("GamePlayManager"));
    EXPECT_TRUE(audio.calls().empty());
    EXPECT_EQ(game::SoundManager::Instance()->musicSource()->clip(), "menu");
    // Back home: the menu music starts over.
    gm().ChangeState(ScreenId::HOME);
    EXPECT_EQ(PlayedClips(), std::vector<std::string>{"menu"});
    EXPECT_TRUE(Active("Canvas/Home"));
}

TEST_F(GameManagerTest, SelectLevelPlaysItsMusicOnce) {
    LoadShell();
    Frames(1);
    gm().ChangeState(ScreenId::SELECTLEVEL);
    EXPECT_TRUE(Active("Canvas/SelectLevel"));
    EXPECT_FALSE(Active("Canvas/Home"));
    auto* music = game::SoundManager::Instance()->musicSource();
    EXPECT_EQ(music->clip(), "level");
    // The menu and game clips loop; this one does not.
    EXPECT_FALSE(music->loop());
}

TEST_F(GameManagerTest, GamePlayShowsTheScreenAndOwnerAndStartsLoading) {
    LoadShell();
    Frames(1);
    gm().ChangeState(ScreenId::GAMEPLAY);
    EXPECT_TRUE(Active("Canvas/GamePlay"));
    EXPECT_TRUE(Active("GamePlayManager"));
    EXPECT_TRUE(Active("Canvas/GamePlay/Loading"));
    // The state is already LOADING when ChangeState returns; no frame has to run first.
    EXPECT_EQ(game::GamePlayManager::state, game::PlayState::LOADING);
    auto* music = game::SoundManager::Instance()->musicSource();
    EXPECT_EQ(music->clip(), "game");
    EXPECT_EQ(music->volume(), 0.8f);
    EXPECT_TRUE(music->loop());
}

TEST_F(GameManagerTest, LeavingGamePlayResetsTheMapBeforeTheRootsAreHidden) {
    EnterPlay();
    gpm().SetScore(40);
    // The argument is a gain, not a level: 1 + 2 = 3, which makes the fall back to 1 visible after
    // the reset.
    gpm().SetBullet(2);
    // The reset clears the field (Disable) while the play-state owner is still shown.
    bool ownerShownAtReset = false;
    // The listener's owner is a root object of its own, apart from the screens that ChangeState
    // hides.
    auto* owner = world.CreateObject("owner")->AddComponent<game::HomeManager>();
    EventDispatcher::Instance().RegisterListener(EventId::Disable, *owner, [&](const EventPayload&) {
        ownerShownAtReset = Active("GamePlayManager");
    });
    gm().ChangeState(ScreenId::SELECTLEVEL);
    EXPECT_TRUE(ownerShownAtReset);
    EXPECT_EQ(gpm().score, 0);
    EXPECT_EQ(gpm().bullet, 1);
    EXPECT_FALSE(Active("GamePlayManager"));
    EXPECT_FALSE(Active("Canvas/GamePlay"));

    // Asking for game play again from game play does not reset.
    gm().ChangeState(ScreenId::GAMEPLAY);
    // Gives the loading begun by ChangeState time to pass before game play is asked for again.
    Frames(60);
    gpm().SetScore(10);
    // A reset posts Disable, as the first half of the test shows, so this flag staying false means
    // none took place.
    bool reset = false;
    EventDispatcher::Instance().RegisterListener(EventId::Disable, *owner, [&](const EventPayload&) { reset = true; });
    gm().ChangeState(ScreenId::GAMEPLAY);
    EXPECT_FALSE(reset);
}

TEST_F(GameManagerTest, BackKeyQuitsOnlyFromTheHomeScreen) {
    LoadShell();
    Frames(1);
    gm().ChangeState(ScreenId::SELECTLEVEL);
    world.input().PushKeyDown(engine::kBackKey);
    Frames(2);
    EXPECT_FALSE(world.input().quitRequested());
    // The key is released and given a frame, so the press on the home screen counts as a new one.
    world.input().PushKeyUp(engine::kBackKey);
    Frames(1);
    gm().ChangeState(ScreenId::HOME);
    world.input().PushKeyDown(engine::kBackKey);
    Frames(2);
    EXPECT_TRUE(world.input().quitRequested());
}

TEST_F(GameManagerTest, SecondManagerRemovesItselfButStillSetsTheCameraAndTestUnlock) {
    LoadShell();
    Frames(1);
    // Moves the aspect away from kAspect, so that finding kAspect again proves the second manager
    // set it.
    engine::Camera::main(world)->SetAspect(1.0f);
    engine::GameObject* o = world.CreateObject("Second");
    // The object stays inactive while the component is added, which holds back its awake until
    // isTest is set. On an active object the awake would run inside AddComponent and miss the
    // flag.
    o->SetActive(false);
    auto* second = o->AddComponent<GameManager>();
    second->isTest = true;
    o->SetActive(true);
    EXPECT_EQ(engine::Camera::main(world)->aspect(), GameManager::kAspect);
    EXPECT_EQ(prefs.GetInt("max"), 100);
    EXPECT_EQ(&GameManager::Instance(), &gm());
    // The second object goes with this frame, and its going must not clear the instance held by
    // the first manager.
    Frames(1);
    EXPECT_EQ(Object("Second"), nullptr);
    EXPECT_EQ(&GameManager::Instance(), &gm());
}

TEST_F(GameManagerTest, InstanceFindsTheSceneManagerAndMakesNoOther) {
    // Whoever asks first during the load, the manager placed first in the scene answers.
    LoadShell();
    // Counted before the call, so an object made on the quiet by Instance would show up as a
    // difference.
    size_t before = world.objectCount();
    EXPECT_EQ(&GameManager::Instance(), &gm());
    EXPECT_EQ(world.objectCount(), before);
    // The game-play screen reached that manager while the scene was being made.
    EXPECT_EQ(game::GamePlayManager::state, game::PlayState::LOADING);
    int managers = 0;
    for (engine::GameObject* r : world.RootObjects())
        if (r->GetComponent<GameManager>()) ++managers;
    EXPECT_EQ(managers, 1);
}

TEST_F(GameManagerTest, InstanceMakesABareManagerWhenTheSceneHasNone) {
    // No scene has been loaded here, so this call itself has to create the manager.
    GameManager& made = GameManager::Instance();
    EXPECT_EQ(made.gameObject().name(), "GameManager");
    EXPECT_TRUE(made.gamePlayManager.IsNone());
    EXPECT_EQ(&GameManager::Instance(), &made);
    EXPECT_TRUE(GameManager::HasInstance());
    // Destroy only queues the object and FlushDestroys carries it out without a frame. The
    // instance has to be dropped along with the object, or HasInstance would go on reporting a
    // dead manager.
    world.Destroy(&made.gameObject());
    world.FlushDestroys();
    EXPECT_FALSE(GameManager::HasInstance());
}

// The start-up scene's manager only sets the aspect: a first run then stores
// the game scene's starting coins, and no sound service is touched.
TEST_F(GameManagerTest, StartUpManagerIsInertAndTheGameSceneTakesOver) {
    std::vector<std::string> asked;
    // The loader records the name it is asked for and loads the shell scene on the spot, in the
    // middle of the start-up scene's own load.
    game::InitGame::SetSceneLoader([&](const std::string& name) {
        asked.push_back(name);
        scenes.LoadSceneFromText(name, shelltest::kShellScene, "scenes/Game.json");
    });
    // The loader is static and its lambda refers to a local of this test, so it has to be cleared
    // on every way out. Being declared after the list, this guard is destroyed before it.
    struct Reset {
        ~Reset() { game::InitGame::SetSceneLoader(nullptr); }
    } reset;
    scenes.LoadSceneFromText("Start",
                             R"({"objects": [{"name": "Main Camera", "tag": "MainCamera",
                                 "components": [{"type": "Camera", "aspect": 1.0}]},
                                {"name": "Start", "components": [{"type": "InitGame"}]}]})");
    // The request comes during the load itself; no frame has run yet.
    EXPECT_EQ(asked, std::vector<std::string>{"Game"});
    Frames(1);
    // Had the start-up manager run the first-run set-up, its own total would already be stored and
    // would win over the scene's 250.
    EXPECT_EQ(prefs.GetInt("coin"), 250);
    EXPECT_EQ(gm().coin, 250);
    int managers = 0;
    for (engine::GameObject* r : world.RootObjects())
        if (r->GetComponent<GameManager>()) ++managers;
    EXPECT_EQ(managers, 1);
    EXPECT_EQ(&GameManager::Instance(), &gm());
}

TEST_F(GameManagerTest, BareManagerLeftRunningTouchesNothing) {
    // A loader that does nothing leaves the start-up scene standing, so its manager lives through
    // real frames.
    game::InitGame::SetSceneLoader([](const std::string&) {});
    struct Reset {
        ~Reset() { game::InitGame::SetSceneLoader(nullptr); }
    } reset;
    engine::GameObject* cam = world.CreateObject("Main Camera");
    cam->SetTag(engine::Camera::kMainCameraTag);
    cam->AddComponent<engine::Camera>()->SetAspect(1.0f);
    world.CreateObject("Start")->AddComponent<game::InitGame>();
    Frames(3);
    EXPECT_EQ(engine::Camera::main(world)->aspect(), GameManager::kAspect);
    // HasKey tells a key that was never written from one that holds 0, which reading the value
    // might not.
    EXPECT_FALSE(prefs.HasKey("coin"));
    EXPECT_FALSE(prefs.HasKey("power"));
    EXPECT_EQ(game::SoundManager::Instance(), nullptr);
    EXPECT_FALSE(EventDispatcher::HasInstance());
    // Asked last, because Instance would create a bare manager if none existed.
    EXPECT_TRUE(GameManager::Instance().bare());
}

}  // namespace
