/*
 * Simulates voices without sound: Play adds a voice with its clip's length in seconds, Advance
 * ages it, and a voice counts as playing exactly as long as it is in voices_. The control calls
 * are logged before the voice is looked up, so one that names an ended voice is recorded but
 * changes nothing.
 */
#include "platform/headless/null_audio.h"

#include <algorithm>
#include <cmath>

#include "engine/audio_clip.h"

namespace platform {

void NullAudio::Record(AudioCall call) {
    if (recording_) calls_.push_back(std::move(call));
}

NullAudio::VoiceState* NullAudio::Find(engine::VoiceId id) {
    for (auto& v : voices_)
        if (v.id == id) return &v;
    return nullptr;
}

const NullAudio::VoiceState* NullAudio::voice(engine::VoiceId id) const {
    for (const auto& v : voices_)
        if (v.id == id) return &v;
    return nullptr;
}

engine::VoiceId NullAudio::Play(const engine::AudioClip& clip, float volume, bool loop, bool mute) {
    // The id is used up even for an empty clip, which is logged but never becomes a voice.
    const engine::VoiceId id = next_++;
    Record({AudioCall::Kind::Play, id, clip.name(), volume, loop, mute});
    // An empty clip is over as soon as it starts.
    if (clip.frameCount() == 0) return id;
    voices_.push_back({id, clip.name(), double(clip.frameCount()) / engine::AudioClip::kSampleRate, 0, volume, loop,
                       mute});
    return id;
}

void NullAudio::Stop(engine::VoiceId voice) {
    Record({AudioCall::Kind::Stop, voice, {}, 0, false, false});
    std::erase_if(voices_, [voice](const VoiceState& v) { return v.id == voice; });
}

bool NullAudio::IsPlaying(engine::VoiceId voice) const { return this->voice(voice) != nullptr; }

void NullAudio::SetVolume(engine::VoiceId voice, float volume) {
    Record({AudioCall::Kind::SetVolume, voice, {}, volume, false, false});
    if (VoiceState* v = Find(voice)) v->volume = volume;
}

void NullAudio::SetMute(engine::VoiceId voice, bool mute) {
    Record({AudioCall::Kind::SetMute, voice, {}, 0, false, mute});
    if (VoiceState* v = Find(voice)) v->mute = mute;
}

void NullAudio::SetLoop(engine::VoiceId voice, bool loop) {
    Record({AudioCall::Kind::SetLoop, voice, {}, 0, loop, false});
    if (VoiceState* v = Find(voice)) {
        // Like a real mixer: a loop switched off finishes the pass it is in.
        if (v->loop && !loop && v->length > 0) v->elapsed -= v->length * std::floor(v->elapsed / v->length);
        // Example: a 2 s clip that has looped for 5 s goes back to 1 s elapsed, so it plays one
        // more second. Left at 5 s, it would end on the next Advance.
        v->loop = loop;
    }
}

void NullAudio::PauseAll() {
    Record({AudioCall::Kind::PauseAll, engine::kNoVoice, {}, 0, false, false});
    paused_ = true;
}

void NullAudio::ResumeAll() {
    Record({AudioCall::Kind::ResumeAll, engine::kNoVoice, {}, 0, false, false});
    paused_ = false;
}

// Looping voices keep adding to elapsed beyond their length; SetLoop folds that back when the loop
// is switched off.
void NullAudio::Advance(float seconds) {
    if (paused_ || seconds <= 0) return;
    for (auto& v : voices_) v.elapsed += seconds;
    std::erase_if(voices_, [](const VoiceState& v) { return !v.loop && v.elapsed >= v.length; });
}

}  // namespace platform
