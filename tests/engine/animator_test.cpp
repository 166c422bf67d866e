// Named animation triggers: the look each plays, its way back to rest, cutting
// one short, the trigger fired at every enable, and triggers in data.
#include "engine/animator.h"

#include <gtest/gtest.h>

#include "engine/component_registry.h"
#include "engine/engine_components.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/sprite_renderer.h"
#include "engine/template_loader.h"
#include "engine/transform.h"
#include "engine/world.h"

using namespace engine;

namespace {

// The renderer and scale are set before any trigger plays and form the look to which each test
// expects the ship to return. A rest scale of 2 shows that a trigger's scale multiplies it and
// does not replace it.
struct AnimatorTest : ::testing::Test {
    AnimatorTest() {
        ship = world.CreateObject("Ship");
        renderer = ship->AddComponent<SpriteRenderer>();
        renderer->SetSprite("ship");
        renderer->SetColor({1, 1, 1, 1});
        ship->transform().SetLocalScale({2, 2, 1});
        animator = ship->AddComponent<Animator>();
        // The values are name, sprite, colour, scale and duration in seconds.
        animator->triggers = {{"Damage", "", {1, 0, 0, 1}, 1.5f, 0.2f}, {"Glow", "white", {0, 0, 1, 0.5f}, 1, 0.1f}};
    }
    // At 0.02 s a frame, Damage lasts ten frames and Glow five.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Frame(0.02f);
    }
    // Declared before the world and so destroyed after it, which keeps the log captured while the
    // world is torn down.
    LogCapture log;
    World world;
    GameObject* ship = nullptr;
    SpriteRenderer* renderer = nullptr;
    Animator* animator = nullptr;
};

// The look is strongest at the start and fades evenly. At progress k the scale factor is 1 + 0.5 x
// (1 - k) and green is k: one frame gives k = 0.1, so 1.45 and 0.1, and five frames give k = 0.5,
// so 1.25.
TEST_F(AnimatorTest, ATriggerStartsAtItsLookAndEasesBackToRestOverItsDuration) {
    animator->SetTrigger("Damage");
    EXPECT_EQ(animator->playing(), "Damage");
    Frames(1);
    // A tenth of the way through 0.2 s: k = 0.1.
    EXPECT_NEAR(ship->transform().localScale().x, 2 * 1.45f, 1e-4f);
    EXPECT_NEAR(renderer->color().g, 0.1f, 1e-4f);
    EXPECT_EQ(renderer->color().r, 1);
    Frames(4);
    EXPECT_NEAR(ship->transform().localScale().x, 2 * 1.25f, 1e-4f);
    // Makes eleven frames where ten are enough, to allow for rounding. After that the rest values
    // must be met exactly.
    Frames(6);
    EXPECT_TRUE(animator->playing().empty());
    EXPECT_EQ(ship->transform().localScale(), (Vec3{2, 2, 1}));
    EXPECT_EQ(renderer->color(), (Color{1, 1, 1, 1}));
    EXPECT_EQ(renderer->sprite(), "ship");
}

TEST_F(AnimatorTest, ASpriteShowsForTheWholeTriggerAndAnotherTriggerCutsItShort) {
    animator->SetTrigger("Glow");
    EXPECT_EQ(renderer->sprite(), "white");
    // Two of Glow's five frames: the colour is fading by now, but the sprite does not change until
    // the end.
    Frames(2);
    EXPECT_EQ(renderer->sprite(), "white");
    // The rest look has to be restored before Damage begins. Otherwise Damage would take Glow's
    // half-faded colour for the rest colour and leave the ship tinted.
    animator->SetTrigger("Damage");
    EXPECT_EQ(renderer->sprite(), "ship") << "the first trigger's sprite is gone at once";
    EXPECT_EQ(animator->playing(), "Damage");
    Frames(20);
    EXPECT_EQ(renderer->color(), (Color{1, 1, 1, 1})) << "rests at the colour from before either trigger";
    EXPECT_EQ(ship->transform().localScale(), (Vec3{2, 2, 1}));
}

TEST_F(AnimatorTest, DisablingRestsAndOnEnableFiresAtEveryEnable) {
    animator->SetTrigger("Damage");
    Frames(1);
    // Disabling in mid-trigger must restore the scale at once, or the object would come back
    // enlarged when it is next enabled.
    ship->SetActive(false);
    EXPECT_TRUE(animator->playing().empty());
    EXPECT_EQ(ship->transform().localScale(), (Vec3{2, 2, 1}));
    // Set while the object is inactive, so it takes effect at the enabling that follows.
    animator->onEnable = "Glow";
    ship->SetActive(true);
    EXPECT_EQ(animator->playing(), "Glow");
    EXPECT_EQ(renderer->sprite(), "white");

    animator->SetTrigger("Nothing");
    EXPECT_TRUE(log.Contains("no trigger 'Nothing'"));
    EXPECT_EQ(animator->playing(), "Glow") << "an unknown trigger changes nothing";
    // Glow is still playing here, so the frames that follow would expose a tween acting on a
    // destroyed object.
    world.Destroy(ship);
    Frames(3);  // the tween ends with its object, silently
}

TEST(AnimatorData, TriggersLoadFromDataAndBadOnesNameThePlace) {
    World world;
    ComponentRegistry registry;
    RegisterEngineComponents(registry);
    TemplateLoader loader{world, registry, nullptr};
    GameObject* root = loader.LoadTemplate(
        R"({"name": "Boom", "components": [{"type": "Animator", "onEnable": "Burst",
            "triggers": [{"name": "Burst", "sprite": "particle", "color": [1, 0.5, 0], "scale": 0.3, "duration": 0.4}]}]})",
        "templates/Boom.json");
    auto* a = root->GetComponent<Animator>();
    ASSERT_NE(a, nullptr);
    ASSERT_EQ(a->triggers.size(), 1u);
    EXPECT_EQ(a->triggers[0].sprite, "particle");
    // The data gives three colour numbers, and the missing alpha becomes 1.
    EXPECT_EQ(a->triggers[0].color, (Color{1, 0.5f, 0, 1}));
    EXPECT_FLOAT_EQ(a->triggers[0].scale, 0.3f);
    EXPECT_EQ(a->onEnable, "Burst");
    world.DestroyImmediate(root);

    // says is looked for within the error text. It begins with the path to the faulty entry, so
    // the reported place is tested along with the reason.
    const struct {
        const char* triggers;
        const char* says;
    } bad[] = {
        {R"([{"sprite": "x"}])", "/components/0/triggers/0: a trigger needs a name"},
        {R"([{"name": "A", "speed": 2}])", "/components/0/triggers/0/speed: unknown key"},
        {R"([{"name": "A", "duration": -1}])", "/components/0/triggers/0/duration"},
        {R"(["A"])", "/components/0/triggers/0: expected an object"},
    };
    for (const auto& b : bad) {
        std::string text = std::string(R"({"name": "Boom", "components": [{"type": "Animator", "triggers": )") +
                           b.triggers + "}]}";
        try {
            loader.LoadTemplate(text, "templates/Boom.json");
            // Reached only when the load went through, which for these inputs is the failure.
            ADD_FAILURE() << b.triggers << " loaded";
        } catch (const LoadError& e) {
            EXPECT_NE(std::string(e.what()).find(b.says), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("templates/Boom.json"), std::string::npos) << e.what();
        }
    }
}

}  // namespace
