#pragma once
// The mixer backend. Opens the audio device at 44100 Hz stereo, turns each
// clip into a mixer chunk once (on first play, or all at once by Preload),
// and plays voices on mixer channels. When every channel is busy, the oldest
// one-shot voice gives way; a voice that finds only loops playing is dropped.
//
// Without a usable audio device (no sound card, a headless server) it logs
// one warning and stays silent: plays return no voice, nothing reports
// playing, and the game goes on.
#include <atomic>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/audio_backend.h"

struct Mix_Chunk;

namespace engine {
class AudioClip;
class AudioLibrary;
}  // namespace engine

namespace platform {

class SdlAudio final : public engine::AudioBackend {
public:
    static constexpr int kDefaultChannels = 32;

    explicit SdlAudio(int channels = kDefaultChannels);
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    // Whether the device opened.
    bool isOpen() const { return open_; }
    // Converts every clip now, so no first play has to.
    void Preload(const engine::AudioLibrary& library);
    // Once a frame, on the main thread: gives back the channels of one-shot
    // voices that have finished.
    void Update();

    engine::VoiceId Play(const engine::AudioClip& clip, float volume, bool loop, bool mute) override;
    void Stop(engine::VoiceId voice) override;
    bool IsPlaying(engine::VoiceId voice) const override;
    void SetVolume(engine::VoiceId voice, float volume) override;
    void SetMute(engine::VoiceId voice, bool mute) override;
    void SetLoop(engine::VoiceId voice, bool loop) override;
    void PauseAll() override;
    void ResumeAll() override;
    bool paused() const override { return paused_; }

private:
    // Every voice plays as an endless loop on the mixer; a per-channel effect
    // counts what was played and silences a one-shot voice past the end of its
    // pass. That makes loop changes exact in both directions, which the
    // mixer's fixed loop count cannot do. Fields the audio thread reads are atomic.
    struct Channel {
        engine::VoiceId voice = engine::kNoVoice;
        uint64_t serial = 0;  // play order, for stealing the oldest
        float volume = 1;
        bool mute = false;
        std::atomic<bool> loop{false};
        std::atomic<bool> ended{false};
        std::atomic<uint64_t> played{0};  // bytes of the chunk mixed so far
        uint32_t chunkBytes = 0;
    };
    struct Converted {
        std::vector<uint8_t> data;  // owned here; the chunk only points at it
        Mix_Chunk* chunk = nullptr;
    };

    static void GateEffect(int channel, void* stream, int length, void* user);
    Mix_Chunk* ChunkFor(const engine::AudioClip& clip);
    Channel* Find(engine::VoiceId voice) const;
    int PickChannel();
    void ApplyVolume(int index);
    void Release(int index);

    bool open_ = false;
    bool paused_ = false;
    int channelCount_ = 0;
    int deviceFrequency_ = 0;
    uint16_t deviceFormat_ = 0;
    int deviceChannels_ = 0;
    uint64_t nextSerial_ = 1;
    std::unique_ptr<Channel[]> channels_;
    std::unordered_map<uint64_t, Converted> chunks_;  // by clip id
};

}  // namespace platform
