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

class ComponentExtensionsTest : public shelltest::ShellFixture {};

TEST_F(ComponentExtensionsTest, ClickEffectPlaysInAPausedGameAndRunsOncePerTap) {
    LoadShell();
    Frames(1);
    auto* button = world.CreateObject("Button")->AddComponent<engine::UiButton>();
    world.time().SetTimeScale(0);
    audio.ClearCalls();
    int done = 0;
    ComponentExtensions::ClickEffect(button, [&] { ++done; });
    Frames(5, 0.02f);
    EXPECT_GT(button->transform().localScale().x, 1.0f);
    Frames(4, 0.02f);
    EXPECT_EQ(done, 0);
    Frames(2, 0.02f);  // about 0.2 s of real time after the tap
    EXPECT_EQ(done, 1);
    EXPECT_EQ(button->transform().localScale(), (engine::Vec3{1, 1, 1}));
    EXPECT_EQ(PlayedClips(), std::vector<std::string>{"click"});

    // Two taps in quick succession: two animations, two callbacks.
    ComponentExtensions::ClickEffect(button, [&] { ++done; });
    Frames(3, 0.02f);
    ComponentExtensions::ClickEffect(button, [&] { ++done; });
    Frames(20, 0.02f);
    EXPECT_EQ(done, 3);
}

TEST_F(ComponentExtensionsTest, PlayAudioFollowsTheSoundSwitch) {
    engine::GameObject* o = world.CreateObject("Speaker");
    auto* source = o->AddComponent<engine::AudioSource>();
    source->SetPlayOnAwake(false);
    source->SetClip("menu");
    ComponentExtensions::PlayAudio(source, 0.5f, true);
    EXPECT_TRUE(source->isPlaying());
    prefs.SetInt("sound", 1);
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
    ComponentExtensions::Show(c, 0);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(world.time().timeScale(), 0.0f);
    ComponentExtensions::Hide(c);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(world.time().timeScale(), 1.0f);

    // A missing or destroyed panel leaves the time scale alone.
    world.time().SetTimeScale(0);
    engine::Handle<game::HomeManager> gone = c->HandleAs<game::HomeManager>();
    world.Destroy(panel);
    world.FlushDestroys();
    ComponentExtensions::Hide(gone);
    ComponentExtensions::Hide(static_cast<engine::Component*>(nullptr));
    EXPECT_EQ(world.time().timeScale(), 0.0f);
    ComponentExtensions::Show(gone, 1);
    EXPECT_EQ(world.time().timeScale(), 0.0f);
}

TEST_F(ComponentExtensionsTest, CounterTexts) {
    auto* text = world.CreateObject("Text")->AddComponent<engine::UiText>();
    int32_t value = 3;
    ComponentExtensions::AddAndShow(nullptr, text, value, -5, "Score: ");
    EXPECT_EQ(value, -2);
    EXPECT_EQ(text->text(), "Score: -2");
    ComponentExtensions::AddAndShow(nullptr, text, value, 0, "");
    EXPECT_EQ(text->text(), "-2");
    value = INT32_MAX - 1;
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
    sm->MuteMusic(true);
    sm->PlayScreenMusic(game::ScreenId::GAMEPLAY);
    EXPECT_TRUE(music->mute());
    EXPECT_TRUE(music->isPlaying());
    sm->PlayScreenMusic(game::ScreenId(9));
    EXPECT_EQ(music->clip(), "");
    EXPECT_FALSE(music->isPlaying());
    EXPECT_TRUE(music->mute());
}

}  // namespace
