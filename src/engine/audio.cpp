/*
 * Swaps the shared sound backend and clip library, outright or for a scope.
 */
#include "engine/audio.h"

namespace engine {

void Audio::Set(AudioBackend* backend, AudioLibrary* library) {
    // Swapping only the library keeps current voice ids valid.
    if (backend != backend_) ++epoch_;
    backend_ = backend;
    library_ = library;
}

AudioScope::AudioScope(AudioBackend* backend, AudioLibrary* library)
    : oldBackend_(Audio::backend()), oldLibrary_(Audio::library()) {
    Audio::Set(backend, library);
}

AudioScope::~AudioScope() { Audio::Set(oldBackend_, oldLibrary_); }

}  // namespace engine
