/*
 * Turns JSON recipe text into 16-bit sample clips and checks the samples, the error texts and the
 * loading of whole folders. The waveform tests go through Synth, which parses and renders in one
 * step, and then measure the clip by length, peak, level or zero crossings. The error table stops
 * at the parse step, because a bad recipe has to fail there with a LoadError that gives the file
 * and the place. The library tests write recipes to a temporary folder or read the shipped ones,
 * load them through AudioLibrary, and read the log captured meanwhile. A LogCapture therefore has
 * to exist before the load it watches.
 */
#include "engine/sound_recipe.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "engine/audio_library.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/schema.h"

namespace {

using engine::AudioClip;
using engine::AudioLibrary;
using engine::LoadError;
using engine::SoundRecipe;

// The name serves three purposes: with ".json" added it is the file name for error messages, and
// it goes to both Parse and Render. Without a "seed" in the recipe it also decides the noise, so
// tests that compare noise must choose it on purpose.
AudioClip Synth(const std::string& text, const std::string& name = "test") {
    return SoundRecipe::Parse(text, name + ".json", name).Render(name);
}

// Counts sign changes between neighbouring samples in the half-open range [from, to). The first
// pair is from and from + 1, so nothing before the range is read, and a range of one sample or
// none gives 0. Zero counts as positive: 5, 0, -5 is one crossing and 5, 0, 5 is none.
int ZeroCrossings(const AudioClip& clip, size_t from, size_t to) {
    int n = 0;
    for (size_t i = from + 1; i < to; ++i)
        if ((clip.sample(i - 1) < 0) != (clip.sample(i) < 0)) ++n;
    return n;
}

TEST(SoundRecipe, RendersTheLengthOfItsLatestLayerAt44100Hz) {
    AudioClip clip = Synth(R"({"layers": [
        {"wave": "sine", "frequency": 440, "duration": 0.2},
        {"wave": "square", "frequency": 220, "duration": 0.25, "start": 0.1}]})");
    EXPECT_EQ(clip.sampleRate(), 44100);
    EXPECT_EQ(clip.channels(), 1);
    // The second layer ends last, at 0.1 + 0.25 = 0.35 s, which is 15435 frames. The first layer
    // stops at 0.2 s and does not matter for the length.
    EXPECT_EQ(clip.frameCount(), size_t(std::llround(0.35 * 44100)));
    EXPECT_FLOAT_EQ(clip.length(), 0.35f);
    EXPECT_EQ(clip.name(), "test");

    // A panned layer makes the clip stereo, and the pan shows in the channels.
    AudioClip stereo = Synth(R"({"layers": [{"wave": "square", "frequency": 300, "duration": 0.1, "pan": -1}]})");
    // An ASSERT, because the loop below reads channel 1, which a mono clip does not have.
    ASSERT_EQ(stereo.channels(), 2);
    EXPECT_EQ(stereo.frameCount(), 4410u);
    int left = 0, right = 0;
    for (size_t i = 0; i < stereo.frameCount(); ++i) {
        left = std::max(left, std::abs(int(stereo.sample(i, 0))));
        right = std::max(right, std::abs(int(stereo.sample(i, 1))));
    }
    // At pan -1 the whole signal goes left: the right channel must be exactly 0, not merely quiet.
    // The lower bound on the left keeps a silent clip from passing.
    EXPECT_GT(left, 20000);
    EXPECT_EQ(right, 0);
}

TEST(SoundRecipe, EveryWaveformStartsAndEndsInSilence) {
    for (const char* wave : {"sine", "square", "triangle", "saw", "noise"}) {
        SCOPED_TRACE(wave);
        // No attack or release asked for: the synth still fades over a frame.
        AudioClip clip = Synth(std::string(R"({"layers": [{"wave": ")") + wave +
                               R"(", "frequency": 330, "duration": 0.1,
                                   "envelope": {"attack": 0, "release": 0}}]})");
        // Has to stop the test on a wrong length: for an empty clip, frameCount() - 1 below would
        // wrap around to a huge index.
        ASSERT_EQ(clip.frameCount(), 4410u);
        EXPECT_EQ(clip.sample(0), 0);
        EXPECT_EQ(clip.sample(clip.frameCount() - 1), 0);
        int peak = 0;
        for (int16_t s : clip.samples()) peak = std::max(peak, std::abs(int(s)));
        // The two checks for silent ends would also hold for a clip of nothing but zeros, so the
        // peak proves that the wave sounded in between.
        EXPECT_GT(peak, 10000);
    }
}

TEST(SoundRecipe, EnvelopeShapesTheLevel) {
    // 0.1 s attack, 0.1 s decay to half, sustain, 0.1 s release, on a square
    // wave whose magnitude is always full: the magnitude is the envelope.
    AudioClip clip = Synth(R"({"layers": [{"wave": "square", "frequency": 100, "duration": 0.5,
        "envelope": {"attack": 0.1, "decay": 0.1, "sustain": 0.5, "release": 0.1}}]})");
    // Converts a time to a sample index by cutting off the fraction, and scales the magnitude so
    // that 32767 is 1. If rounding in the product lands one sample early, the level moves by about
    // 1/4410 at most on these slopes, far inside the 0.01 tolerance.
    auto level = [&](double t) { return std::abs(clip.sample(size_t(t * 44100))) / 32767.0; };
    EXPECT_NEAR(level(0.05), 0.5, 0.01);   // halfway up
    EXPECT_NEAR(level(0.1), 1.0, 0.01);    // top of the attack
    EXPECT_NEAR(level(0.15), 0.75, 0.01);  // halfway down the decay
    EXPECT_NEAR(level(0.3), 0.5, 0.01);    // sustain
    // The release lies inside the duration: it runs from 0.4 s to 0.5 s and falls from the sustain
    // level 0.5 to 0, so its middle is at 0.25. A release added after the duration would still
    // read 0.5 here.
    EXPECT_NEAR(level(0.45), 0.25, 0.01);  // halfway through the release
}

TEST(SoundRecipe, PitchSweepsSpeedUpTheZeroCrossings) {
    for (const char* sweep : {"linear", "exponential"}) {
        SCOPED_TRACE(sweep);
        AudioClip clip = Synth(std::string(R"({"layers": [{"wave": "sine", "frequency": [200, 2000], "sweep": ")") +
                               sweep + R"(", "duration": 1, "envelope": {"attack": 0, "release": 0}}]})");
        // A tenth of a second at 44100 Hz; the clip lasts one second, so the two windows are its
        // first and last tenth.
        const size_t tenth = 4410;
        int early = ZeroCrossings(clip, 0, tenth);
        int late = ZeroCrossings(clip, clip.frameCount() - tenth, clip.frameCount());
        // Two crossings per period: about 2 * 200 * 0.1 early, 2 * 2000 * 0.1 late.
        EXPECT_GT(early, 30);
        // The pitch already climbs within the window. A linear sweep averages 290 Hz there, about
        // 58 crossings; an exponential one makes about 45. The wide bounds take in both.
        EXPECT_LT(early, 200);
        // The last tenth averages 1910 Hz for the linear sweep, about 382 crossings, and gives
        // about 357 for the exponential one, so 340 lies just below the smaller.
        EXPECT_GT(late, 340);
        EXPECT_GT(late, 4 * early);
    }
}

TEST(SoundRecipe, NoiseIsTheSameOnEveryRenderAndIndependentOfTheGameRandom) {
    const std::string text = R"({"layers": [{"wave": "noise", "smoothing": 0.3, "duration": 0.2}]})";
    engine::Random::Seed(1);
    AudioClip a = Synth(text, "boom");
    // Reseeding and drawing a value leaves the game's generator in another state than before the
    // first render. If the noise drew from it, the two clips would differ.
    engine::Random::Seed(99);
    (void)engine::Random::Value();
    AudioClip b = Synth(text, "boom");
    EXPECT_EQ(a.samples(), b.samples());
    // Equal samples do not make equal clips: each render gets an id of its own.
    EXPECT_NE(a.id(), b.id());

    // The seed is the recipe's own: a different name or an explicit seed gives other noise.
    EXPECT_NE(a.samples(), Synth(text, "bang").samples());
    // An explicit seed takes the place of the one that comes from the name, so the names "one" and
    // "two" give identical noise.
    const std::string seeded = R"({"seed": 5, "layers": [{"wave": "noise", "duration": 0.2}]})";
    EXPECT_EQ(Synth(seeded, "one").samples(), Synth(seeded, "two").samples());
}

TEST(SoundRecipe, PitchNames) {
    struct Case {
        const char* name;
        double hz;
    };
    // Octaves change at C, not at A: C4 lies nine semitones below A4, so 440 * 2^(-9/12) =
    // 261.6256. The list also covers a sharp and a flat for the same key, a negative octave and a
    // lower-case letter.
    for (const Case& c : {Case{"A4", 440}, Case{"A5", 880}, Case{"A3", 220}, Case{"C4", 261.6256},
                          Case{"C#4", 277.1826}, Case{"Db4", 277.1826}, Case{"B-1", 15.4339}, Case{"e2", 82.4069}}) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(engine::PitchFrequency(c.name), c.hz, 1e-3);
    }
    // A name that can't be read gives exactly 0, which no real pitch has, so a caller can test for
    // it. The octave is required, even after an accidental, and "A10" shows that two digits are
    // refused.
    for (const char* bad : {"", "H4", "A", "A10", "A#", "#4", "Ax4"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(engine::PitchFrequency(bad), 0.0);
    }
}

TEST(SoundRecipe, SequenceIsExactlyItsBeatsLongAndWrapsNotesOverTheLoopPoint) {
    // 4 beats at 240 bpm: one second. The note from beat 3.5 runs half a beat
    // past the end and comes back at the start.
    AudioClip clip = Synth(R"({"sequence": {"tempo": 240, "beats": 4,
        "instruments": {"organ": {"wave": "sine", "envelope": {"attack": 0.01, "release": 0.01}}},
        "notes": [{"pitch": "A4", "start": 3.5, "beats": 1, "instrument": "organ"}]}})");
    // A beat lasts 60 / 240 = 0.25 s. The note sounds from 0.875 s to 1.125 s, yet the clip stays
    // at one second: the last 0.125 s, about 5512 frames, is mixed in at the front.
    ASSERT_EQ(clip.frameCount(), 44100u);
    const size_t n = clip.frameCount();
    // Sounding across the seam, and continuous there.
    auto peak = [&](size_t from, size_t to) {
        int m = 0;
        for (size_t i = from; i < to; ++i) m = std::max(m, std::abs(int(clip.sample(i))));
        return m;
    };
    // A period of 440 Hz is about 100 frames, so 400 frames hold nearly four full swings and the
    // peak does not depend on the phase at the seam.
    EXPECT_GT(peak(0, 400), 20000);
    EXPECT_GT(peak(n - 400, n), 20000);
    int seam = std::abs(int(clip.sample(0)) - int(clip.sample(n - 1)));
    int steepest = 0;
    // The last 100 frames cover about one period, so they include the steepest step the sine
    // takes. The jump from the last frame back to the first may not exceed it by more than 2, an
    // allowance for rounding to whole samples.
    for (size_t i = n - 100; i < n; ++i) steepest = std::max(steepest, std::abs(int(clip.sample(i)) - int(clip.sample(i - 1))));
    EXPECT_LE(seam, steepest + 2);
    // Silent where the note is not: between its wrapped end (beat 0.5) and its start (beat 3.5).
    EXPECT_EQ(clip.sample(n / 2), 0);
}

TEST(SoundRecipe, BadRecipesNameTheFileAndThePlace) {
    struct Case {
        const char* text;
        const char* expected;
    };
    // The place is a path from the root "/", with array elements counted from 0. Text that isn't
    // valid JSON has no such path and is reported by line and column, both from 1: in the first
    // row the stray brace is the 14th character. The number out of range gets neither.
    const Case cases[] = {
        {R"({"layers": [ })", "bad.json: line 1, column 14: malformed JSON"},
        {R"([1, 2])", "bad.json: /: expected an object"},
        {R"({"volume": 1e999999})", "bad.json: malformed JSON: a number is out of range"},
        {R"({"layers": [{"wave": "sqare", "frequency": 1, "duration": 1}]})",
         "bad.json: /layers/0/wave: unknown waveform \"sqare\""},
        {R"({"layers": [{"wave": 3, "frequency": 1, "duration": 1}]})", "bad.json: /layers/0/wave: expected a waveform"},
        {R"({"layers": [{"frequency": 1, "duration": -0.5}]})",
         "bad.json: /layers/0/duration: expected a positive duration"},
        {R"({"layers": [{"frequency": 1, "duration": "long"}]})", "bad.json: /layers/0/duration: expected a number"},
        {R"({"layers": [{"frequency": 1}]})", "bad.json: /layers/0: missing \"duration\""},
        {R"({"layers": [{"duration": 1}]})", "bad.json: /layers/0: missing \"frequency\""},
        {R"({"layers": [{"frequency": [1, 2, 3], "duration": 1}]})", "bad.json: /layers/0/frequency: expected a frequency"},
        {R"({"layers": [{"frequency": [100, 0], "duration": 1}]})", "bad.json: /layers/0/frequency: expected a frequency above 0"},
        {R"({"layers": [{"frequency": 1, "duration": 1, "volume": "loud"}]})", "bad.json: /layers/0/volume: expected a number"},
        {R"({"layers": [{"frequency": 1, "duration": 1, "duty": 1}]})", "bad.json: /layers/0/duty: expected a duty cycle"},
        {R"({"layers": [{"frequency": 1, "duration": 1, "envelope": {"sustain": 2}}]})",
         "bad.json: /layers/0/envelope/sustain: expected a number of at most 1"},
        {R"({"layers": [{"frequency": 1, "duration": 1, "envelope": {"hold": 2}}]})",
         "bad.json: /layers/0/envelope/hold: unknown key \"hold\""},
        {R"({"layers": [{"frequency": 1, "duration": 1, "sweep": "log"}]})", "bad.json: /layers/0/sweep: unknown sweep"},
        {R"({"layers": [{"frequency": 1, "duration": 1}, {"frequency": 1, "duration": 61}]})",
         "bad.json: /layers/1/duration: longer than 60 seconds"},
        {R"({"layers": []})", "bad.json: /layers: expected a non-empty array"},
        {R"({"layers": {}})", "bad.json: /layers: expected a non-empty array"},
        {R"({"volume": 1})", "bad.json: /: expected either \"layers\" or \"sequence\""},
        {R"({"seed": -1, "layers": [{"frequency": 1, "duration": 1}]})", "bad.json: /seed: expected a whole number"},
        {R"({"sequence": {"tempo": 0, "beats": 4, "notes": []}})", "bad.json: /sequence/tempo: expected beats per minute"},
        {R"({"sequence": {"tempo": 120, "notes": []}})", "bad.json: /sequence: missing \"beats\""},
        {R"({"sequence": {"tempo": 120, "beats": 4, "notes": [{"pitch": "A4", "start": 0, "beats": 1, "instrument": "harp"}]}})",
         "bad.json: /sequence/notes/0/instrument: no instrument named \"harp\""},
        {R"({"sequence": {"tempo": 120, "beats": 4, "notes": [{"pitch": "H4", "start": 0, "beats": 1, "instrument": {}}]}})",
         "bad.json: /sequence/notes/0/pitch: unknown pitch \"H4\""},
        {R"({"sequence": {"tempo": 120, "beats": 4, "notes": [{"pitch": true, "start": 0, "beats": 1, "instrument": {}}]}})",
         "bad.json: /sequence/notes/0/pitch: expected a pitch name or a frequency"},
        {R"({"sequence": {"tempo": 120, "beats": 4, "notes": [{"pitch": 440, "start": 4, "beats": 1, "instrument": {}}]}})",
         "bad.json: /sequence/notes/0/start: the note starts after the loop ends"},
        {R"({"sequence": {"tempo": 120, "beats": 4, "notes": [{"pitch": 440, "start": 0, "beats": 0, "instrument": {}}]}})",
         "bad.json: /sequence/notes/0/beats: expected a positive number of beats"},
        {R"({"sequence": {"tempo": 120, "beats": 4, "instruments": {"a": {"wave": "flute"}}, "notes": []}})",
         "bad.json: /sequence/instruments/a/wave: unknown waveform"},
        {R"({"sequence": {"tempo": 120, "beats": 4, "instruments": {"a": {"duration": 1}}, "notes": []}})",
         "bad.json: /sequence/instruments/a/duration: unknown key"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            SoundRecipe::Parse(c.text, "bad.json", "bad");
            // Records the failure and goes on, so one recipe that wrongly loads does not hide the
            // rows after it.
            ADD_FAILURE() << "loaded";
        } catch (const LoadError& e) {
            // Looking backwards from position 0 can match only at the very start, so this is a
            // prefix test. Rows may leave off the end of a message, as "unknown sweep" does
            // without the value it names.
            EXPECT_EQ(std::string(e.what()).rfind(c.expected, 0), 0u) << e.what();
        }
    }

    // Each layer fine, but together too much to render at start.
    std::string heavy = R"({"layers": [)";
    // Eleven layers of 59 s keep within the 60 s limit for one layer but add up to 649 s, above
    // the total of 600. The comma goes before each layer but the first.
    for (int i = 0; i < 11; ++i) heavy += std::string(i ? "," : "") + R"({"frequency": 1, "duration": 59})";
    heavy += "]}";
    EXPECT_THROW(
        {
            try {
                SoundRecipe::Parse(heavy, "bad.json", "bad");
            } catch (const LoadError& e) {
                EXPECT_STREQ(e.what(), "bad.json: /: the layers add up to more than 600 seconds of sound");
                // Passes the error on after its text is checked; if it ended here, EXPECT_THROW
                // would see no exception and fail.
                throw;
            }
        },
        LoadError);
}

// Gives each test a folder of its own under the system's temporary directory. The process id and
// the test name are part of the path, so tests running at the same time do not see each other's
// files.
class SoundRecipeLibrary : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("zarnoth_sounds_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // The library looks in "sounds" below the folder it is given. The directory has to be
        // there before Write, because an ofstream does not create one.
        std::filesystem::create_directories(dir / "sounds");
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    // The stream is a temporary, closed at the end of the statement, so the text is on disk before
    // a test goes on to load the folder.
    void Write(const std::string& file, const std::string& text) { std::ofstream(dir / "sounds" / file) << text; }

    std::filesystem::path dir;
};

TEST_F(SoundRecipeLibrary, LoadsEveryRecipeAndSkipsBadOnesWithAnError) {
    Write("beep.json", R"({"layers": [{"frequency": 880, "duration": 0.1}]})");
    Write("broken.json", R"({"layers": [{"wave": "hum", "frequency": 1, "duration": 1}]})");
    Write("notes.txt", "not a recipe");
    engine::LogCapture log;
    AudioLibrary library;
    // Counts the recipes that loaded: broken.json fails and notes.txt is passed over for its
    // extension, without an error, as the single log entry below confirms.
    EXPECT_EQ(library.LoadFolder(dir), 1);
    EXPECT_EQ(library.names(), std::vector<std::string>{"beep"});
    ASSERT_NE(library.Find("beep"), nullptr);
    EXPECT_EQ(library.Find("beep")->frameCount(), 4410u);
    EXPECT_EQ(library.Find("broken"), nullptr);
    ASSERT_EQ(log.Count(engine::LogType::Error), 1);
    EXPECT_TRUE(log.Contains((dir / "sounds" / "broken.json").string() + ": /layers/0/wave: unknown waveform"));

    // No sounds folder: nothing to load, nothing to complain about.
    AudioLibrary empty;
    EXPECT_EQ(empty.LoadFolder(dir / "nowhere"), 0);
    // Still the one error from broken.json, so the missing folder added none.
    EXPECT_EQ(log.Count(engine::LogType::Error), 1);
}

TEST_F(SoundRecipeLibrary, ReplacingAClipKeepsTheOldOneAlive) {
    AudioLibrary library;
    // The reference is held across a second Add under the same name. The library must keep the
    // replaced clip in memory, since a caller may still be using it, while Find and size() see
    // just the new one.
    const AudioClip& first = library.Add(AudioClip("a", 1, std::vector<int16_t>(10)));
    library.Add(AudioClip("a", 1, std::vector<int16_t>(20)));
    EXPECT_EQ(first.frameCount(), 10u);
    EXPECT_EQ(library.Find("a")->frameCount(), 20u);
    EXPECT_EQ(library.size(), 1u);
}

TEST(SoundRecipeAssets, EveryShippedRecipeLoadsCleanly) {
    engine::LogCapture log;
    AudioLibrary library;
    const std::filesystem::path assets = ZARNOTH_ASSETS_DIR;
    size_t files = 0;
    for (const auto& e : std::filesystem::directory_iterator(assets / "sounds"))
        if (e.path().extension() == ".json") ++files;
    // The files are counted independently of the library, so a recipe that was skipped shows up as
    // a difference.
    EXPECT_EQ(library.LoadFolder(assets), int(files));
    // Turns each captured message into a failure, whatever its type, so a warning is enough to
    // fail the test.
    for (const auto& m : log.messages()) ADD_FAILURE() << m.message;

    for (const char* name : {"click", "shot", "hit", "explosion", "pickup", "music"}) {
        SCOPED_TRACE(name);
        const AudioClip* clip = library.Find(name);
        ASSERT_NE(clip, nullptr);
        ASSERT_FALSE(clip->empty());
        int peak = 0;
        for (int16_t s : clip->samples()) peak = std::max(peak, std::abs(int(s)));
        EXPECT_GT(peak, 2000);     // audible
        // A sample at the limit counts as clipped, since a mix that was cut off there looks just
        // like one that only touched it.
        EXPECT_LT(peak, 32767);    // and never clipped
        // Every sound starts and ends silent, so none of them clicks.
        for (int c = 0; c < clip->channels(); ++c) {
            EXPECT_LT(std::abs(clip->sample(0, c)), 64);
            EXPECT_LT(std::abs(clip->sample(clip->frameCount() - 1, c)), 64);
        }
        if (std::string(name) != "music") {
            EXPECT_LT(clip->length(), 1.0f);
        }
    }
    // The music loop: four bars at 120 bpm, and the seam between its end and
    // its start is no louder a step than its neighbours.
    const AudioClip& music = *library.Find("music");
    // 16 beats of 0.5 s make 8 s, or 352800 frames.
    EXPECT_EQ(music.frameCount(), 8u * 44100u);
    for (int c = 0; c < music.channels(); ++c) {
        int seam = std::abs(int(music.sample(0, c)) - int(music.sample(music.frameCount() - 1, c)));
        // Tighter than the check of the ends above: a last sample of 60 and a first of -60 would
        // each pass there but make a step of 120 here.
        EXPECT_LT(seam, 64);
    }
}

}  // namespace
