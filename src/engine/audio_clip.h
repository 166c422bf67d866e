#pragma once
// A named piece of sound: 16-bit PCM at 44100 Hz, mono or stereo (interleaved
// left, right). Clips are made once when the library loads and never change,
// so backends may convert and cache them by id.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
public:
    static constexpr int kSampleRate = 44100;

    AudioClip() = default;
    // `channels` is 1 or 2; `samples` holds frames * channels values.
    AudioClip(std::string name, int channels, std::vector<int16_t> samples);

    const std::string& name() const { return name_; }
    int channels() const { return channels_; }
    int sampleRate() const { return kSampleRate; }
    size_t frameCount() const { return channels_ > 0 ? samples_.size() / size_t(channels_) : 0; }
    // Seconds.
    float length() const { return float(double(frameCount()) / kSampleRate); }
    const std::vector<int16_t>& samples() const { return samples_; }
    // The sample of one channel at one frame (channel 0 of a mono clip is its only one).
    int16_t sample(size_t frame, int channel = 0) const { return samples_[frame * size_t(channels_) + size_t(channel)]; }
    // Unique per constructed clip (copies share it): what backends cache by.
    uint64_t id() const { return id_; }
    bool empty() const { return samples_.empty(); }

private:
    std::string name_;
    int channels_ = 1;
    std::vector<int16_t> samples_;
    uint64_t id_ = 0;
};

}  // namespace engine
