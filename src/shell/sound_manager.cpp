/*
 * Routes each kind of sound to audio sources it adds to its own object, so that a click, a shot, a
 * ship effect and the music do not take each other's clip. A request picks a clip and hands the
 * source to ComponentExtensions::PlayAudio. Awake must run first, as it creates the sources and
 * makes this the instance callers get. Enemy sounds draw on a group that grows on demand, so
 * several can overlap.
 */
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
        .Field("clipSoundBgGamePlay", &SoundManager::clipSoundBgGamePlay)
        .Field("clipPlayerDie", &SoundManager::clipPlayerDie)
        .Field("clipBonusBullet", &SoundManager::clipBonusBullet)
        .Field("clipEnemyHit", &SoundManager::clipEnemyHit)
        .Field("clipEnemyDie", &SoundManager::clipEnemyDie)
        .Field("bullets", &SoundManager::bullets);
}

SoundManager* SoundManager::Instance() { return Last().Get(); }

engine::AudioSource* SoundManager::clickSource() const { return clickSource_.Get(); }
engine::AudioSource* SoundManager::musicSource() const { return musicSource_.Get(); }
engine::AudioSource* SoundManager::playerSource() const { return playerSource_.Get(); }
engine::AudioSource* SoundManager::shotSource() const { return shotSource_.Get(); }
engine::AudioSource* SoundManager::enemySource(size_t i) const {
    return i < enemySources_.size() ? enemySources_[i].Get() : nullptr;
}

void SoundManager::Awake() {
    // A later manager takes over from an earlier one here.
    Last().Set(this);
    clickSource_ = AddSource(gameObject());
    musicSource_ = AddSource(gameObject());
    playerSource_ = AddSource(gameObject());
    shotSource_ = AddSource(gameObject());
    enemySources_.push_back(AddSource(gameObject()));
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
            // Screens without music of their own lose the previous clip, unlike the shop, which
            // carries it on.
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

// Both effects share one source, so the later one takes the place of the earlier; an unknown kind
// returns before PlayAudio and leaves the clip as it was.
void SoundManager::PlayPlayerSound(int kind) {
    engine::AudioSource* fx = playerSource();
    if (!fx) return;
    if (kind == 0)
        fx->SetClip(clipPlayerDie);
    else if (kind == 1)
        fx->SetClip(clipBonusBullet);
    else
        return;
    ComponentExtensions::PlayAudio(fx, 1.0f, false);
}

void SoundManager::PlayEnemySound(int kind) {
    engine::AudioSource* source = nullptr;
    // Searched in list order, so lone sounds keep reusing the first source and further ones serve
    // just for overlaps.
    for (const auto& h : enemySources_)
        if (engine::AudioSource* s = h.Get(); s && !s->isPlaying()) {
            source = s;
            break;
        }
    if (!source) {
        // Awake made one source, so overlaps can add up to seven more.
        if (enemySources_.size() < kMaxEnemySources) {
            enemySources_.push_back(AddSource(gameObject()));
            source = enemySources_.back().Get();
        } else {
            // A burst beyond the cap cuts the oldest sound rather than
            // growing without end (a silent backend never ends a voice).
            source = enemySources_[nextSteal_].Get();
            // Moves the cut round the list: with 8 sources, 0 to 7 are taken in turn and then 0
            // again; the index carries over between calls.
            nextSteal_ = (nextSteal_ + 1) % enemySources_.size();
        }
        if (!source) return;
    }
    if (kind == 0) {
        source->SetClip(clipEnemyHit);
        ComponentExtensions::PlayAudio(source, kEnemyHitVolume, false);
    } else if (kind == 1) {
        source->SetClip(clipEnemyDie);
        ComponentExtensions::PlayAudio(source, kEnemyDieVolume, false);
    } else {
        source->SetClip({});
    }
}

void SoundManager::PlayShot(int kind) {
    engine::AudioSource* shot = shotSource();
    // With 5 clips, kinds 0 to 4 play; -1 or 5 returns before the shot source is touched, so a
    // shot still sounding is left alone.
    if (!shot || kind < 0 || size_t(kind) >= bullets.size()) return;
    shot->SetClip(bullets[size_t(kind)]);
    ComponentExtensions::PlayAudio(shot, kShotVolume, false);
}

void SoundManager::MuteMusic(bool mute) {
    // Mutes the music source alone; clicks, shots and other effects are not affected.
    if (engine::AudioSource* music = musicSource()) music->SetMute(mute);
}

}  // namespace game
