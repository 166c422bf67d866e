#pragma once
// The silent backend of headless runs and tests: it plays nothing and
// records every call. A voice lasts its clip's length, counted by the time
// it is told about through Advance (the headless app passes each frame's real
// delta; a test passes what it likes); looping voices last until stopped.
// Nothing advances while paused.
#include <string>
#include <vector>

#include "engine/audio_backend.h"

namespace platform {

struct AudioCall {
    enum class Kind { Play, Stop, SetVolume, SetMute, SetLoop, PauseAll, ResumeAll };
    Kind kind = Kind::Play;
    engine::VoiceId voice = engine::kNoVoice;
    std::string clip;  // Play only
    float volume = 0;  // Play and SetVolume
    bool loop = false; // Play and SetLoop
    bool mute = false; // Play and SetMute
};

class NullAudio final : public engine::AudioBackend {
public:
    engine::VoiceId Play(const engine::AudioClip& clip, float volume, bool loop, bool mute) override;
    void Stop(engine::VoiceId voice) override;
    bool IsPlaying(engine::VoiceId voice) const override;
    void SetVolume(engine::VoiceId voice, float volume) override;
    void SetMute(engine::VoiceId voice, bool mute) override;
    void SetLoop(engine::VoiceId voice, bool loop) override;
    void PauseAll() override;
    void ResumeAll() override;
    bool paused() const override { return paused_; }

    // Moves every voice on by `seconds`; one-shot voices past their end finish.
    void Advance(float seconds);

    // Every call, in order. Calls naming a stale voice are recorded too.
    const std::vector<AudioCall>& calls() const { return calls_; }
    void ClearCalls() { calls_.clear(); }
    // Long headless runs may switch the log off; voices work either way.
    void SetRecording(bool on) { recording_ = on; }
    size_t playingCount() const { return voices_.size(); }

    // What a playing voice is doing; nullptr once it ended.
    struct VoiceState {
        engine::VoiceId id = engine::kNoVoice;
        std::string clip;
        double length = 0;
        double elapsed = 0;
        float volume = 0;
        bool loop = false;
        bool mute = false;
    };
    const VoiceState* voice(engine::VoiceId id) const;

private:
    VoiceState* Find(engine::VoiceId id);
    void Record(AudioCall call);

    std::vector<VoiceState> voices_;
    std::vector<AudioCall> calls_;
    engine::VoiceId next_ = 1;
    bool paused_ = false;
    bool recording_ = true;
};

}  // namespace platform
