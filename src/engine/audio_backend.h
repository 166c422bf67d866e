#pragma once
// What a sound backend implements. The engine plays clips on voices: a voice
// id names one playing of one clip and goes stale once it ends or is stopped
// (ids are never reused by a backend, so a stale id simply reads as not
// playing). All calls come from the main thread.
#include <cstdint>

namespace engine {

class AudioClip;

using VoiceId = uint64_t;
inline constexpr VoiceId kNoVoice = 0;

class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    // Starts the clip from its beginning. `volume` is 0..1; a muted voice
    // plays on silently (it keeps its place and still counts as playing).
    // Returns kNoVoice when nothing could be started.
    virtual VoiceId Play(const AudioClip& clip, float volume, bool loop, bool mute) = 0;
    // Stale or unknown ids are ignored by every call below.
    virtual void Stop(VoiceId voice) = 0;
    // True from Play until the clip ends (never, when looping) or Stop. A voice
    // held by the master pause still counts as playing.
    virtual bool IsPlaying(VoiceId voice) const = 0;
    virtual void SetVolume(VoiceId voice, float volume) = 0;
    virtual void SetMute(VoiceId voice, bool mute) = 0;
    // Turning loop off lets the voice finish its current pass.
    virtual void SetLoop(VoiceId voice, bool loop) = 0;

    // Master pause (the application went to the background) and resume.
    // Voices started while paused wait for the resume.
    virtual void PauseAll() = 0;
    virtual void ResumeAll() = 0;
    virtual bool paused() const = 0;
};

}  // namespace engine
