/*
 * Plays a named clip on one backend voice at a time, keeping the voice id together with the audio
 * epoch it started in. Stop and the setters reach the backend only while that epoch is current, so
 * an id from a replaced backend is never used. Settings are stored here too, and the next Play
 * passes them on.
 */
#include "engine/audio_source.h"

#include <algorithm>

#include "engine/audio.h"
#include "engine/audio_clip.h"
#include "engine/audio_library.h"
#include "engine/game_object.h"
#include "engine/log.h"

namespace engine {

void AudioSource::Describe(Schema& s) {
    s.Field("clip", &AudioSource::clip_)
        .Field("volume", &AudioSource::volume_)
        .Field("loop", &AudioSource::loop_)
        .Field("mute", &AudioSource::mute_)
        .Field("playOnAwake", &AudioSource::playOnAwake_);
}

AudioBackend* AudioSource::VoiceBackend() const {
    // If a backend is cleared and then set again, the epoch has risen by two, so the old id is
    // dropped even though the pointer matches.
    if (voice_ == kNoVoice || voiceEpoch_ != Audio::epoch()) return nullptr;
    return Audio::backend();
}

const AudioClip* AudioSource::FindClip() const {
    AudioLibrary* library = Audio::library();
    return library && !clip_.empty() ? library->Find(clip_) : nullptr;
}

void AudioSource::Play() {
    if (!gameObject().activeInHierarchy() || !enabled()) {
        Log::Warning("AudioSource on \"" + gameObject().name() + "\": cannot play while inactive");
        return;
    }
    // Comes before the backend and clip checks, so a Play that then fails still ends the previous
    // sound.
    Stop();
    AudioBackend* backend = Audio::backend();
    if (!backend) return;
    const AudioClip* clip = FindClip();
    if (!clip) {
        // Silent only when there is neither a clip name nor a library.
        if (!clip_.empty() || Audio::library())
            Log::Warning("AudioSource on \"" + gameObject().name() + "\": no clip named \"" + clip_ + "\"");
        return;
    }
    // Data may hold any number; the backend gets a level it can use.
    volume_ = std::clamp(volume_, 0.0f, 1.0f);
    voice_ = backend->Play(*clip, volume_, loop_, mute_);
    voiceEpoch_ = Audio::epoch();
}

void AudioSource::Stop() {
    if (AudioBackend* backend = VoiceBackend(); backend && backend->IsPlaying(voice_)) backend->Stop(voice_);
    // Forgotten even when the backend was not called, so a stale id does not linger.
    voice_ = kNoVoice;
}

bool AudioSource::isPlaying() const {
    AudioBackend* backend = VoiceBackend();
    return backend && backend->IsPlaying(voice_);
}

float AudioSource::clipLength() const {
    const AudioClip* clip = FindClip();
    return clip ? clip->length() : 0.0f;
}

void AudioSource::SetClip(std::string name) {
    // Setting the same name again leaves the sound running.
    if (name == clip_) return;
    Stop();
    clip_ = std::move(name);
}

void AudioSource::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    if (AudioBackend* backend = VoiceBackend()) backend->SetVolume(voice_, volume_);
}

void AudioSource::SetLoop(bool loop) {
    if (loop == loop_) return;
    loop_ = loop;
    if (AudioBackend* backend = VoiceBackend()) backend->SetLoop(voice_, loop_);
}

void AudioSource::SetMute(bool mute) {
    if (mute == mute_) return;
    mute_ = mute;
    if (AudioBackend* backend = VoiceBackend()) backend->SetMute(voice_, mute_);
}

void AudioSource::OnEnable() {
    // The empty check avoids a warning at each enable for a source with no clip yet.
    if (playOnAwake_ && !clip_.empty()) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { Stop(); }

}  // namespace engine
