/*
 * Feeds JSON texts and asset names to the template loader and library, then checks the objects
 * they build and what is left in the world after a failure. Most tests share a fixture in which
 * one world and one registry serve both a library and a loader. ErrorOf loads a text, destroys the
 * result and returns the error message, so a caller can compare the world's object count before
 * and after. Tests outside the fixture bring their own registry, because they check registration
 * itself or need the engine's components in place of the test ones.
 */
#include <gtest/gtest.h>

#include "data_test_components.h"
#include "engine/component_registry.h"
#include "engine/engine_components.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/sprite_library.h"
#include "engine/template_library.h"
#include "engine/template_loader.h"
#include "engine/world.h"

using namespace engine;
using namespace datatest;

namespace {

const char* kAssets = ZARNOTH_TEST_DATA_DIR "/assets";

class TemplateLoaderTest : public ::testing::Test {
protected:
    // Runs after the members are built, so the component types arrive when library and loader
    // already have the registry; the tests rely on lookups seeing such late entries.
    TemplateLoaderTest() { RegisterTestComponents(registry); }

    // The message of the LoadError that loading `text` raises ("" if none).
    std::string ErrorOf(const std::string& text, const std::string& file = "templates/T.json") {
        // A successful load is undone at once, so after either outcome the world should hold what
        // it held before the call. Only LoadError is caught; another exception escapes and fails
        // the test.
        try {
            GameObject* root = loader.LoadTemplate(text, file);
            world.DestroyImmediate(root);
        } catch (const LoadError& e) {
            return e.what();
        }
        return "";
    }

    // Members are built from the top down and destroyed from the bottom up, so this order is
    // needed: library and loader are made from world and registry, and the library removes its
    // templates from the world when it dies.
    World world;
    ComponentRegistry registry;
    Resources resources{kAssets};
    TemplateLibrary library{world, registry, resources};
    TemplateLoader loader{world, registry, &library};
};

// The Gun on the root refers to Boss/Arm and Boss/Arm/Hand, which come only later in the text
// under children, so its references cannot be settled until the whole tree stands.
TEST_F(TemplateLoaderTest, ReadsEveryPartOfTheObjectFormat) {
    GameObject* root = loader.LoadTemplate(R"({
      "name": "Boss", "tag": "Enemy", "layer": 8, "active": false,
      "position": [1, 2], "rotationZ": 90, "scale": [2, 3],
      "components": [
        {"type": "Barrel", "_Shots": 4, "enabled": false},
        {"type": "Gun", "_Speed": 1.5, "automatic": true, "rounds": -3, "mode": 1, "label": "main",
         "spread": [0.5, 1], "offset": [1, 2, 3], "tint": [1, 0, 0], "delays": [0.25, 1],
         "waypoints": [[0, 0], [1, 1]],
         "muzzle": {"ref": "Boss/Arm/Hand"}, "barrel": {"ref": "Boss", "component": "Barrel"},
         "target": {"ref": "Boss"}, "parts": [{"ref": "Boss/Arm"}, null, {"ref": "Boss/Arm/Hand"}]}
      ],
      "children": [
        {"name": "Arm", "position": [0, 1, -1], "rotation": [0, 0, 45],
         "children": [{"name": "Hand", "active": false}]},
        {"name": "Tail"}
      ]
    })",
                                           "templates/Boss.json");
    EXPECT_TRUE(root->isTemplate());
    EXPECT_EQ(root->name(), "Boss");
    EXPECT_EQ(root->tag(), "Enemy");
    EXPECT_EQ(root->layer(), 8);
    EXPECT_FALSE(root->activeSelf());
    // Two numbers are enough for a vector: the missing z becomes 0 in a position and 1 in a scale,
    // so [2, 3] gives (2, 3, 1).
    EXPECT_EQ(root->transform().localPosition(), (Vec3{1, 2, 0}));
    EXPECT_NEAR(root->transform().localEulerAngles().z, 90, 1e-4);
    EXPECT_EQ(root->transform().localScale(), (Vec3{2, 3, 1}));
    ASSERT_EQ(root->childCount(), 2);
    GameObject* arm = root->GetChild(0);
    EXPECT_EQ(arm->name(), "Arm");
    EXPECT_EQ(root->GetChild(1)->name(), "Tail");
    EXPECT_EQ(arm->transform().localPosition(), (Vec3{0, 1, -1}));
    EXPECT_NEAR(arm->transform().localEulerAngles().z, 45, 1e-4);
    // Find takes a path below the object it is called on, while a ref in the JSON starts with the
    // root's own name: Arm/Hand here, Boss/Arm/Hand there. Inactive objects are found too.
    GameObject* hand = root->Find("Arm/Hand");
    ASSERT_NE(hand, nullptr);
    EXPECT_FALSE(hand->activeSelf());

    auto* barrel = root->GetComponent<Barrel>();
    ASSERT_NE(barrel, nullptr);
    EXPECT_EQ(barrel->Shots, 4);
    EXPECT_FALSE(barrel->enabled());
    auto* gun = root->GetComponent<Gun>();
    ASSERT_NE(gun, nullptr);
    EXPECT_EQ(gun->Speed, 1.5f);
    EXPECT_TRUE(gun->automatic);
    EXPECT_EQ(gun->rounds, -3);
    EXPECT_EQ(gun->mode, FireMode::Burst);
    EXPECT_EQ(gun->label, "main");
    EXPECT_EQ(gun->spread, (Vec2{0.5f, 1}));
    EXPECT_EQ(gun->offset, (Vec3{1, 2, 3}));
    EXPECT_EQ(gun->tint, (Color{1, 0, 0, 1}));
    EXPECT_EQ(gun->delays, (std::vector<float>{0.25f, 1}));
    ASSERT_EQ(gun->waypoints.size(), 2u);
    EXPECT_EQ(gun->waypoints[1], (Vec2{1, 1}));
    EXPECT_EQ(gun->muzzle.Get(), hand);
    EXPECT_EQ(gun->barrel.Get(), barrel);
    EXPECT_EQ(gun->target.Get(), root);
    ASSERT_EQ(gun->parts.size(), 3u);
    EXPECT_EQ(gun->parts[0].Get(), arm);
    // A null keeps its place in the list as an empty reference, so the entries after it do not
    // move up.
    EXPECT_TRUE(gun->parts[1].ref().IsNone());
    EXPECT_EQ(gun->parts[2].Get(), hand);
    EXPECT_FALSE(root->activeInHierarchy());
}

TEST_F(TemplateLoaderTest, BadInputNamesTheFileAndThePlaceAndLeavesNothing) {
    struct Case {
        const char* what;
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"malformed JSON", "{\n  \"name\": \"A\",\n  \"tag\": tru\n}", "T.json: line 3, column 13: malformed JSON"},
        {"trailing comma", "{\"name\": \"A\",}", "T.json: line 1, column 14: malformed JSON"},
        {"empty file", "", "T.json: line 1, column 1: malformed JSON"},
        {"not an object", "[1, 2]", "T.json: /: expected an object"},
        {"unknown key", R"({"name": "A", "colour": 1})", "T.json: /colour: unknown key"},
        {"unknown component",
         R"({"components": [{"type": "Barrel"}, {"type": "Laser"}]})",
         "T.json: /components/1/type: unknown component type \"Laser\""},
        {"component without type", R"({"components": [{"_Shots": 1}]})", "T.json: /components/0: a component needs"},
        {"unknown setting", R"({"components": [{"type": "Barrel", "_Shot": 1}]})",
         "T.json: /components/0/_Shot: unknown setting \"_Shot\" of Barrel"},
        {"wrong type", R"({"components": [{"type": "Barrel"}, {"type": "Gun", "_Speed": "fast"}]})",
         "T.json: /components/1/_Speed: expected a number"},
        {"fraction for a whole number", R"({"components": [{"type": "Barrel", "_Shots": 1.5}]})",
         "/components/0/_Shots: expected a whole number"},
        {"out of range", R"({"components": [{"type": "Barrel", "_Shots": 99999999999}]})",
         "/components/0/_Shots: number out of range"},
        {"wrong element deep inside",
         R"({"children": [{"name": "B", "components": [{"type": "Gun", "waypoints": [[0, 0], [1]]}]}]})",
         "T.json: /children/0/components/0/waypoints/1: expected an array of 2 numbers"},
        {"enabled not a flag", R"({"components": [{"type": "Barrel", "enabled": 1}]})",
         "/components/0/enabled: expected true or false"},
        {"name not a text", R"({"name": 3})", "T.json: /name: expected a text"},
        {"layer out of range", R"({"layer": 32})", "T.json: /layer: a layer is from 0 to 31"},
        {"both rotations", R"({"rotation": [0, 0, 1], "rotationZ": 1})", "T.json: /rotationZ: give either"},
        {"short rotation", R"({"rotation": [0, 1]})", "T.json: /rotation: expected an array of 3 numbers"},
        {"children not an array", R"({"children": {"name": "B"}})", "T.json: /children: expected an array"},
        {"dangling ref",
         R"({"name": "A", "children": [{"name": "B", "components": [{"type": "Gun", "target": {"ref": "A/C"}}]}]})",
         "T.json: /children/0/components/0/target: no object at \"A/C\""},
        {"ref from the wrong root", R"({"name": "A", "components": [{"type": "Gun", "target": {"ref": "B"}}]})",
         "T.json: /components/0/target: no object at \"B\""},
        {"missing component", R"({"name": "A", "components": [{"type": "Gun", "barrel": {"ref": "A"}}]})",
         "T.json: /components/0/barrel: \"A\" has no Barrel"},
        {"component of the wrong class",
         R"({"name": "A", "components": [{"type": "Gun", "barrel": {"ref": "A", "component": "Gun"}}]})",
         "T.json: /components/0/barrel/component: expected a reference to a Barrel, not a Gun"},
        {"ref that is not a reference", R"({"components": [{"type": "Gun", "target": "A"}]})",
         "T.json: /components/0/target: expected a reference"},
        {"ref with a number", R"({"components": [{"type": "Gun", "target": {"ref": 3}}]})",
         "T.json: /components/0/target/ref: expected a non-empty text"},
        {"ref with a stray key", R"({"components": [{"type": "Gun", "target": {"ref": "A", "x": 1}}]})",
         "T.json: /components/0/target/x: unknown key"},
        {"missing template", R"({"components": [{"type": "Gun", "bullet": {"template": "Nowhere"}}]})",
         "T.json: /components/0/bullet: template \"Nowhere\" did not load: no template named \"Nowhere\""},
        {"template name escaping the folder",
         R"({"components": [{"type": "Gun", "bullet": {"template": "../scenes/Menu"}}]})",
         "T.json: /components/0/bullet: template \"../scenes/Menu\" did not load: refused template name"},
        {"key with a slash", R"({"a/b": 1})", "T.json: /a~1b: unknown key"},
    };
    // Compared again after each case, so an object left behind is charged to the case that left
    // it.
    const size_t before = world.objectCount();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string message = ErrorOf(c.text);
        EXPECT_NE(message.find("templates/T.json"), std::string::npos) << message;
        EXPECT_NE(message.find(c.expected), std::string::npos) << message;
        EXPECT_EQ(world.objectCount(), before);
    }
    EXPECT_EQ(library.size(), 0u);
}

// The fault is in the last of 21 children, a reference to R/Nope, so the twenty sound children
// before it must not remain either. Its index is 20 because the path counts from 0.
TEST_F(TemplateLoaderTest, AFailureLateInALargeTreeUndoesEverything) {
    std::string text = R"({"name": "R", "children": [)";
    for (int i = 0; i < 20; ++i) text += R"({"name": "C", "components": [{"type": "Barrel"}, {"type": "Gun"}]},)";
    text += R"({"name": "Last", "components": [{"type": "Gun", "target": {"ref": "R/Nope"}}]}]})";
    const size_t before = world.objectCount();
    EXPECT_NE(ErrorOf(text).find("/children/20/components/0/target: no object"), std::string::npos);
    EXPECT_EQ(world.objectCount(), before);
}

// Each of the 10000 levels opens an object and an array, so the text is 20000 brackets deep. The
// refusal has to come before recursion to that depth can use up the stack.
TEST_F(TemplateLoaderTest, DeepNestingIsRefusedNotRecursedInto) {
    std::string text;
    for (int i = 0; i < 10000; ++i) text += R"({"children": [)";
    text += "{}";
    for (int i = 0; i < 10000; ++i) text += "]}";
    EXPECT_NE(ErrorOf(text).find("nested too deep"), std::string::npos);
    EXPECT_EQ(world.objectCount(), 0u);
}

// Every truncation and a sweep of byte changes of a valid file either load or
// fail cleanly; none may crash or leave objects behind.
TEST_F(TemplateLoaderTest, DamagedFilesNeverCrashOrLeak) {
    const std::string good = R"({"name": "A", "layer": 2, "position": [1, 2],
      "components": [{"type": "Gun", "_Speed": 2, "waypoints": [[0, 1]], "target": {"ref": "A/B"},
                      "barrel": {"ref": "A/B", "component": "Barrel"}}],
      "children": [{"name": "B", "components": [{"type": "Barrel", "_Shots": 3}]}]})";
    // The sweeps below mean something only if the undamaged text loads.
    ASSERT_EQ(ErrorOf(good), "");
    // The marks JSON is built from, a digit, a letter, a slash, a zero byte, which std::string
    // holds like another character, and 0xff, which cannot occur in valid UTF-8.
    const char replacements[] = {'"', '{', '}', '[', ']', ',', ':', '0', 'x', '\0', '\xff', '/'};
    int loaded = 0, failed = 0;
    auto attempt = [&](const std::string& text) {
        std::string message = ErrorOf(text);
        (message.empty() ? loaded : failed)++;
        // In a lambda ASSERT returns from the lambda alone, so after a failure the sweep goes on
        // with the next text.
        ASSERT_EQ(world.objectCount(), 0u) << text;
    };
    // n stays below the full size, so these run from the empty text to one that lacks its last
    // brace.
    for (size_t n = 0; n < good.size(); ++n) attempt(good.substr(0, n));
    for (size_t i = 0; i < good.size(); ++i)
        for (char r : replacements) {
            std::string text = good;
            text[i] = r;
            attempt(text);
        }
    EXPECT_GT(failed, 0);
    EXPECT_GT(loaded, 0);
}

TEST_F(TemplateLoaderTest, LibraryLoadsFromTheAssetsFolderOnceAndResolvesTemplateReferences) {
    GameObject* gun = library.Load("Gun");
    ASSERT_NE(gun, nullptr);
    EXPECT_TRUE(gun->isTemplate());
    EXPECT_EQ(library.Load("Gun"), gun);
    EXPECT_TRUE(library.IsLoaded("Bullet"));  // pulled in by Gun's reference
    auto* g = gun->GetComponent<Gun>();
    EXPECT_EQ(g->Speed, 2.5f);
    EXPECT_EQ(g->muzzle.Get(), gun->Find("Muzzle"));
    EXPECT_EQ(g->bullet.Get(), library.Load("Bullet"));

    // A copy points at its own muzzle and still at the bullet template.
    GameObject* copy = library.Instantiate("Gun", nullptr, Pose{{0, 5, 0}, {}});
    ASSERT_NE(copy, nullptr);
    auto* cg = copy->GetComponent<Gun>();
    EXPECT_EQ(cg->muzzle.Get(), copy->Find("Muzzle"));
    EXPECT_EQ(cg->barrel.Get(), copy->Find("Muzzle")->GetComponent<Barrel>());
    EXPECT_EQ(cg->bullet.Get(), library.Load("Bullet"));
    EXPECT_EQ(copy->Find("Muzzle")->transform().position(), (Vec3{0, 6, 0}));

    // The bullet template is inactive, and so are its copies.
    GameObject* bullet = world.Instantiate(*cg->bullet.Get());
    EXPECT_FALSE(bullet->activeSelf());
}

// Each of the two names the other as its bullet, so loading one meets a reference back to an
// object that is still being loaded. It must settle on that same object, or the two would load
// each other without end.
TEST_F(TemplateLoaderTest, TemplatesMayReferToThemselvesAndToEachOther) {
    GameObject* ping = library.Load("Ping");
    GameObject* pong = library.Load("Pong");
    EXPECT_EQ(ping->GetComponent<Gun>()->bullet.Get(), pong);
    EXPECT_EQ(pong->GetComponent<Gun>()->bullet.Get(), ping);
    EXPECT_EQ(pong->GetComponent<Gun>()->muzzle.Get(), pong);
}

TEST_F(TemplateLoaderTest, LibraryFailuresNameTheFilesAndLeaveNothing) {
    LogCapture log;
    const size_t before = world.objectCount();
    try {
        library.Load("UsesBroken");
        FAIL() << "no error";
    } catch (const LoadError& e) {
        std::string m = e.what();
        // The message is nested: the place in UsesBroken that asked for the template, and with it
        // Broken's own file, place and reason.
        EXPECT_NE(m.find("templates/UsesBroken.json: /components/0/bullet: template \"Broken\" did not load"),
                  std::string::npos)
            << m;
        EXPECT_NE(m.find("templates/Broken.json: /components/0/_Shots: expected a whole number"), std::string::npos)
            << m;
    }
    EXPECT_EQ(world.objectCount(), before);
    // A failed name is not remembered as loaded, neither the one asked for nor the one it pulled
    // in.
    EXPECT_FALSE(library.IsLoaded("UsesBroken"));
    EXPECT_FALSE(library.IsLoaded("Broken"));

    try {
        library.Load("Missing");
        FAIL() << "no error";
    } catch (const LoadError& e) {
        EXPECT_NE(std::string(e.what()).find("no template named \"Missing\""), std::string::npos);
        EXPECT_NE(std::string(e.what()).find("templates/Missing.json"), std::string::npos);
    }
    // Load throws, while TryLoad and Instantiate report the same kind of failure by returning
    // null; TryLoad leaves a log entry as well.
    EXPECT_EQ(library.TryLoad("Missing"), nullptr);
    EXPECT_TRUE(log.Contains("Missing"));
    EXPECT_EQ(library.Instantiate("Broken"), nullptr);
    // A template name is not a path. An absolute path is refused, and so is a name with a parent
    // step, even though ../templates/Gun would lead back to a template that exists.
    EXPECT_THROW(library.Load("/etc/passwd"), LoadError);
    EXPECT_THROW(library.Load("../templates/Gun"), LoadError);
    EXPECT_EQ(world.objectCount(), before);
}

// The inner block ends the library while the world lives on, so the last count shows whether its
// templates went with it.
TEST_F(TemplateLoaderTest, LibraryOwnsItsTemplates) {
    {
        TemplateLibrary scoped(world, registry, resources);
        scoped.AddFromText("Drop", R"({"name": "Drop", "children": [{"name": "Glow"}]})");
        EXPECT_EQ(world.objectCount(), 2u);
        scoped.AddFromText("Drop", R"({"name": "Drop2"})");  // replaces
        EXPECT_EQ(world.objectCount(), 1u);
        EXPECT_EQ(scoped.Load("Drop")->name(), "Drop2");
    }
    EXPECT_EQ(world.objectCount(), 0u);
}

struct OtherGun : Component {
    static constexpr const char* kTypeName = "Gun";
};

TEST(TemplateLoaderRegistry, NamesMapToTypesAndClashesAreRefused) {
    LogCapture log;
    ComponentRegistry r;
    EXPECT_TRUE(r.Register<Gun>());
    // Repeating a type is accepted and adds nothing. Another type under a taken name is refused:
    // the first stays and one error is logged.
    EXPECT_TRUE(r.Register<Gun>());
    EXPECT_FALSE(r.Register<OtherGun>());
    EXPECT_EQ(r.Find("Gun"), &TypeOf<Gun>());
    EXPECT_EQ(r.Find("gun"), nullptr);
    EXPECT_EQ(r.size(), 1u);
    EXPECT_EQ(log.Count(LogType::Error), 1);
}

}  // namespace

namespace {

// Every engine component can be made from data, and what inspection writes of
// its defaults loads back to the same settings.
TEST(TemplateLoaderRegistry, EngineComponentsRoundTripThroughTheirSettings) {
    World world;
    ComponentRegistry registry;
    RegisterEngineComponents(registry);
    ASSERT_GT(registry.size(), 0u);
    TemplateLoader loader(world, registry);
    for (const std::string& name : registry.names()) {
        SCOPED_TRACE(name);
        const ComponentType* type = registry.Find(name);
        ASSERT_NE(type, nullptr);
        EXPECT_EQ(type->name, name);
        ASSERT_NE(type->create, nullptr);
        GameObject* holder = world.CreateTemplateObject("Holder");
        Component* c = holder->AddComponent(*type);
        ASSERT_NE(c, nullptr);
        // What inspection writes has to carry the component's type, since it goes into the
        // document as it is and a component without a type does not load.
        Json written = InspectComponent(*c);
        Json doc = {{"name", "T"}, {"components", Json::array({written})}};
        try {
            GameObject* root = loader.LoadTemplate(doc.dump(), "templates/" + name + ".json");
            ASSERT_EQ(root->components().size(), 1u);
            // The whole JSON values are compared, so a written setting that is lost, added or
            // changed on the way shows up.
            EXPECT_EQ(InspectComponent(*root->components()[0]), written);
            world.DestroyImmediate(root);
        } catch (const LoadError& e) {
            ADD_FAILURE() << e.what();
        }
        world.DestroyImmediate(holder);
    }
}

}  // namespace

// A template naming a sprite the library lacks would load an invisible
// object in silence: one warning per missing sprite, naming the template and
// the sprite, when the template loads (not at every copy).
TEST(TemplateLibrarySprites, AMissingSpriteIsOneWarningNamingTemplateAndSprite) {
    World world;
    ComponentRegistry registry;
    RegisterEngineComponents(registry);
    Resources resources{kAssets};
    TemplateLibrary library{world, registry, resources};
    SpriteLibrary sprites;
    sprites.LoadText("ship", R"({"size": [1, 1], "shapes": [{"circle": [0, 0], "radius": 0.5}]})", "sprites/ship.json");
    // Makes sprites the library that names are checked against while scope lives; declared after
    // it, scope is destroyed first.
    SpriteLibraryScope scope(&sprites);

    LogCapture log;
    library.AddFromText("Hero", R"({"name": "Hero",
        "components": [{"type": "SpriteRenderer", "sprite": "ship"}],
        "children": [{"name": "Wing", "components": [{"type": "SpriteRenderer", "sprite": "wing"}]},
                     {"name": "Wing2", "active": false, "components": [{"type": "SpriteRenderer", "sprite": "wing"}]},
                     {"name": "Glow", "components": [{"type": "SpriteRenderer", "sprite": "glow"}]},
                     {"name": "Plain", "components": [{"type": "SpriteRenderer"}]}]})");
    // Wing and Wing2 both lack the sprite wing, which gives one warning, and glow gives the
    // second. ship is there, and Plain names no sprite at all, so neither is reported.
    ASSERT_EQ(log.Count(LogType::Warning), 2);
    const std::string& first = log.messages()[0].message;
    EXPECT_NE(first.find("templates/Hero.json"), std::string::npos) << first;
    EXPECT_NE(first.find("\"wing\""), std::string::npos) << first;
    EXPECT_TRUE(log.Contains("\"glow\""));
    EXPECT_FALSE(log.Contains("\"ship\""));

    log.Clear();
    GameObject* copy = library.Instantiate("Hero");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(library.Load("Hero"), library.Load("Hero"));
    EXPECT_EQ(log.Count(LogType::Warning), 0);
}
