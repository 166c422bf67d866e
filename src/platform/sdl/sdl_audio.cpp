/*
 * Plays clips on SDL_mixer channels, converting each clip to the device's format and caching the
 * result by clip id. Play claims a channel, gives it a new voice id and starts the chunk as an
 * endless loop. On the audio thread GateEffect counts bytes and raises `ended` when a one-shot
 * passes its end; the main thread reads that flag and halts the channel in Update or when Play
 * reuses it. Calls on a voice go through Find, so a stale id does nothing.
 */
#include "platform/sdl/sdl_audio.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/audio_clip.h"
#include "engine/audio_library.h"
#include "engine/log.h"

namespace platform {

namespace {
// Voice ids carry their channel in the low bits and a never-repeating serial
// above, so a stale id can never name the channel's next voice.
constexpr int kChannelBits = 16;
// Serial 5 on channel 3 gives 5 * 65536 + 3 = 327683, and the mask takes the 3 back out.
constexpr engine::VoiceId kChannelMask = (engine::VoiceId(1) << kChannelBits) - 1;
}  // namespace

// A failure leaves open_ false, which the other methods test before they touch the mixer. The
// clamp keeps every channel index well inside the id's 16 bits.
SdlAudio::SdlAudio(int channels) {
    channels = std::clamp(channels, 1, 256);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        engine::Log::Warning(std::string("no sound: the audio system did not start (") + SDL_GetError() + ")");
        return;
    }
    // No format changes allowed: the device then takes exactly what we mix,
    // and SDL converts for the hardware behind it.
    if (Mix_OpenAudioDevice(engine::AudioClip::kSampleRate, AUDIO_S16SYS, 2, 1024, nullptr, 0) != 0) {
        engine::Log::Warning(std::string("no sound: no audio device could be opened (") + Mix_GetError() + ")");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    // Later conversions use what the device reports here, not the values asked for.
    Mix_QuerySpec(&deviceFrequency_, &deviceFormat_, &deviceChannels_);
    channelCount_ = Mix_AllocateChannels(channels);
    channels_ = std::make_unique<Channel[]>(size_t(channelCount_));
    open_ = true;
}

SdlAudio::~SdlAudio() {
    if (!open_) return;
    // Silence everything before the chunks and the channel records go.
    Mix_HaltChannel(-1);
    // This frees the chunk record only; the samples belong to the vectors, which go with clear().
    for (auto& [id, c] : chunks_) Mix_FreeChunk(c.chunk);
    chunks_.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlAudio::ChunkFor(const engine::AudioClip& clip) {
    if (auto it = chunks_.find(clip.id()); it != chunks_.end()) return it->second.chunk;
    if (clip.empty()) return nullptr;

    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, uint8_t(clip.channels()), clip.sampleRate(), deviceFormat_,
                          uint8_t(deviceChannels_), deviceFrequency_) < 0) {
        engine::Log::Warning("sound \"" + clip.name() + "\" cannot be converted for the device: " + SDL_GetError());
        return nullptr;
    }
    Converted converted;
    const size_t bytes = clip.samples().size() * sizeof(int16_t);
    // SDL converts in place, so the buffer needs room for the largest stage: 1000 bytes of mono
    // going to stereo at the same rate need 2000.
    converted.data.resize(bytes * size_t(std::max(1, cvt.len_mult)));
    std::memcpy(converted.data.data(), clip.samples().data(), bytes);
    cvt.buf = converted.data.data();
    cvt.len = int(bytes);
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
        engine::Log::Warning("sound \"" + clip.name() + "\" cannot be converted for the device: " + SDL_GetError());
        return nullptr;
    }
    const size_t frame = size_t(SDL_AUDIO_BITSIZE(deviceFormat_) / 8) * size_t(deviceChannels_);
    size_t length = cvt.needed ? size_t(cvt.len_cvt) : bytes;
    // Whole frames only, so that each pass of the loop starts on the first speaker channel: with
    // 4-byte frames, 4410 bytes become 4408.
    length -= length % frame;
    converted.data.resize(length);
    converted.data.shrink_to_fit();
    converted.chunk = Mix_QuickLoad_RAW(converted.data.data(), uint32_t(converted.data.size()));
    if (!converted.chunk) {
        engine::Log::Warning("sound \"" + clip.name() + "\" cannot be loaded: " + Mix_GetError());
        return nullptr;
    }
    // The vector's buffer does not move when the record is moved into the map.
    return chunks_.emplace(clip.id(), std::move(converted)).first->second.chunk;
}

void SdlAudio::Preload(const engine::AudioLibrary& library) {
    if (!open_) return;
    for (const auto& name : library.names())
        if (const engine::AudioClip* clip = library.Find(name)) ChunkFor(*clip);
}

// The low bits choose the record, and comparing the full id rejects a voice whose channel has been
// released or reused. Callers get the index back by subtracting channels_.get().
SdlAudio::Channel* SdlAudio::Find(engine::VoiceId voice) const {
    if (!open_ || voice == engine::kNoVoice) return nullptr;
    const auto index = voice & kChannelMask;
    if (index >= engine::VoiceId(channelCount_)) return nullptr;
    Channel& c = channels_[index];
    return c.voice == voice ? &c : nullptr;
}

// Runs on the audio thread for each piece of the channel's chunk it mixes.
void SdlAudio::GateEffect(int, void* stream, int length, void* user) {
    auto& c = *static_cast<Channel*>(user);
    // Loops are counted too, so that when one is switched off its place within the pass is known.
    const uint64_t before = c.played.fetch_add(uint64_t(length), std::memory_order_relaxed);
    if (c.loop.load(std::memory_order_relaxed) || c.chunkBytes == 0) return;
    // The end of the pass under way (a loop switched off plays its pass out).
    const uint64_t pass = c.chunkBytes;
    // Rounds up to a multiple of the pass: with 1000-byte passes, 1800 bytes played gives an end
    // of 2000. A piece of 400 then keeps its first 200 bytes and has the rest zeroed. Zero needs
    // its own case, since rounding would put the end at the very start.
    const uint64_t end = before == 0 ? pass : (before + pass - 1) / pass * pass;
    if (before + uint64_t(length) <= end) return;
    const uint64_t keep = end > before ? end - before : 0;
    std::memset(static_cast<uint8_t*>(stream) + keep, 0, size_t(uint64_t(length) - keep));
    c.ended.store(true, std::memory_order_release);
}

// The halt comes first so the audio thread has let go of the record before it is reset. Clearing
// `voice` makes the old id fail in Find.
void SdlAudio::Release(int index) {
    Mix_HaltChannel(index);  // also drops the channel's effect
    Channel& c = channels_[size_t(index)];
    c.voice = engine::kNoVoice;
    c.ended.store(false);
}

// Takes the first idle or finished channel, else the one-shot with the lowest serial. With serials
// 7 (a loop), 4 and 9 all sounding, the channel holding 4 is chosen; -1 means there are only
// loops.
int SdlAudio::PickChannel() {
    int oldest = -1;
    for (int i = 0; i < channelCount_; ++i) {
        Channel& c = channels_[size_t(i)];
        if (c.voice == engine::kNoVoice || c.ended.load(std::memory_order_acquire) || !Mix_Playing(i)) return i;
        if (!c.loop.load() && (oldest < 0 || c.serial < channels_[size_t(oldest)].serial)) oldest = i;
    }
    return oldest;
}

void SdlAudio::ApplyVolume(int index) {
    const Channel& c = channels_[size_t(index)];
    // The stored volume is left alone by mute and clamp, so unmuting brings it back. Adding 0.5
    // rounds to nearest: 0.7 of 128 is 89.6 and becomes 90.
    Mix_Volume(index, c.mute ? 0 : int(std::clamp(c.volume, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f));
}

engine::VoiceId SdlAudio::Play(const engine::AudioClip& clip, float volume, bool loop, bool mute) {
    if (!open_) return engine::kNoVoice;
    // Fetched before a channel is picked, so a clip that cannot be converted cuts off no other
    // voice.
    Mix_Chunk* chunk = ChunkFor(clip);
    if (!chunk) return engine::kNoVoice;
    const int index = PickChannel();
    if (index < 0) return engine::kNoVoice;  // every channel holds a loop
    Release(index);

    Channel& c = channels_[size_t(index)];
    c.serial = nextSerial_++;
    c.voice = (engine::VoiceId(c.serial) << kChannelBits) | engine::VoiceId(index);
    c.volume = volume;
    c.mute = mute;
    c.loop.store(loop);
    c.ended.store(false);
    c.played.store(0);
    c.chunkBytes = chunk->alen;
    if (paused_) {
        // Started silent and held at once, so nothing slips out before the pause.
        Mix_Volume(index, 0);
    } else {
        ApplyVolume(index);
    }
    // Registered once the record is filled, because chunkBytes is a plain field the audio thread
    // reads, and before the start, so the first bytes are counted.
    Mix_RegisterEffect(index, &SdlAudio::GateEffect, nullptr, &c);
    if (Mix_PlayChannel(index, chunk, -1) < 0) {
        // The effect holds a pointer to this record, so it must not linger on a channel that never
        // started.
        Mix_UnregisterAllEffects(index);
        c.voice = engine::kNoVoice;
        return engine::kNoVoice;
    }
    // Starting a channel clears its paused state, so the pause has to follow the start. The real
    // volume can then be set, ready for ResumeAll.
    if (paused_) {
        Mix_Pause(index);
        ApplyVolume(index);
    }
    return c.voice;
}

void SdlAudio::Stop(engine::VoiceId voice) {
    if (Channel* c = Find(voice)) Release(int(c - channels_.get()));
}

bool SdlAudio::IsPlaying(engine::VoiceId voice) const {
    const Channel* c = Find(voice);
    return c && !c->ended.load(std::memory_order_acquire) && Mix_Playing(int(c - channels_.get()));
}

void SdlAudio::SetVolume(engine::VoiceId voice, float volume) {
    if (Channel* c = Find(voice)) {
        c->volume = volume;
        ApplyVolume(int(c - channels_.get()));
    }
}

void SdlAudio::SetMute(engine::VoiceId voice, bool mute) {
    if (Channel* c = Find(voice)) {
        c->mute = mute;
        ApplyVolume(int(c - channels_.get()));
    }
}

void SdlAudio::SetLoop(engine::VoiceId voice, bool loop) {
    // A voice already past its end stays ended.
    if (Channel* c = Find(voice); c && !c->ended.load()) c->loop.store(loop);
}

void SdlAudio::PauseAll() {
    if (!open_ || paused_) return;
    // Play reads this flag too, which is how voices started during a pause are held as well.
    paused_ = true;
    Mix_Pause(-1);
}

void SdlAudio::ResumeAll() {
    if (!open_ || !paused_) return;
    paused_ = false;
    Mix_Resume(-1);
}

void SdlAudio::Update() {
    if (!open_) return;
    for (int i = 0; i < channelCount_; ++i) {
        Channel& c = channels_[size_t(i)];
        // Mix_Playing still counts a paused channel as playing, so a pause does not cost a voice
        // its channel.
        if (c.voice != engine::kNoVoice && (c.ended.load(std::memory_order_acquire) || !Mix_Playing(i))) Release(i);
    }
}

}  // namespace platform
