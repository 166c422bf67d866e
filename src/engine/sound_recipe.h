#pragma once
// Sounds are made, not stored: a recipe (assets/sounds/<name>.json) lists
// layers of simple waves with pitch sweeps and envelopes, or a sequence of
// notes that renders into one seamless loop. Rendering is deterministic:
// noise comes from the recipe's own seeded generator, never engine::Random.
//
//   { "volume": 0.8, "seed": 7,
//     "layers": [ { "wave": "square", "frequency": [880, 440], "sweep": "exponential",
//                   "duration": 0.12, "duty": 0.25, "volume": 0.5, "start": 0, "pan": 0,
//                   "envelope": { "attack": 0.005, "decay": 0.04, "sustain": 0.5, "release": 0.05 } } ] }
//
//   { "sequence": { "tempo": 120, "beats": 16,
//                   "instruments": { "lead": { "wave": "triangle", "envelope": { ... } } },
//                   "notes": [ { "pitch": "A4", "start": 0, "beats": 1, "instrument": "lead" } ] } }
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio_clip.h"

namespace engine {

enum class Waveform : uint8_t { Sine, Square, Triangle, Saw, Noise };
enum class PitchSweep : uint8_t { Linear, Exponential };

// Seconds, except sustain (a level, 0..1). The release ends with the layer;
// when attack + decay + release exceed the duration they shrink in proportion.
struct Envelope {
    double attack = 0.005;
    double decay = 0;
    double sustain = 1;
    double release = 0.01;
};

struct SoundLayer {
    Waveform wave = Waveform::Sine;
    double frequencyStart = 440;  // Hz
    double frequencyEnd = 440;
    PitchSweep sweep = PitchSweep::Linear;
    double start = 0;     // seconds from the clip's start
    double duration = 0;  // seconds, envelope included
    Envelope envelope;
    double volume = 1;
    double duty = 0.5;      // square only: the high part of a period
    double smoothing = 0;   // noise only: 0 raw, towards 1 darker
    double pan = 0;         // -1 left .. 1 right
    bool panned = false;    // any panned layer makes the clip stereo
};

class SoundRecipe {
public:
    static constexpr double kMaxLength = 60;  // seconds; longer is a mistake in the data
    static constexpr size_t kMaxLayers = 4096;
    // Summed over all layers: caps the work of rendering one file at start.
    static constexpr double kMaxTotalLayerSeconds = 600;

    // Throws LoadError ("file: /layers/2/wave: unknown waveform ...").
    // `name` seeds the noise unless the recipe gives "seed".
    static SoundRecipe Parse(std::string_view text, const std::string& file, std::string_view name);

    AudioClip Render(std::string name) const;

    // Seconds. A sequence is exactly its beats long.
    double length() const;
    // A sequence: layers running past the end wrap to the start, so the clip
    // loops without a seam.
    bool wraps() const { return loopLength > 0; }
    int channels() const;

    std::vector<SoundLayer> layers;
    double volume = 1;
    uint32_t seed = 0;
    double loopLength = 0;
};

// 440 Hz for "A4"; sharps "C#4", flats "Db4". Returns 0 for a bad name.
double PitchFrequency(std::string_view name);

}  // namespace engine
