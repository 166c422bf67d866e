/*
 * Turns the argument list into an Options value or a single error message. The argv overload
 * copies the arguments into strings and hands them to the vector overload, which walks them once
 * from left to right. Numeric values pass through ParseNumber for their form and are then held to
 * the option's own range. Rules that join two options are checked after the walk, so the order of
 * options on the line does not matter. The first error ends the parse, and an option given twice
 * keeps its last value.
 */
#include "app/command_line.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace app {
namespace {

// Every number on the line is read the same way: the whole argument, digits
// (and for seconds a fraction or exponent) only, no blanks, no sign but a
// leading '-' where the type can hold one. A parser that skips blanks lets
// " -1" wrap round an unsigned type.
template <class T>
bool ParseNumber(const std::string& s, T& out) {
    if (s.empty()) return false;
    const char* end = s.data() + s.size();
    auto [ptr, ec] = std::from_chars(s.data(), end, out);
    // from_chars stops at the first character it cannot use and still reports success: "12x"
    // yields 12 with ptr on the 'x'. Comparing with end refuses that. A number too large for T
    // comes back as an error code, never as a wrapped value.
    return ec == std::errc() && ptr == end;
}

bool ParseWhole(const std::string& s, long long& out) { return ParseNumber(s, out); }

bool ParseUnsigned(const std::string& s, uint64_t& out) { return ParseNumber(s, out); }

bool ParseSeconds(const std::string& s, float& out) {
    double d = 0;
    // from_chars reads "inf" and "nan" as valid doubles, so the finite check has to be made apart
    // from the parse.
    if (!ParseNumber(s, d) || !std::isfinite(d)) return false;
    out = float(d);
    return true;
}

}  // namespace

// The defaults quoted in this text are set elsewhere: 600 frames is kDefaultHeadlessFrames, 10
// minutes is kSummaryGameSeconds, and the seed of 1 and the step of 1/60 stand in GameApp::Run.
// Change them together.
const char* UsageText() {
    return "usage: zarnoth [options]\n"
           "  --headless          no window and no sound\n"
           "  --frames N          run N frames, then exit (headless default: 600)\n"
           "  --seed S            seed the random generator (headless default: 1)\n"
           "  --dt SECONDS        fixed step per frame (headless default: 1/60)\n"
           "  --screenshot FILE   write the last frame as PNG\n"
           "  --prefs PATH|memory the preferences store (headless default: memory)\n"
           "  --assets DIR        load assets from DIR\n"
           "  --scene NAME        start with this scene\n"
           "  --level N           start level N straight away\n"
           "  --endless           start endless play straight away, from map 1 or the map\n"
           "                      --level names; it goes round every shipped map. With\n"
           "                      --summary the run ends once it is back at its first map\n"
           "                      after a full round (\"complete\"), or when the ship is\n"
           "                      lost, a map fails to load, --frames run out or, without\n"
           "                      --frames, after 10 minutes of game time per shipped map\n"
           "  --input FILE        scripted input, one action a line: FRAME click NAME,\n"
           "                      FRAME tap X Y, FRAME drag X1 Y1 X2 Y2 STEPS, FRAME key NAME\n"
           "                      (canvas pixels of 1080x1920, y up; '#' starts a comment)\n"
           "  --autoplay          a built-in pilot flies the ship\n"
           "  --invincible        the ship is spared every hit: rams, enemy bullets and\n"
           "                      hostile items (this run only, never stored)\n"
           "  --summary           print one JSON line about the run at exit (headless); without\n"
           "                      --frames it runs until the level is won, lost or fails to load,\n"
           "                      or 10 minutes of game time (an endless run: see --endless);\n"
           "                      its frame-time median and p99 come from a fixed-size\n"
           "                      histogram of 2% buckets, within 1% of the exact nearest-rank\n"
           "                      values; an endless run adds \"endless\", \"start_map\",\n"
           "                      \"maps_passed\", \"wraps\" (times round from the last map to\n"
           "                      map 1) and \"map\" (the one in play, 0 before the first loads)\n"
           "  --video-ready       the advert stand-in offers a rewarded video\n"
           "  --debug-overlay     show the latest log messages on top of the game\n"
           "  --adverts           the advert stand-in also loads banners and interstitials\n"
           "  --help              this text\n"
           "A window run (no --headless) seeds from the system's randomness, steps by the\n"
           "real clock (unless --frames or --dt), and keeps its preferences in\n"
           "$XDG_DATA_HOME/zarnoth/ (~/.local/share/zarnoth/) unless --prefs names another.\n"
           "Without --scene the game opens on its home screen; --level, --endless or\n"
           "--invincible starts the game scene straight away.\n";
}

// After a failure the result still holds the options read up to that point, so a caller has to
// look at ok() before using them.
ParseResult ParseCommandLine(const std::vector<std::string>& args) {
    ParseResult r;
    Options& o = r.options;
    auto fail = [&](std::string why) {
        r.error = std::move(why);
        return r;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument whatever it looks like and moves i past it, so the loop does not
        // read it again as an option. In "--frames --seed 5" the text "--seed" becomes the frame
        // count and is refused as no number. At the end of the line it returns false and leaves
        // out as it was.
        auto value = [&](std::string& out) -> bool {
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            // Parsing goes on after this, so a mistake later on the line is still reported instead
            // of the help.
            o.help = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--frames") {
            long long n = 0;
            if (!value(v)) return fail("--frames needs a number of frames");
            // The type is signed, so "-5" parses and is then refused by the range. The upper bound
            // also keeps the cast below within a 32-bit long.
            if (!ParseWhole(v, n) || n < 0 || n > 1000000000LL)
                return fail("--frames takes a whole number of 0 or more, not '" + v + "'");
            o.frames = long(n);
        } else if (a == "--seed") {
            uint64_t s = 0;
            if (!value(v)) return fail("--seed needs a number");
            // The full 64-bit range is allowed; a minus sign fails in the parse, since the type is
            // unsigned.
            if (!ParseUnsigned(v, s)) return fail("--seed takes a whole number of 0 or more, not '" + v + "'");
            o.seed = s;
        } else if (a == "--dt") {
            float s = 0;
            if (!value(v)) return fail("--dt needs a number of seconds");
            // The test is on the float, after narrowing: "1e-60" is above 0 as a double but
            // becomes 0 here and is refused. A step of 0 would also break the division that turns
            // game time into a frame count in GameApp::Run.
            if (!ParseSeconds(v, s) || !(s > 0) || s > 10)
                return fail("--dt takes a number of seconds above 0 and at most 10, not '" + v + "'");
            o.dt = s;
        } else if (a == "--screenshot") {
            // An empty argument is refused because an empty string in Options means the option was
            // not given. The other text options below follow the same rule.
            if (!value(o.screenshot) || o.screenshot.empty()) return fail("--screenshot needs a file name");
        } else if (a == "--prefs") {
            if (!value(o.prefs) || o.prefs.empty()) return fail("--prefs needs a file name or 'memory'");
        } else if (a == "--assets") {
            if (!value(o.assets) || o.assets.empty()) return fail("--assets needs a folder");
        } else if (a == "--scene") {
            if (!value(o.scene) || o.scene.empty()) return fail("--scene needs a scene name");
        } else if (a == "--input") {
            if (!value(o.input) || o.input.empty()) return fail("--input needs a file name");
        } else if (a == "--level") {
            long long n = 0;
            if (!value(v)) return fail("--level needs a level number");
            // Only a fixed range is checked here, as the parser does not look at the assets;
            // GameApp::Run compares the level with the number of shipped maps.
            if (!ParseWhole(v, n) || n < 1 || n > 9999) return fail("--level takes a level number from 1, not '" + v + "'");
            o.level = int32_t(n);
        } else if (a == "--endless") {
            o.endless = true;
        } else if (a == "--autoplay") {
            o.autoplay = true;
        } else if (a == "--invincible") {
            o.invincible = true;
        } else if (a == "--summary") {
            o.summary = true;
        } else if (a == "--video-ready") {
            o.videoReady = true;
        } else if (a == "--debug-overlay") {
            o.debugOverlay = true;
        } else if (a == "--adverts") {
            o.adverts = true;
        } else {
            // Bare words end up here too: there are no positional arguments.
            return fail("unknown option '" + a + "' (see --help)");
        }
    }
    // The summary times the simulation frame by frame, which only the fixed
    // headless loop does.
    if (o.summary && !o.headless) return fail("--summary needs --headless");
    // Endless play is the game scene's; another first scene has no maps to go round.
    if (o.endless && !o.scene.empty()) return fail("--endless plays the game scene; it takes no --scene");
    return r;
}

ParseResult ParseCommandLine(int argc, char** argv) {
    std::vector<std::string> args;
    // Starts at 1 because argv[0] is the program's name.
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    return ParseCommandLine(args);
}

}  // namespace app
