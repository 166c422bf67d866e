/*
 * Runs the ComponentExtensions helpers against a live engine world and checks what they leave
 * behind: scale, volume, time scale, label text and sibling order. The tests that reach for the
 * game or sound manager call LoadShell and run a frame first; the rest build the few objects they
 * need. Time moves through Frames, so an animation is checked by counting frames and multiplying
 * by the step.
 */
#include "ui/component_extensions.h"

#include <gtest/gtest.h>

#include "engine/audio_source.h"
#include "engine/ui_button.h"
#include "engine/ui_text.h"
#include "shell/screens/home_manager.h"
#include "shell/sound_manager.h"
#include "../shell/shell_fixture.h"

namespace {

using game::ComponentExtensions;

// What a pooled drop looks like to the pool: a named object with its component.
struct Pickup : engine::Component {
    static constexpr const char* kTypeName = "ComponentExtensionsTestPickup";
};

// Adds nothing to the shell fixture; it gives these tests a suite name of their own.
class ComponentExtensionsTest : public shelltest::ShellFixture {};

TEST_F(ComponentExtensionsTest, ClickEffectPlaysInAPausedGameAndRunsOncePerTap) {
    LoadShell();
    Frames(1);
    auto* button = world.CreateObject("Button")->AddComponent<engine::UiButton>();
    // Game time stands still from here on, so the effect can finish only if it runs on real time.
    world.time().SetTimeScale(0);
    // Drops what loading the shell played, so the list checked below holds the tap's sound alone.
    audio.ClearCalls();
    int done = 0;
    ComponentExtensions::ClickEffect(button, [&] { ++done; });
    // Five steps of 0.02 s are 0.1 s, the middle of the effect, where the button is larger than at
    // rest.
    Frames(5, 0.02f);
    EXPECT_GT(button->transform().localScale().x, 1.0f);
    // Nine steps make 0.18 s, still too early for the callback; the next two bring it to 0.22 s.
    Frames(4, 0.02f);
    EXPECT_EQ(done, 0);
    Frames(2, 0.02f);  // about 0.2 s of real time after the tap
    EXPECT_EQ(done, 1);
    EXPECT_EQ(button->transform().localScale(), (engine::Vec3{1, 1, 1}));
    EXPECT_EQ(PlayedClips(), std::vector<std::string>{"click"});

    // Two taps in quick succession: two animations, two callbacks.
    ComponentExtensions::ClickEffect(button, [&] { ++done; });
    // 0.06 s later the first animation is still running when the second tap lands. The 0.4 s after
    // that outlast both, and done goes from 1 to 3.
    Frames(3, 0.02f);
    ComponentExtensions::ClickEffect(button, [&] { ++done; });
    Frames(20, 0.02f);
    EXPECT_EQ(done, 3);
}

TEST_F(ComponentExtensionsTest, PlayAudioFollowsTheSoundSwitch) {
    engine::GameObject* o = world.CreateObject("Speaker");
    auto* source = o->AddComponent<engine::AudioSource>();
    // Without this a playing source would not prove that PlayAudio started it.
    source->SetPlayOnAwake(false);
    source->SetClip("menu");
    ComponentExtensions::PlayAudio(source, 0.5f, true);
    EXPECT_TRUE(source->isPlaying());
    // The stored flag is inverted: with nothing stored the clip plays, with 1 a call still applies
    // volume and loop but starts nothing.
    prefs.SetInt("sound", 1);
    // isPlaying stays true from the first call, so only an emptied call list can show that no
    // second start happened.
    audio.ClearCalls();
    ComponentExtensions::PlayAudio(source, 0.25f, false);
    EXPECT_EQ(source->volume(), 0.25f);
    EXPECT_FALSE(source->loop());
    EXPECT_TRUE(source->isPlaying());  // what plays goes on
    EXPECT_TRUE(PlayedClips().empty());
}

TEST_F(ComponentExtensionsTest, ShowAndHideSetTheTimeScale) {
    engine::GameObject* panel = world.CreateObject("Panel");
    panel->SetActive(false);
    auto* c = panel->AddComponent<game::HomeManager>();
    // The second argument is the time scale to set while the panel is up; Hide puts it back to 1.
    ComponentExtensions::Show(c, 0);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(world.time().timeScale(), 0.0f);
    ComponentExtensions::Hide(c);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(world.time().timeScale(), 1.0f);

    // A missing or destroyed panel leaves the time scale alone.
    world.time().SetTimeScale(0);
    // Taken while the component still exists. After the flush the raw pointer c must not be used,
    // but the handle may still be passed on.
    engine::Handle<game::HomeManager> gone = c->HandleAs<game::HomeManager>();
    world.Destroy(panel);
    world.FlushDestroys();
    ComponentExtensions::Hide(gone);
    ComponentExtensions::Hide(static_cast<engine::Component*>(nullptr));
    EXPECT_EQ(world.time().timeScale(), 0.0f);
    // Asks for 1 while the scale is 0, so a Show that acted on the dead handle would be noticed.
    ComponentExtensions::Show(gone, 1);
    EXPECT_EQ(world.time().timeScale(), 0.0f);
}

TEST_F(ComponentExtensionsTest, CounterTexts) {
    auto* text = world.CreateObject("Text")->AddComponent<engine::UiText>();
    int32_t value = 3;
    // The counter is taken by reference and changed in place: 3 - 5 = -2. It may go below zero.
    ComponentExtensions::AddAndShow(nullptr, text, value, -5, "Score: ");
    EXPECT_EQ(value, -2);
    EXPECT_EQ(text->text(), "Score: -2");
    ComponentExtensions::AddAndShow(nullptr, text, value, 0, "");
    EXPECT_EQ(text->text(), "-2");
    value = INT32_MAX - 1;
    // The sum would pass the limit by 9; the counter stops at INT32_MAX instead of wrapping to a
    // negative number.
    ComponentExtensions::AddAndShow(nullptr, text, value, 10, "");
    EXPECT_EQ(value, INT32_MAX);

    LoadShell();  // replaces the scene, text and all
    Frames(1);
    text = world.CreateObject("Coins")->AddComponent<engine::UiText>();
    gm().coin = 1234567;
    ComponentExtensions::ShowCoin(nullptr, text);
    EXPECT_EQ(text->text(), "1234567");
}

TEST_F(ComponentExtensionsTest, ScreenMusicByScreenAndAMuteThatOutlivesClips) {
    LoadShell();
    Frames(1);
    game::SoundManager* sm = game::SoundManager::Instance();
    engine::AudioSource* music = sm->musicSource();
    // Muted before any screen music is asked for: the source must start playing and yet stay
    // silent.
    sm->MuteMusic(true);
    sm->PlayScreenMusic(game::ScreenId::GAMEPLAY);
    EXPECT_TRUE(music->mute());
    EXPECT_TRUE(music->isPlaying());
    sm->PlayScreenMusic(game::ScreenId(9));
    EXPECT_EQ(music->clip(), "");
    EXPECT_FALSE(music->isPlaying());
    EXPECT_TRUE(music->mute());
}

TEST_F(ComponentExtensionsTest, SpawnItemReusesOnlyInactiveChildrenOfTheTemplatesName) {
    engine::GameObject* coin = world.CreateTemplateObject("Coin");
    const Pickup* templ = coin->AddComponent<Pickup>();
    engine::GameObject* box = world.CreateObject("Items");
    auto child = [&](const char* name, bool active) {
        engine::GameObject* o = world.CreateObject(name, box);
        o->AddComponent<Pickup>();
        o->SetActive(active);
        return o;
    };
    engine::GameObject* busy = child("Coin", true);
    engine::GameObject* gem = child("Gem", false);
    engine::GameObject* idle = child("Coin", false);
    child("Coin", true);
    // A leftover rotation, so that the reset on reuse can be seen.
    idle->transform().SetLocalEulerAngles({0, 0, 90});

    // Of the four children only the third is both inactive and named like the template. It is
    // switched on, turned upright and moved to the last place, while the inactive Gem is passed
    // over.
    Pickup* got = ComponentExtensions::SpawnItem(box, templ);
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(&got->gameObject(), idle);
    EXPECT_TRUE(idle->activeSelf());
    EXPECT_EQ(idle->transform().localRotation(), engine::Quat::Identity());
    EXPECT_EQ(idle->GetSiblingIndex(), box->childCount() - 1);
    EXPECT_FALSE(gem->activeSelf());

    // Nothing reusable left: every call adds one active copy at the back.
    for (int i = 1; i <= 2; ++i) {
        // Every Coin is active now and Gem has the wrong name, so the container grows from 4 to 5
        // and then 6 children.
        Pickup* fresh = ComponentExtensions::SpawnItem(box, templ);
        ASSERT_NE(fresh, nullptr);
        EXPECT_EQ(box->childCount(), 4 + i);
        EXPECT_EQ(fresh->gameObject().name(), "Coin");
        EXPECT_TRUE(fresh->gameObject().activeInHierarchy());
        EXPECT_EQ(fresh->gameObject().parent(), box);
        EXPECT_EQ(fresh->gameObject().GetSiblingIndex(), box->childCount() - 1);
    }

    // Despawned objects wait at the front and are the next to be reused.
    ComponentExtensions::Despawn(busy);
    EXPECT_FALSE(busy->activeSelf());
    EXPECT_EQ(busy->GetSiblingIndex(), 0);
    // The count stays at 6 because the despawned object is taken again instead of a new copy.
    EXPECT_EQ(&ComponentExtensions::SpawnItem(box, templ)->gameObject(), busy);
    EXPECT_EQ(box->childCount(), 6);

    // A null template gives null back, and despawning null does nothing.
    EXPECT_EQ(ComponentExtensions::SpawnItem(box, static_cast<const Pickup*>(nullptr)), nullptr);
    ComponentExtensions::Despawn(static_cast<engine::GameObject*>(nullptr));
}

}  // namespace
