/*
 * Turns a JSON description of a sound into 16-bit PCM samples. SoundRecipe::Parse drives a Reader,
 * which checks values as it reads them and flattens either form of input, plain layers or a
 * sequence of notes, into one list of SoundLayer entries with times in seconds and pitches in Hz.
 * Render then mixes that list frame by frame without checking again, so it leans on the limits set
 * while parsing, such as frequencies above zero. Random values come only from the seed and a
 * layer's position in the list, so the same recipe renders the same noise each time.
 */
#include "engine/sound_recipe.h"
#include "engine/json_text.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>

#include "engine/schema.h"

namespace engine {

namespace {

// Built by appending: GCC's overlap check misreads the concatenation form.
std::string Quoted(std::string_view s) {
    std::string out;
    out.reserve(s.size() + 2);
    out += '"';
    out += s;
    out += '"';
    return out;
}

constexpr double kMaxLength = SoundRecipe::kMaxLength;

// One parse of one file: the place stack for messages.
class Reader {
public:
    explicit Reader(const std::string& file) : file_(file) {}

    // Joins the open places into a path such as /layers/0/envelope/attack, or / when none is open.
    // The text is complete before the throw unwinds the Places it was built from.
    [[noreturn]] void Fail(const std::string& what) const {
        std::string pointer;
        for (const auto& p : place_) pointer += "/" + p;
        if (pointer.empty()) pointer = "/";
        throw LoadError(file_ + ": " + pointer + ": " + what);
    }

    Json Parse(std::string_view text) const { return ParseJsonText(text, file_); }

    // Scoped place: `Place p(r, "layers");`
    struct Place {
        // The segment leaves the stack with the scope, also when Fail throws, so places have to
        // nest like blocks.
        Place(Reader& r, std::string segment) : r_(r) { r_.place_.push_back(std::move(segment)); }
        ~Place() { r_.place_.pop_back(); }
        Place(const Place&) = delete;
        Place& operator=(const Place&) = delete;
        Reader& r_;
    };

    // Callers run this before they look up a key, since it is also the check that the value is an
    // object at all.
    void OnlyKeys(const Json& j, std::initializer_list<const char*> keys) {
        if (!j.is_object()) Fail("expected an object");
        for (const auto& [key, value] : j.items()) {
            bool known = false;
            for (const char* k : keys) known = known || key == k;
            if (!known) {
                // Opened only for the message, so that the path ends in the offending key.
                Place p(*this, key);
                Fail("unknown key " + Quoted(key));
            }
        }
    }

    double Number(const Json& j) {
        if (!j.is_number()) Fail("expected a number");
        double v = j.get<double>();
        if (!std::isfinite(v)) Fail("expected a finite number");
        return v;
    }
    // Reads j[key] into `out` when present, checking lo <= v <= hi (or lo < v
    // when `openLow`).
    void Number(const Json& j, const char* key, double& out, double lo, double hi, bool openLow = false) {
        // An absent key leaves `out` alone, so whatever default the caller put there stands.
        auto it = j.find(key);
        if (it == j.end()) return;
        Place p(*this, key);
        double v = Number(*it);
        if (openLow ? !(v > lo) : !(v >= lo)) {
            if (lo == 0 && openLow) Fail("expected a positive number");
            if (lo == 0) Fail("expected a number of 0 or more");
            Fail("expected a number above " + Format(lo));
        }
        if (v > hi) Fail("expected a number of at most " + Format(hi));
        out = v;
    }
    // Callers fetch the value before opening its Place, so a missing key is reported at the object
    // that lacks it.
    const Json& Required(const Json& j, const char* key) {
        auto it = j.find(key);
        if (it == j.end()) Fail("missing " + Quoted(key));
        return *it;
    }

    // Trims the six decimals of to_string: 0.999000 becomes 0.999 and 4.000000 becomes 4. The
    // point stops the zero trimming, so 10.000000 gives 10 and not 1.
    static std::string Format(double v) {
        std::string s = std::to_string(v);
        while (!s.empty() && s.back() == '0') s.pop_back();
        if (!s.empty() && s.back() == '.') s.pop_back();
        return s;
    }

    // Layer-like settings shared by plain layers and instruments.
    void Voice(const Json& j, SoundLayer& l) {
        if (auto it = j.find("wave"); it != j.end()) {
            Place p(*this, "wave");
            if (!it->is_string()) Fail("expected a waveform name");
            const auto& w = it->get_ref<const std::string&>();
            if (w == "sine") l.wave = Waveform::Sine;
            else if (w == "square") l.wave = Waveform::Square;
            else if (w == "triangle") l.wave = Waveform::Triangle;
            else if (w == "saw") l.wave = Waveform::Saw;
            else if (w == "noise") l.wave = Waveform::Noise;
            else Fail("unknown waveform " + Quoted(w) + " (sine, square, triangle, saw or noise)");
        }
        if (auto it = j.find("sweep"); it != j.end()) {
            Place p(*this, "sweep");
            if (!it->is_string()) Fail("expected \"linear\" or \"exponential\"");
            const auto& s = it->get_ref<const std::string&>();
            if (s == "linear") l.sweep = PitchSweep::Linear;
            else if (s == "exponential") l.sweep = PitchSweep::Exponential;
            else Fail("unknown sweep " + Quoted(s) + " (linear or exponential)");
        }
        if (auto it = j.find("envelope"); it != j.end()) {
            Place p(*this, "envelope");
            OnlyKeys(*it, {"attack", "decay", "sustain", "release"});
            Number(*it, "attack", l.envelope.attack, 0, kMaxLength);
            Number(*it, "decay", l.envelope.decay, 0, kMaxLength);
            Number(*it, "sustain", l.envelope.sustain, 0, 1);
            Number(*it, "release", l.envelope.release, 0, kMaxLength);
        }
        Number(j, "volume", l.volume, 0, 4);
        Number(j, "duty", l.duty, 0, 1, true);
        // The range check above lets 1 through, but the phase stays below 1, so a square wave with
        // that duty would never go low.
        if (l.duty >= 1) {
            Place p(*this, "duty");
            Fail("expected a duty cycle between 0 and 1");
        }
        // Kept below 1 because Render moves the noise filter by 1 - smoothing each frame; at 1 it
        // would stay at zero and the noise would be silent.
        Number(j, "smoothing", l.smoothing, 0, 0.999);
        // Presence of the key counts, not its value: "pan": 0 still marks the layer as panned and
        // makes the clip stereo.
        if (j.contains("pan")) {
            Number(j, "pan", l.pan, -1, 1);
            l.panned = true;
        }
    }

    // Reads l.wave to decide whether a pitch may be left out, so Voice has to run first.
    void Frequencies(const Json& j, SoundLayer& l) {
        auto it = j.find("frequency");
        if (it == j.end()) {
            // Noise without a pitch is plain white noise.
            if (l.wave != Waveform::Noise) Fail("missing \"frequency\"");
            // At the sample rate the phase advances one full period per frame, so Render draws a
            // new random value for each frame.
            l.frequencyStart = l.frequencyEnd = AudioClip::kSampleRate;
            return;
        }
        Place p(*this, "frequency");
        auto positive = [&](const Json& v) {
            double f = Number(v);
            // Render divides the end frequency by the start one and raises the ratio to a power,
            // so neither may be zero or negative.
            if (!(f > 0)) Fail("expected a frequency above 0 Hz");
            return f;
        };
        if (it->is_array()) {
            if (it->size() != 2) Fail("expected a frequency or [start, end]");
            l.frequencyStart = positive((*it)[0]);
            l.frequencyEnd = positive((*it)[1]);
        } else {
            // A single number means a steady pitch; [880, 220] would sweep down two octaves.
            l.frequencyStart = l.frequencyEnd = positive(*it);
        }
    }

    SoundLayer Layer(const Json& j) {
        OnlyKeys(j, {"wave", "frequency", "sweep", "duration", "envelope", "volume", "duty", "smoothing",
                     "start", "pan"});
        SoundLayer l;
        Voice(j, l);
        Frequencies(j, l);
        {
            const Json& v = Required(j, "duration");
            Place p(*this, "duration");
            double d = Number(v);
            if (!(d > 0)) Fail("expected a positive duration");
            if (d > kMaxLength) Fail("longer than " + Format(kMaxLength) + " seconds");
            l.duration = d;
        }
        Number(j, "start", l.start, 0, kMaxLength);
        // Both values passed their own limits, but their sum can still be too long: a start and a
        // duration of two thirds of the limit each would.
        if (l.start + l.duration > kMaxLength) Fail("the layer ends after " + Format(kMaxLength) + " seconds");
        return l;
    }

    // An instrument is a layer without pitch, timing or length; "bend" is the
    // ratio of the end pitch to the note's pitch.
    SoundLayer Instrument(const Json& j) {
        OnlyKeys(j, {"wave", "sweep", "envelope", "volume", "duty", "smoothing", "pan", "bend"});
        SoundLayer l;
        Voice(j, l);
        double bend = 1;
        Number(j, "bend", bend, 0, 16, true);
        // Sequence multiplies it by the note's pitch: a bend of 0.5 on a 440 Hz note ends the
        // sweep at 220 Hz.
        l.frequencyEnd = bend;  // a ratio until a note gives the pitch
        return l;
    }

    double Pitch(const Json& j) {
        if (j.is_string()) {
            double f = PitchFrequency(j.get_ref<const std::string&>());
            // PitchFrequency answers 0 for a name it can't read; real pitches are above 0.
            if (f <= 0) Fail("unknown pitch " + Quoted(j.get_ref<const std::string&>()) + " (like \"A4\" or \"C#3\")");
            return f;
        }
        if (!j.is_number()) Fail("expected a pitch name or a frequency in Hz");
        double f = Number(j);
        if (!(f > 0)) Fail("expected a frequency above 0 Hz");
        return f;
    }

    // Converts notes from beats to seconds and appends them as ordinary layers, so Render needs no
    // notion of tempo or instruments.
    void Sequence(const Json& j, SoundRecipe& r) {
        OnlyKeys(j, {"tempo", "beats", "instruments", "notes"});
        double tempo = 0, beats = 0;
        {
            const Json& v = Required(j, "tempo");
            Place p(*this, "tempo");
            tempo = Number(v);
            if (!(tempo > 0) || tempo > 1000) Fail("expected beats per minute above 0");
        }
        {
            const Json& v = Required(j, "beats");
            Place p(*this, "beats");
            beats = Number(v);
            if (!(beats > 0)) Fail("expected a positive number of beats");
        }
        // Seconds per beat: at tempo 120 a beat lasts 0.5 s, and 16 beats make a loop of 8 s.
        const double beat = 60.0 / tempo;
        r.loopLength = beats * beat;
        if (r.loopLength > kMaxLength) Fail("the loop is longer than " + Format(kMaxLength) + " seconds");

        // Filled before the notes are read, so a note can name an instrument wherever the two keys
        // stand in the file.
        std::map<std::string, SoundLayer, std::less<>> instruments;
        if (auto it = j.find("instruments"); it != j.end()) {
            Place p(*this, "instruments");
            if (!it->is_object()) Fail("expected an object of named instruments");
            for (const auto& [name, value] : it->items()) {
                Place q(*this, name);
                instruments[name] = Instrument(value);
            }
        }

        const Json& notes = Required(j, "notes");
        Place p(*this, "notes");
        if (!notes.is_array()) Fail("expected an array of notes");
        if (notes.size() > SoundRecipe::kMaxLayers) Fail("too many notes");
        for (size_t i = 0; i < notes.size(); ++i) {
            Place q(*this, std::to_string(i));
            const Json& n = notes[i];
            OnlyKeys(n, {"pitch", "start", "beats", "instrument", "volume"});
            SoundLayer l;
            {
                const Json& inst = Required(n, "instrument");
                Place s(*this, "instrument");
                if (inst.is_string()) {
                    auto found = instruments.find(inst.get_ref<const std::string&>());
                    if (found == instruments.end())
                        Fail("no instrument named " + Quoted(inst.get_ref<const std::string&>()));
                    // A copy, so the pitch and volume applied below don't leak into other notes of
                    // the same instrument.
                    l = found->second;
                } else {
                    l = Instrument(inst);
                }
            }
            double pitch = 0;
            if (auto it = n.find("pitch"); it != n.end()) {
                Place s(*this, "pitch");
                pitch = Pitch(*it);
            } else if (l.wave == Waveform::Noise) {
                // Same rule as in Frequencies: noise without a pitch changes its value every
                // frame.
                pitch = AudioClip::kSampleRate;
            } else {
                Fail("missing \"pitch\"");
            }
            // frequencyEnd holds the instrument's bend ratio up to here and becomes a frequency in
            // Hz.
            l.frequencyEnd = pitch * l.frequencyEnd;
            l.frequencyStart = pitch;
            double start = 0, length = 0;
            {
                const Json& v = Required(n, "start");
                Place s(*this, "start");
                start = Number(v);
                if (start < 0) Fail("expected a beat of 0 or more");
                if (start >= beats) Fail("the note starts after the loop ends");
            }
            {
                const Json& v = Required(n, "beats");
                Place s(*this, "beats");
                length = Number(v);
                if (!(length > 0)) Fail("expected a positive number of beats");
                // Only the length is limited, not start plus length. In a loop of 4 beats a note
                // of 2 beats may start at beat 3; Render folds its second half onto the loop's
                // first beat.
                if (length > beats) Fail("the note is longer than the loop");
            }
            double gain = 1;
            Number(n, "volume", gain, 0, 4);
            // Volumes multiply: an instrument at 0.5 played by a note at 0.5 sounds at 0.25.
            l.volume *= gain;
            l.start = start * beat;
            l.duration = length * beat;
            r.layers.push_back(l);
        }
    }

private:
    // A reference, so the string given to the constructor has to outlive the Reader.
    const std::string& file_;
    std::vector<std::string> place_;
};

// 32-bit FNV-1a. Reading the characters as unsigned keeps bytes above 127 from being
// sign-extended, which would change the hash.
uint32_t Fnv1a(std::string_view s) {
    uint32_t h = 2166136261u;
    for (unsigned char c : s) h = (h ^ c) * 16777619u;
    return h;
}

// The synth's own generator (xorshift32), so clips never depend on the game's.
struct NoiseSource {
    // Xorshift never leaves a state of zero, so a zero seed is replaced by a fixed non-zero one.
    explicit NoiseSource(uint32_t seed) : state(seed ? seed : 0x9e3779b9u) {}
    double Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return double(state) / 2147483647.5 - 1.0;  // [-1, 1]
    }
    uint32_t state;
};

// Mixes the layer's index into the seed so that noise layers of one recipe get different streams.
// Seed 0 with index 0 still gives 0, which NoiseSource replaces.
uint32_t LayerSeed(uint32_t seed, size_t index) {
    uint32_t h = seed ^ (uint32_t(index) * 0x9e3779b9u);
    h ^= h >> 16;
    h *= 0x85ebca6bu;
    h ^= h >> 13;
    return h;
}

}  // namespace

// Reads a letter in either case, an optional # or b, an optional minus and one octave digit;
// anything else gives 0. A4 is 12 * (4 + 1) + 9 = 69, hence 440 Hz; C#3 is 12 * 4 + 1 = 49, about
// 138.6 Hz.
double PitchFrequency(std::string_view name) {
    static constexpr int kSemitone[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (name.size() < 2) return 0;
    char letter = name[0];
    if (letter >= 'a' && letter <= 'g') letter = char(letter - 'a' + 'A');
    if (letter < 'A' || letter > 'G') return 0;
    int semitone = kSemitone[letter - 'A'];
    size_t i = 1;
    if (name[i] == '#') {
        ++semitone;
        ++i;
    } else if (name[i] == 'b') {
        // May fall below zero, which crosses into the octave beneath: Cb4 comes to 59, the same
        // note as B3.
        --semitone;
        ++i;
    }
    bool negative = false;
    if (i < name.size() && name[i] == '-') {
        negative = true;
        ++i;
    }
    if (i >= name.size() || name.size() - i > 1) return 0;  // octaves -9 .. 9
    if (name[i] < '0' || name[i] > '9') return 0;
    int octave = name[i] - '0';
    if (negative) octave = -octave;
    int midi = 12 * (octave + 1) + semitone;
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

SoundRecipe SoundRecipe::Parse(std::string_view text, const std::string& file, std::string_view name) {
    Reader r(file);
    Json j = r.Parse(text);
    r.OnlyKeys(j, {"volume", "seed", "layers", "sequence"});
    SoundRecipe recipe;
    // The default comes from the name, so differently named recipes normally get different noise
    // without stating a seed; a "seed" key overrides it.
    recipe.seed = Fnv1a(name);
    r.Number(j, "volume", recipe.volume, 0, 4);
    if (auto it = j.find("seed"); it != j.end()) {
        Reader::Place p(r, "seed");
        // The type test comes first because get would throw the JSON library's own error on a
        // string, without the place in the file.
        if (!it->is_number_integer() || it->get<int64_t>() < 0 || it->get<int64_t>() > 0xffffffffll)
            r.Fail("expected a whole number from 0 to 4294967295");
        recipe.seed = uint32_t(it->get<int64_t>());
    }
    bool hasLayers = j.contains("layers"), hasSequence = j.contains("sequence");
    // Equal flags mean both keys or neither; exactly one has to be there.
    if (hasLayers == hasSequence) r.Fail("expected either \"layers\" or \"sequence\"");
    if (hasSequence) {
        Reader::Place p(r, "sequence");
        r.Sequence(j["sequence"], recipe);
    } else {
        Reader::Place p(r, "layers");
        const Json& layers = j["layers"];
        if (!layers.is_array() || layers.empty()) r.Fail("expected a non-empty array of layers");
        if (layers.size() > kMaxLayers) r.Fail("too many layers");
        for (size_t i = 0; i < layers.size(); ++i) {
            Reader::Place q(r, std::to_string(i));
            recipe.layers.push_back(r.Layer(layers[i]));
        }
    }
    // Render's inner loop runs once per frame of each layer, so the sum of durations bounds its
    // work even when all the layers overlap.
    double work = 0;
    for (const auto& l : recipe.layers) work += l.duration;
    if (work > kMaxTotalLayerSeconds)
        r.Fail("the layers add up to more than " + Reader::Format(kMaxTotalLayerSeconds) + " seconds of sound");
    return recipe;
}

// A loop keeps its stated length even if its notes stop earlier or run past its end; otherwise the
// layer that ends last decides.
double SoundRecipe::length() const {
    if (wraps()) return loopLength;
    double end = 0;
    for (const auto& l : layers) end = std::max(end, l.start + l.duration);
    return end;
}

// One panned layer makes the whole clip stereo.
int SoundRecipe::channels() const {
    for (const auto& l : layers)
        if (l.panned) return 2;
    return 1;
}

AudioClip SoundRecipe::Render(std::string name) const {
    constexpr double sr = AudioClip::kSampleRate;
    const int channelCount = channels();
    // Frames are placed by rounding the layer's start and end, so back-to-back
    // notes meet exactly and a note ending on the loop's end ends on its last frame.
    size_t total = 0;
    if (wraps()) {
        total = size_t(std::llround(loopLength * sr));
    } else {
        // Rounded exactly as each layer's `end` is below, so the longest layer fits to its last
        // frame.
        for (const auto& l : layers) total = std::max(total, size_t(std::llround((l.start + l.duration) * sr)));
    }
    std::vector<double> left(total, 0.0), right(channelCount == 2 ? total : 0, 0.0);
    // Besides saving work, this keeps the wrap-around below from taking a remainder by zero.
    if (total == 0) return AudioClip(std::move(name), channelCount, {});

    for (size_t index = 0; index < layers.size(); ++index) {
        const SoundLayer& l = layers[index];
        const size_t first = size_t(std::llround(l.start * sr));
        const size_t end = size_t(std::llround((l.start + l.duration) * sr));
        // A layer much shorter than a frame can round to nothing, and n is a divisor further down.
        if (end <= first) continue;
        const size_t n = end - first;

        Envelope e = l.envelope;
        const double shape = e.attack + e.decay + e.release;
        // An envelope longer than the layer is squeezed in proportion. Attack 0.1, decay 0.2 and
        // release 0.1 on a layer of 0.2 s give k = 0.5, so 0.05, 0.1 and 0.05.
        if (shape > l.duration) {
            const double k = l.duration / shape;
            e.attack *= k;
            e.decay *= k;
            e.release *= k;
        }
        // At least one frame of attack and release: the layer starts and ends silent.
        const size_t a = std::max<size_t>(1, size_t(std::llround(e.attack * sr)));
        // Decay may be zero frames; the decay branch below is then never entered, so its division
        // by d doesn't happen.
        const size_t d = size_t(std::llround(e.decay * sr));
        const size_t rel = std::max<size_t>(1, size_t(std::llround(e.release * sr)));

        // Panning only turns down the far side: 0.5 gives left 0.5 and right 1, while the centre
        // leaves both at 1.
        const double gainL = l.pan > 0 ? 1 - l.pan : 1;
        const double gainR = l.pan < 0 ? 1 + l.pan : 1;
        NoiseSource noise(LayerSeed(seed, index));
        // Noise needs a value before its first period ends. The filter starts from zero.
        double held = noise.Next(), smooth = 0;
        double phase = 0;
        const double ratio = l.frequencyEnd / l.frequencyStart;

        for (size_t j = 0; j < n; ++j) {
            // Runs from 0 to just under 1 over the layer. Halfway from 880 to 220 Hz an
            // exponential sweep is at 440 Hz, a linear one at 550 Hz.
            const double u = double(j) / double(n);
            const double f = l.sweep == PitchSweep::Exponential
                                 ? l.frequencyStart * std::pow(ratio, u)
                                 : l.frequencyStart + (l.frequencyEnd - l.frequencyStart) * u;
            double v = 0;
            switch (l.wave) {
                case Waveform::Sine: v = std::sin(2 * std::numbers::pi * phase); break;
                case Waveform::Square: v = phase < l.duty ? 1 : -1; break;
                // Rises from -1 at phase 0 to 1 at 0.5, then falls back to -1.
                case Waveform::Triangle: v = phase < 0.5 ? 4 * phase - 1 : 3 - 4 * phase; break;
                case Waveform::Saw: v = 2 * phase - 1; break;
                case Waveform::Noise:
                    v = held;
                    // A one-pole low-pass filter: smoothing 0 passes the held value unchanged, 0.9
                    // moves a tenth of the way to it each frame.
                    smooth += (1 - l.smoothing) * (v - smooth);
                    v = smooth;
                    break;
            }
            // Noise holds each value for one period: its pitch is how often it changes.
            phase += f / sr;
            if (phase >= 1) {
                // Above the sample rate a frame can span several periods, so all whole ones are
                // dropped, not just one. Noise still draws a single new value.
                phase -= std::floor(phase);
                if (l.wave == Waveform::Noise) held = noise.Next();
            }

            // With a = 4 the attack gives 0, 0.25, 0.5, 0.75. Decay starts from 1 at frame 4 and,
            // with d = 4 and a sustain of 0.5, goes through 0.875, 0.75 and 0.625 to reach 0.5 at
            // frame 8.
            double env = 1;
            if (j < a) env = double(j) / double(a);
            else if (j < a + d) env = 1 - (1 - e.sustain) * double(j - a) / double(d);
            else env = e.sustain;
            // The release scales whatever level it meets, down to zero on the last frame.
            if (n - 1 - j < rel) env *= double(n - 1 - j) / double(rel);

            const double s = v * env * l.volume;
            size_t at = first + j;
            if (at >= total) {
                if (!wraps()) continue;
                // The tail of a note that crosses the loop's end is added to its beginning, so the
                // clip repeats without cutting the note off.
                at %= total;
            }
            left[at] += s * gainL;
            if (channelCount == 2) right[at] += s * gainR;
        }
    }

    std::vector<int16_t> samples(total * size_t(channelCount));
    auto toPcm = [&](double v) {
        // Layers are summed unclamped, so the mix can pass full scale; clamping after the recipe's
        // volume clips such peaks and keeps them within int16_t.
        v = std::clamp(v * volume, -1.0, 1.0);
        return int16_t(std::lround(v * 32767.0));
    };
    for (size_t i = 0; i < total; ++i) {
        if (channelCount == 2) {
            // Stereo frames are interleaved, left before right.
            samples[2 * i] = toPcm(left[i]);
            samples[2 * i + 1] = toPcm(right[i]);
        } else {
            samples[i] = toPcm(left[i]);
        }
    }
    return AudioClip(std::move(name), channelCount, std::move(samples));
}

}  // namespace engine
