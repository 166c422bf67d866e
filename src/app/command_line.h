#pragma once
// zarnoth's command line. Parsing is strict: anything it does not understand
// is an error with a one-line reason, and the program exits with status 2.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
    bool headless = false;
    std::optional<long> frames;     // run this many frames, then exit
    std::optional<uint64_t> seed;   // the random generator's seed
    std::optional<float> dt;        // fixed step in seconds
    std::string screenshot;         // write the last frame here as PNG
    std::string prefs;              // a store file, "memory", or empty for the default
    std::string assets;             // assets folder, empty for the default
    std::string scene;              // first scene, empty for the default
    std::string input;              // a scripted input file, empty for none
    std::optional<int32_t> level;   // start this level straight away
    bool endless = false;           // endless play straight away, from `level` or map 1
    bool autoplay = false;          // the built-in pilot flies the ship
    bool invincible = false;        // the ship's test mode, for this run only
    bool summary = false;           // one JSON line about the run at exit
    bool videoReady = false;        // the advert stand-in has a rewarded video ready
    bool debugOverlay = false;      // the on-screen log over the first scene, in any build
    bool adverts = false;           // the advert stand-in loads banners and interstitials
    bool help = false;
};

struct ParseResult {
    Options options;
    std::string error;  // empty when the line was good
    bool ok() const { return error.empty(); }
};

ParseResult ParseCommandLine(const std::vector<std::string>& args);
ParseResult ParseCommandLine(int argc, char** argv);
const char* UsageText();

}  // namespace app
