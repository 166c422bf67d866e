/*
 * Builds clips from samples, numbering them and rejecting data that does not fit the channels.
 */
#include "engine/audio_clip.h"

#include <atomic>
#include <stdexcept>

namespace engine {

namespace {
std::atomic<uint64_t> nextClipId{1};
}

AudioClip::AudioClip(std::string name, int channels, std::vector<int16_t> samples)
    : name_(std::move(name)), channels_(channels), samples_(std::move(samples)), id_(nextClipId++) {
    // Checked first, since zero channels would make the remainder below divide by zero.
    if (channels_ != 1 && channels_ != 2) throw std::invalid_argument("an audio clip has 1 or 2 channels");
    if (samples_.size() % size_t(channels_) != 0)
        throw std::invalid_argument("an audio clip's samples must fill whole frames");
}

}  // namespace engine
