#pragma once
// Where audio sources find the sound backend and the clip library. Both
// outlive scenes (like preferences), so the app lends them once at start:
//   engine::Audio::Set(&backend, &library);
// and clears them (Audio::Set(nullptr, nullptr)) before destroying them.
// Tests use AudioScope. With no backend, sources play nothing and report
// not playing.
#include <cstdint>

namespace engine {

class AudioBackend;
class AudioLibrary;

class Audio {
public:
    static AudioBackend* backend() { return backend_; }
    static AudioLibrary* library() { return library_; }
    static void Set(AudioBackend* backend, AudioLibrary* library);
    // Changes whenever the backend changes, so a voice id kept from an older
    // backend is never handed to a newer one.
    static uint32_t epoch() { return epoch_; }

private:
    static inline AudioBackend* backend_ = nullptr;
    static inline AudioLibrary* library_ = nullptr;
    static inline uint32_t epoch_ = 1;
};

// Lends a backend and library for a scope, then puts back what was there.
class AudioScope {
public:
    AudioScope(AudioBackend* backend, AudioLibrary* library);
    ~AudioScope();
    AudioScope(const AudioScope&) = delete;
    AudioScope& operator=(const AudioScope&) = delete;

private:
    AudioBackend* oldBackend_;
    AudioLibrary* oldLibrary_;
};

}  // namespace engine
