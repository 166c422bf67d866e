#pragma once
// Plays one named clip from the library through the current sound backend
// (see audio.h). The voice it plays on ends with the source: deactivating
// the object, disabling the component or destroying it stops the sound.
#include <cstdint>
#include <string>

#include "engine/audio_backend.h"
#include "engine/component.h"
#include "engine/schema.h"

namespace engine {

class AudioClip;

class AudioSource : public Component {
public:
    static constexpr const char* kTypeName = "AudioSource";
    static void Describe(Schema& s);

    // From the start, restarting when already playing. Does nothing (with a
    // warning) on an inactive source or for a clip the library lacks.
    void Play();
    void Stop();
    bool isPlaying() const;
    // Seconds; 0 when the clip is unknown.
    float clipLength() const;

    const std::string& clip() const { return clip_; }
    // A different clip stops the one playing.
    void SetClip(std::string name);
    float volume() const { return volume_; }
    // Clamped to 0..1; the setters below apply to a playing voice at once.
    void SetVolume(float volume);
    bool loop() const { return loop_; }
    void SetLoop(bool loop);
    bool mute() const { return mute_; }
    void SetMute(bool mute);
    // Plays at every enable (so a pooled explosion sounds at each reuse).
    bool playOnAwake() const { return playOnAwake_; }
    void SetPlayOnAwake(bool on) { playOnAwake_ = on; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    // The backend when our voice came from it; nullptr otherwise.
    AudioBackend* VoiceBackend() const;
    const AudioClip* FindClip() const;

    std::string clip_;
    float volume_ = 1;
    bool loop_ = false;
    bool mute_ = false;
    bool playOnAwake_ = true;
    VoiceId voice_ = kNoVoice;
    uint32_t voiceEpoch_ = 0;
};

}  // namespace engine
