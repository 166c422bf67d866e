#include "shell/sound_manager.h"

#include "engine/audio_source.h"
#include "engine/game_object.h"
#include "shell/scene_singleton.h"
#include "ui/component_extensions.h"

namespace game {

namespace {
SceneSingleton<SoundManager>& Last() {
    static SceneSingleton<SoundManager> last;
    return last;
}

engine::Handle<engine::AudioSource> AddSource(engine::GameObject& o) {
    auto* s = o.AddComponent<engine::AudioSource>();
    s->SetPlayOnAwake(false);
    s->SetLoop(false);
    return s->HandleAs<engine::AudioSource>();
}
}  // namespace

void SoundManager::Describe(engine::Schema& s) {
    s.Field("clipButtonClick", &SoundManager::clipButtonClick)
        .Field("clipSoundBgMenu", &SoundManager::clipSoundBgMenu)
        .Field("clipSoundBgLevel", &SoundManager::clipSoundBgLevel)
        .Field("clipSoundBgGamePlay", &SoundManager::clipSoundBgGamePlay);
}

SoundManager* SoundManager::Instance() { return Last().Get(); }

engine::AudioSource* SoundManager::clickSource() const { return clickSource_.Get(); }
engine::AudioSource* SoundManager::musicSource() const { return musicSource_.Get(); }

void SoundManager::Awake() {
    Last().Set(this);
    clickSource_ = AddSource(gameObject());
    musicSource_ = AddSource(gameObject());
}

void SoundManager::PlayScreenMusic(ScreenId screen) {
    engine::AudioSource* music = musicSource();
    if (!music) return;
    // The shop keeps whatever plays.
    if (screen == ScreenId::SHOP) return;
    switch (screen) {
        case ScreenId::HOME:
            music->SetClip(clipSoundBgMenu);
            ComponentExtensions::PlayAudio(music, 1.0f, true);
            break;
        case ScreenId::SELECTLEVEL:
            music->SetClip(clipSoundBgLevel);
            ComponentExtensions::PlayAudio(music, 1.0f, false);
            break;
        case ScreenId::GAMEPLAY:
            music->SetClip(clipSoundBgGamePlay);
            ComponentExtensions::PlayAudio(music, 0.8f, true);
            break;
        default:
            music->SetClip({});
            ComponentExtensions::PlayAudio(music, 1.0f, false);
            break;
    }
}

void SoundManager::PlayButtonClick() {
    engine::AudioSource* click = clickSource();
    if (!click) return;
    click->SetClip(clipButtonClick);
    ComponentExtensions::PlayAudio(click, 1.0f, false);
}

void SoundManager::MuteMusic(bool mute) {
    if (engine::AudioSource* music = musicSource()) music->SetMute(mute);
}

}  // namespace game
