/*
 * Loads scenes from the test assets or inline JSON and checks the order of component hooks, the
 * links between objects and what survives a change of scene. Tracer components append their hooks
 * to the fixture's trace through the global gTrace, so expectations are mostly lists of names in
 * call order. Outside a frame a load takes effect at once; inside one it stays pending until the
 * frame ends. A load that fails must leave the current scene as it was.
 */
#include <gtest/gtest.h>

#include "data_test_components.h"
#include "engine/component_registry.h"
#include "engine/resources.h"
#include "engine/scene_manager.h"
#include "engine/template_library.h"
#include "engine/world.h"

using namespace engine;
using namespace datatest;

namespace {

using Trace = std::vector<std::string>;

class SceneTest : public ::testing::Test {
protected:
    SceneTest() {
        RegisterTestComponents(registry);
        gTrace = &trace;
    }
    // Runs before the members are destroyed, so the world is torn down with the hook and the trace
    // pointer already cleared.
    ~SceneTest() override {
        Tracer::onAnyAwake = nullptr;
        gTrace = nullptr;
    }
    Trace Take() { return std::exchange(trace, {}); }
    std::vector<std::string> RootNames() const {
        std::vector<std::string> names;
        for (GameObject* o : world.RootObjects()) names.push_back(o->name());
        return names;
    }

    Trace trace;
    // The order of these members matters: library is built from world, registry and resources, and
    // scenes from world and library. Destruction runs in reverse, so each goes before the things
    // it was built from.
    World world;
    ComponentRegistry registry;
    Resources resources{ZARNOTH_TEST_DATA_DIR "/assets"};
    TemplateLibrary library{world, registry, resources};
    SceneManager scenes{world, library};
};

TEST_F(SceneTest, CreatesInFileOrderAndRunsEveryCreationHookBeforeAnyStart) {
    // Each creation hook sees every object above it in the file, already awake.
    std::vector<std::string> seenManager;
    // Runs at each Tracer's awake and notes "+" if the object tagged GameController can already be
    // found, which the order in the file has to guarantee.
    Tracer::onAnyAwake = [&](Tracer& t) {
        GameObject* m = t.gameObject().world().FindWithTag("GameController");
        seenManager.push_back(t.gameObject().name() + (m ? "+" : "-"));
    };
    scenes.LoadScene("Level");
    EXPECT_EQ(scenes.currentScene(), "Level");
    // Core is a child of Enemy, so children wake before the next root. Hidden is inactive and adds
    // nothing to the trace.
    EXPECT_EQ(Take(), (Trace{"Manager.awake", "Manager.enable", "Player.awake", "Player.enable", "Shield.awake",
                             "Shield.enable", "Core.awake", "Core.enable"}));
    EXPECT_EQ(seenManager, (std::vector<std::string>{"Manager+", "Player+", "Shield+", "Core+"}));
    EXPECT_EQ(RootNames(), (std::vector<std::string>{"Manager", "Player", "Enemy", "Hidden"}));
    EXPECT_FALSE(world.RootObjects()[3]->activeSelf());
    world.Frame(0.02f);
    EXPECT_EQ(Take(), (Trace{"Manager.start", "Player.start", "Shield.start", "Core.start"}));
}

TEST_F(SceneTest, ReferencesBetweenRootsLandOnTheLiveObjects) {
    scenes.LoadScene("Level");
    GameObject* player = world.RootObjects()[1];
    auto* gun = player->GetComponent<Gun>();
    ASSERT_NE(gun, nullptr);
    GameObject* core = world.RootObjects()[2]->Find("Core");
    // The two references end differently: muzzle points to the live Core in the scene, while
    // bullet stays on the template that the library hands out.
    EXPECT_EQ(gun->muzzle.Get(), core);
    EXPECT_FALSE(core->isTemplate());
    ASSERT_NE(gun->bullet.Get(), nullptr);
    EXPECT_TRUE(gun->bullet->isTemplate());
    EXPECT_EQ(gun->bullet.Get(), library.Load("Bullet"));
    EXPECT_EQ(player->transform().position(), (Vec3{0, -3, 0}));
}

TEST_F(SceneTest, ReplacingRunsTheOldDestroyHooksAndKeepsPersistentObjects) {
    scenes.LoadScene("Level");
    GameObject* keeper = world.CreateObject("Keeper");
    keeper->AddComponent<Tracer>();
    world.DontDestroyOnLoad(keeper);
    GameObject* stray = world.CreateObject("Stray");  // made at run time, belongs to the scene
    stray->AddComponent<Tracer>();
    world.Frame(0.02f);
    Take();

    scenes.LoadScene("Menu");
    Trace t = Take();
    // Gives the trace's size for an entry that is absent. Comparing with t.size() therefore means
    // "never happened", and a missing destroy hook fails the less-than check.
    auto pos = [&](const std::string& s) { return std::find(t.begin(), t.end(), s) - t.begin(); };
    for (const char* gone : {"Manager.destroy", "Player.destroy", "Shield.destroy", "Core.destroy", "Stray.destroy"})
        EXPECT_LT(pos(gone), pos("Title.awake")) << gone;
    EXPECT_EQ(pos("Keeper.destroy"), std::ptrdiff_t(t.size()));
    EXPECT_EQ(pos("Hidden.destroy"), std::ptrdiff_t(t.size()));  // never woke, so no destroy hook
    EXPECT_EQ(RootNames(), (std::vector<std::string>{"Keeper", "Title"}));
    EXPECT_EQ(scenes.currentScene(), "Menu");
}

TEST_F(SceneTest, ObjectsMadeByDestroyHooksGoWithTheOldScene) {
    scenes.LoadScene("Menu");
    // Creates an object while the old scene is being torn down. It must be removed too, or it
    // would show up as a second root beside the new Title.
    world.RootObjects()[0]->GetComponent<Tracer>()->onDestroy = [](Tracer& t) {
        t.gameObject().world().CreateObject("Explosion");
    };
    scenes.LoadScene("Menu");
    EXPECT_EQ(RootNames(), (std::vector<std::string>{"Title"}));
}

TEST_F(SceneTest, InsideAFrameTheSwapWaitsForTheEndAndTheLastRequestWins) {
    scenes.LoadScene("Menu");
    world.Frame(0.02f);
    Take();
    GameObject* title = world.RootObjects()[0];
    bool sawOldSceneAfterRequest = false;
    title->GetComponent<Tracer>()->onUpdate = [&](Tracer& t) {
        // The second request replaces the first, so no Level hook appears in the trace although
        // Level was requested.
        scenes.LoadScene("Level");
        scenes.LoadScene("Menu");
        // Still one root, the old Title: the requests have not touched the running scene yet.
        sawOldSceneAfterRequest = t.gameObject().world().RootObjects().size() == 1 && scenes.loadPending();
        t.onUpdate = nullptr;
    };
    world.Frame(0.02f);
    EXPECT_TRUE(sawOldSceneAfterRequest);
    EXPECT_FALSE(scenes.loadPending());
    EXPECT_EQ(Take(), (Trace{"Title.disable", "Title.destroy", "Title.awake", "Title.enable"}));
    EXPECT_EQ(RootNames(), (std::vector<std::string>{"Title"}));
    EXPECT_EQ(world.objectCount(), 2u);  // the new title, and the bullet template Level pulled in
}

TEST_F(SceneTest, ABadSceneChangesNothing) {
    scenes.LoadScene("Menu");
    Take();
    // Taken after Menu is loaded; the same count after four failed loads shows that none left
    // half-built objects behind.
    const size_t before = world.objectCount();
    try {
        scenes.LoadScene("BadRef");
        FAIL() << "no error";
    } catch (const LoadError& e) {
        EXPECT_NE(std::string(e.what()).find("scenes/BadRef.json: /objects/0/components/0/muzzle: no object at \"B/Missing\""),
                  std::string::npos)
            << e.what();
    }
    try {
        scenes.LoadSceneFromText("Inline", R"({"objects": [{"name": "A"}], "lights": []})");
        FAIL() << "no error";
    } catch (const LoadError& e) {
        EXPECT_NE(std::string(e.what()).find("scenes/Inline.json: /lights: unknown key"), std::string::npos)
            << e.what();
    }
    // Valid JSON of the wrong shape is refused as well: "objects" has to be an array, and the top
    // level has to be an object.
    EXPECT_THROW(scenes.LoadSceneFromText("Inline", R"({"objects": {}})"), LoadError);
    EXPECT_THROW(scenes.LoadSceneFromText("Inline", R"([])"), LoadError);
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(world.objectCount(), before);
    EXPECT_EQ(RootNames(), (std::vector<std::string>{"Title"}));
    EXPECT_EQ(scenes.currentScene(), "Menu");
}

TEST_F(SceneTest, AMissingSceneIsAnErrorNamingIt) {
    // Names that point outside the scenes folder fail with the same error type as a plain missing
    // one, and the message quotes the name.
    for (const char* name : {"Nowhere", "../templates/Gun", "/etc/passwd"}) {
        try {
            scenes.LoadScene(name);
            FAIL() << name;
        } catch (const LoadError& e) {
            EXPECT_NE(std::string(e.what()).find(std::string("\"") + name + "\""), std::string::npos) << e.what();
        }
    }
    EXPECT_EQ(scenes.currentScene(), "");
}

TEST_F(SceneTest, APendingSceneDiesWithItsManager) {
    // Held by pointer so that the hook can destroy it in mid-frame, after its load request but
    // before the end of the frame would carry it out.
    auto other = std::make_unique<SceneManager>(world, library);
    GameObject* o = world.CreateObject("Loader");
    o->AddComponent<Tracer>()->onUpdate = [&](Tracer& t) {
        other->LoadSceneFromText("Tmp", R"({"objects": [{"name": "Tmp"}]})");
        EXPECT_EQ(world.objectCount(), 2u);  // the loader and the scene waiting in template space
        other.reset();
        t.onUpdate = nullptr;
    };
    world.Frame(0.02f);
    EXPECT_EQ(RootNames(), (std::vector<std::string>{"Loader"}));
    // Only the loader is left: the waiting scene's object was freed with its manager and not
    // swapped in.
    EXPECT_EQ(world.objectCount(), 1u);
}

}  // namespace
