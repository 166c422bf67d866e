// The zarnoth executable itself: exit statuses, one-line errors, screenshots
// headless and, when a display is there, in the window.
#include <gtest/gtest.h>

#include "engine/preferences.h"
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

namespace fs = std::filesystem;

namespace {

struct RunResult {
    int status = -1;
    std::string err;
    std::string out;
};

// Runs zarnoth with these arguments (shell-quoted by the caller's care: the
// tests pass only fixed words and temp paths).
RunResult Zarnoth(const std::string& args, const std::string& env = "") {
    fs::path errFile = fs::temp_directory_path() / ("zarnoth_err_" + std::to_string(::getpid()) + ".txt");
    fs::path outFile = fs::temp_directory_path() / ("zarnoth_out_" + std::to_string(::getpid()) + ".txt");
    std::string cmd = env + " '" + ZARNOTH_BINARY + "' " + args + " 2>'" + errFile.string() + "' >'" +
                      outFile.string() + "'";
    int raw = std::system(cmd.c_str());
    RunResult r;
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    auto slurp = [](const fs::path& p, std::string& into) {
        if (FILE* f = std::fopen(p.c_str(), "r")) {
            char buf[4096];
            size_t n = 0;
            while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) into.append(buf, n);
            std::fclose(f);
        }
    };
    slurp(errFile, r.err);
    slurp(outFile, r.out);
    fs::remove(errFile);
    fs::remove(outFile);
    return r;
}

struct Image {
    int w = 0, h = 0;
    std::vector<unsigned char> px;
    bool Load(const fs::path& p) {
        int n = 0;
        unsigned char* data = stbi_load(p.c_str(), &w, &h, &n, 3);
        if (!data) return false;
        px.assign(data, data + size_t(w) * h * 3);
        stbi_image_free(data);
        return true;
    }
};

// Share of probe pixels of the window picture that agree with the same spot
// of the headless one (drawn at the default portrait size).
double Agreement(const Image& a, const Image& b) {
    int probes = 0, agree = 0;
    for (int y = 3; y < a.h; y += 7)
        for (int x = 3; x < a.w; x += 7) {
            size_t i = (size_t(y) * a.w + x) * 3;
            size_t j = (size_t(y * b.h / a.h) * b.w + size_t(x * b.w / a.w)) * 3;
            int d = std::abs(a.px[i] - b.px[j]) + std::abs(a.px[i + 1] - b.px[j + 1]) +
                    std::abs(a.px[i + 2] - b.px[j + 2]);
            ++probes;
            agree += d < 90;
        }
    return probes ? double(agree) / probes : 0;
}

// The same unattended run in the window and headless, both pictured at the
// given frame; the window run goes to the real display.
void ExpectWindowMatchesHeadless(const std::string& run, long frames, const char* what) {
    std::string id = std::to_string(::getpid());
    fs::path win = fs::temp_directory_path() / ("zarnoth_win_" + id + ".png");
    fs::path head = fs::temp_directory_path() / ("zarnoth_head_" + id + ".png");
    const std::string common = run + " --seed 1 --frames " + std::to_string(frames);
    RunResult w = Zarnoth(common + " --dt 0.016666668 --prefs memory --screenshot '" + win.string() + "'",
                          "ASAN_OPTIONS=detect_leaks=0");
    ASSERT_EQ(w.status, 0) << w.err;
    RunResult h = Zarnoth(common + " --headless --screenshot '" + head.string() + "'");
    ASSERT_EQ(h.status, 0) << h.err;
    Image a, b;
    ASSERT_TRUE(a.Load(win)) << w.err;
    ASSERT_TRUE(b.Load(head));
    EXPECT_GT(Agreement(a, b), 0.9) << what;
    fs::remove(win);
    fs::remove(head);
}

// The shipped assets with the maps replaced by the given stage scripts
// (Map1, Map2, ... in order); removed with the object.
struct TempAssets {
    fs::path dir;
    explicit TempAssets(const std::vector<std::string>& maps) {
        static int serial = 0;
        dir = fs::temp_directory_path() / ("zarnoth_assets_" + std::to_string(::getpid()) + "_" + std::to_string(++serial));
        fs::remove_all(dir);
        fs::create_directories(dir / "Maps");
        for (const auto& entry : fs::directory_iterator(ZARNOTH_ASSETS_DIR))
            if (entry.path().filename() != "Maps") fs::create_symlink(entry.path(), dir / entry.path().filename());
        for (size_t i = 0; i < maps.size(); ++i) {
            std::FILE* f = std::fopen((dir / "Maps" / ("Map" + std::to_string(i + 1) + ".txt")).c_str(), "w");
            if (!f) continue;
            std::fputs(maps[i].c_str(), f);
            std::fclose(f);
        }
    }
    ~TempAssets() { fs::remove_all(dir); }
    std::string arg() const { return "--assets '" + dir.string() + "'"; }
};

constexpr const char* kOneWaveMap = "tile=One\nbonus=0,0\n[0,3,3,4,0,1,1][1,3,4,4,0.3,1,1]\n";

fs::path WriteTemp(const std::string& name, const std::string& text) {
    fs::path p = fs::temp_directory_path() / (std::to_string(::getpid()) + "_" + name);
    std::FILE* f = std::fopen(p.c_str(), "w");
    if (f) {
        std::fputs(text.c_str(), f);
        std::fclose(f);
    }
    return p;
}

}  // namespace

TEST(ZarnothCli, BadCommandLinesExitWithTwoAndOneLine) {
    for (const char* args :
         {"--frames -3", "--dt 0", "--headless --scene nosuch", "--unknown-flag", "--headless --endless --scene Game"}) {
        RunResult r = Zarnoth(args);
        EXPECT_EQ(r.status, 2) << args << ": " << r.err;
        ASSERT_FALSE(r.err.empty()) << args;
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << args << " says more than one line: " << r.err;
    }
    EXPECT_EQ(Zarnoth("--help").status, 0);
    EXPECT_EQ(Zarnoth("--headless --frames 2 --debug-overlay").status, 0);
}

// The level range comes from the maps that ship, and a bad scripted-input
// line is a bad command line naming the file and the line.
TEST(ZarnothCli, LevelsBeyondTheShippedMapsAndBadInputLinesExitWithTwo) {
    TempAssets two({kOneWaveMap, kOneWaveMap});
    RunResult r = Zarnoth(two.arg() + " --headless --frames 2 --level 3");
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_NE(r.err.find("1 to 2"), std::string::npos) << r.err;
    EXPECT_EQ(Zarnoth(two.arg() + " --headless --frames 2 --level 2").status, 0);

    const fs::path bad = WriteTemp("bad_input.txt", "# walk\n10 click Start\n20 tap 540\n");
    r = Zarnoth("--headless --frames 2 --input '" + bad.string() + "'");
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_NE(r.err.find(bad.string() + ":3:"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
    fs::remove(bad);
    r = Zarnoth("--headless --frames 2 --input /nonexistent/walk.txt");
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_NE(r.err.find("/nonexistent/walk.txt"), std::string::npos) << r.err;
}

// A map whose stage script cannot be read ends a summarised run at once with
// an error result, not a ten-minute timeout.
// The menu walk as a scripted input file, headless: home, the level list,
// level 1, one article bought in the pre-level shop, start; the summary ends
// in game play with the price spent.
TEST(ZarnothCli, AnInputFileWalksTheMenusIntoPlay) {
    const fs::path prefs = fs::temp_directory_path() / ("zarnoth_walk_" + std::to_string(::getpid()) + ".sqlite");
    fs::remove(prefs);
    const fs::path walk = WriteTemp("walk.txt",
                                    "# home -> level select -> level 1 -> shop\n"
                                    "10 click Start\n40 click Level1\n70 click Bullet1\n"
                                    "100 click Buy\n130 click Start   # the shop's start\n");
    {
        engine::Preferences store(prefs.string());
        store.SetInt("coin", 300);
        store.Save();
    }
    RunResult r = Zarnoth("--headless --frames 400 --summary --prefs '" + prefs.string() + "' --input '" + walk.string() + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("\"screen\": \"GAMEPLAY\""), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\"level\": 1"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\"coin\": 150"), std::string::npos) << "the 150-coin article was bought: " << r.out;
    {
        engine::Preferences store(prefs.string());
        EXPECT_EQ(store.GetInt("coin"), 150);
    }
    fs::remove(walk);
    fs::remove(prefs);
}

TEST(ZarnothCli, SummaryOfAFailingStageScriptSaysError) {
    TempAssets broken({"tile=One\nthis is no wave\n"});
    RunResult r = Zarnoth(broken.arg() + " --headless --level 1 --summary");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("\"result\": \"error\""), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\"screen\": \"SELECTLEVEL\""), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\"state\": \""), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\"coin\": 0"), std::string::npos) << r.out;
    const size_t at = r.out.find("\"frames\": ");
    ASSERT_NE(at, std::string::npos) << r.out;
    EXPECT_LT(std::stol(r.out.substr(at + 10)), 600) << r.out;
}

TEST(ZarnothCli, HeadlessRunWritesTheLastFrame) {
    fs::path png = fs::temp_directory_path() / ("zarnoth_headless_" + std::to_string(::getpid()) + ".png");
    RunResult r = Zarnoth("--headless --frames 5 --seed 3 --screenshot '" + png.string() + "'");
    EXPECT_EQ(r.status, 0) << r.err;
    Image img;
    ASSERT_TRUE(img.Load(png));
    EXPECT_EQ(img.w, 1080);
    EXPECT_EQ(img.h, 1920);
    fs::remove(png);
}

// The window and the headless rasterizer draw the same frame: nearly every
// probe pixel of the window agrees with the same spot of the headless image
// (which is drawn at the default portrait size).
TEST(ZarnothCli, WindowScreenshotMatchesHeadlessLayout) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    std::string id = std::to_string(::getpid());
    fs::path win = fs::temp_directory_path() / ("zarnoth_win_" + id + ".png");
    fs::path head = fs::temp_directory_path() / ("zarnoth_head_" + id + ".png");
    // The X and D-Bus client libraries keep caches until exit that the leak
    // checker of a sanitizer build would report against no known module; our
    // own code's leaks are checked in process by the other tests.
    RunResult w = Zarnoth("--scene Welcome --frames 5 --dt 0.016666668 --seed 3 --prefs memory --screenshot '" +
                              win.string() + "'",
                          "ASAN_OPTIONS=detect_leaks=0");
    ASSERT_EQ(w.status, 0) << w.err;
    Image a;
    ASSERT_TRUE(a.Load(win)) << w.err;
    RunResult h = Zarnoth("--scene Welcome --headless --frames 5 --seed 3 --screenshot '" + head.string() + "'");
    ASSERT_EQ(h.status, 0) << h.err;
    Image b;
    ASSERT_TRUE(b.Load(head));
    // Both are portrait 9:16 with no bars.
    ASSERT_EQ(a.w * 16, a.h * 9);
    EXPECT_GT(Agreement(a, b), 0.9);
    fs::remove(win);
    fs::remove(head);
}

// Mid-wave of map 3: the ship firing, the wave's enemies and the head-up
// display, in the window as headless.
TEST(ZarnothCli, WindowShowsAWaveInPlay) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    ExpectWindowMatchesHeadless("--level 3 --autoplay --invincible", 1500, "mid-wave");
}

// A one-wave map won by the pilot: the run's summary says when the
// level-complete panel is up, and the window shows it there with the score
// and the coins paid.
TEST(ZarnothCli, WindowShowsTheLevelCompletePanel) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    TempAssets assets({kOneWaveMap});
    const std::string run = assets.arg() + " --level 1 --autoplay --invincible";
    RunResult s = Zarnoth(run + " --headless --seed 1 --frames 6000 --summary");
    ASSERT_EQ(s.status, 0) << s.err;
    ASSERT_NE(s.out.find("\"result\": \"complete\""), std::string::npos) << s.out;
    const size_t at = s.out.find("\"frames\": ");
    ASSERT_NE(at, std::string::npos) << s.out;
    const long frames = std::stol(s.out.substr(at + 10));
    ExpectWindowMatchesHeadless(run, frames + 30, "the level-complete panel");
}

namespace {
// Map 1 in play: the ship paused, resumed, and a rocket fired. The rocket
// explodes 0.3 s of real time after the click's press animation.
constexpr const char* kPauseResumeRocket = "400 click PauseButton\n430 click Resume\n480 click RocketButton\n";
// The ship flown up and then across into the first wave: a ram ends the run.
constexpr const char* kRamTheWave = "600 drag 540 360 540 1400 90\n720 drag 540 1390 900 1480 40\n";

std::string SummaryField(const std::string& summary, const std::string& key) {
    const std::string tag = "\"" + key + "\": ";
    const size_t at = summary.find(tag);
    if (at == std::string::npos) return "";
    const size_t end = summary.find_first_of(",}", at);
    return summary.substr(at + tag.size(), end - at - tag.size());
}
}  // namespace

// An input file pauses (the run ends while paused when cut there), resumes
// and fires a rocket: the summary's rocket count is one down from the two a
// map starts with.
TEST(ZarnothCli, InputFilePausesResumesAndFiresARocketInMapOne) {
    const fs::path walk = WriteTemp("pause_rocket.txt", kPauseResumeRocket);
    const std::string run = "--headless --level 1 --invincible --summary --input '" + walk.string() + "'";
    RunResult paused = Zarnoth(run + " --frames 420");
    ASSERT_EQ(paused.status, 0) << paused.err;
    EXPECT_EQ(SummaryField(paused.out, "state"), "\"PAUSE\"") << paused.out;
    EXPECT_EQ(SummaryField(paused.out, "rocket"), "2") << paused.out;
    RunResult done = Zarnoth(run + " --frames 600");
    ASSERT_EQ(done.status, 0) << done.err;
    EXPECT_EQ(SummaryField(done.out, "state"), "\"PLAY\"") << done.out;
    EXPECT_EQ(SummaryField(done.out, "rocket"), "1") << done.out;
    fs::remove(walk);
}

// Endless play from the command line goes through every map in order, the
// last one won on its boss's death, and round to the map it started from,
// where a summarised run ends; --frames cuts it short, before the first map
// has loaded ("map": 0) or in it. Level runs keep their line as it was.
TEST(ZarnothCli, EndlessRunGoesRoundEveryMapAndEndsWhereItStarted) {
    const std::string bossMap = "tile=One\nbonus=0,0\n[0,3,3,4,0,1,1]\n;\ntile=boss\nboss=0\n";
    TempAssets three({kOneWaveMap, kOneWaveMap, bossMap});
    const std::string run = three.arg() + " --headless --endless --autoplay --invincible --seed 1 --summary";
    struct Case {
        std::string extra, result, level, startMap, passed, wraps, map;
    };
    const Case cases[] = {
        {"", "\"complete\"", "1", "1", "3", "1", "1"},
        {" --level 2", "\"complete\"", "2", "2", "3", "1", "2"},
        {" --level 3", "\"complete\"", "3", "3", "3", "1", "3"},
        {" --frames 30", "\"timeout\"", "1", "1", "0", "0", "0"},
        {" --frames 300", "\"timeout\"", "1", "1", "0", "0", "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.extra);
        RunResult r = Zarnoth(run + c.extra);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << r.out;
        EXPECT_EQ(SummaryField(r.out, "result"), c.result) << r.out;
        EXPECT_EQ(SummaryField(r.out, "level"), c.level) << r.out;
        EXPECT_EQ(SummaryField(r.out, "endless"), "true") << r.out;
        EXPECT_EQ(SummaryField(r.out, "start_map"), c.startMap) << r.out;
        EXPECT_EQ(SummaryField(r.out, "maps_passed"), c.passed) << r.out;
        EXPECT_EQ(SummaryField(r.out, "wraps"), c.wraps) << r.out;
        EXPECT_EQ(SummaryField(r.out, "map"), c.map) << r.out;
        EXPECT_EQ(SummaryField(r.out, "screen"), "\"GAMEPLAY\"") << r.out;
        if (c.passed != "0") {
            EXPECT_EQ(SummaryField(r.out, "boss_killed"), "true") << r.out;
        }
    }
    RunResult level = Zarnoth(three.arg() + " --headless --level 1 --autoplay --invincible --seed 1 --summary");
    ASSERT_EQ(level.status, 0) << level.err;
    EXPECT_EQ(SummaryField(level.out, "result"), "\"complete\"") << level.out;
    EXPECT_EQ(level.out.find("endless"), std::string::npos) << level.out;
    EXPECT_EQ(level.out.find("maps_passed"), std::string::npos) << level.out;
}

// The pause panel and a rocket's blast, in the window as headless.
TEST(ZarnothCli, WindowShowsThePausePanelAndARocketBlast) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    const fs::path walk = WriteTemp("pause_rocket_win.txt", kPauseResumeRocket);
    const std::string run = "--level 1 --invincible --input '" + walk.string() + "'";
    ExpectWindowMatchesHeadless(run, 425, "the pause panel");
    ExpectWindowMatchesHeadless(run, 516, "a rocket's blast");
    fs::remove(walk);
}

// A ram with no coins ends on the game-over panel, and with a rewarded video
// ready on the continue offer; each pictured once it has unfolded.
TEST(ZarnothCli, WindowShowsTheGameOverAndContinuePanels) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    const fs::path walk = WriteTemp("ram_win.txt", kRamTheWave);
    const std::string run = "--level 1 --input '" + walk.string() + "'";
    RunResult s = Zarnoth(run + " --headless --seed 1 --summary --frames 3000");
    ASSERT_EQ(s.status, 0) << s.err;
    ASSERT_EQ(SummaryField(s.out, "result"), "\"gameover\"") << s.out;
    const long frames = std::stol(SummaryField(s.out, "frames"));
    ExpectWindowMatchesHeadless(run, frames + 40, "the game-over panel");
    ExpectWindowMatchesHeadless(run + " --video-ready", frames + 40, "the continue panel");
    fs::remove(walk);
}

namespace {
// The last line of a stderr text (without its line end).
std::string LastLine(const std::string& err) {
    std::string text = err;
    while (!text.empty() && text.back() == '\n') text.pop_back();
    const size_t at = text.rfind('\n');
    return at == std::string::npos ? text : text.substr(at + 1);
}

// True when stderr holds exactly one line.
bool OneLine(const std::string& err) { return !err.empty() && err.find('\n') == err.size() - 1; }
}  // namespace

// Odd paths on the command line are bad command lines, never a crash: a
// symlink loop, a name too long for the file system, a folder we may not
// enter, a scene name past the file system's limit.
TEST(ZarnothCli, OddPathsAreBadCommandLines) {
    fs::path dir = fs::temp_directory_path() / ("zarnoth_odd_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "locked" / "assets");
    fs::create_symlink(dir / "loop", dir / "loop");
    fs::permissions(dir / "locked", fs::perms::none);
    const bool root = ::geteuid() == 0;  // permissions do not stop root
    const struct {
        std::string args;
        bool skip;
    } cases[] = {
        {"--assets '" + (dir / "loop").string() + "'", false},
        {"--assets '" + (dir / "loop" / "scenes").string() + "'", false},
        {"--assets '" + (dir / std::string(300, 'n')).string() + "'", false},
        {"--assets '" + (dir / "locked" / "assets").string() + "'", root},
        {"--scene " + std::string(256, 's'), false},
        {"--scene " + std::string(4000, 's'), false},
        {"--scene " + std::string(255, 's') + "/x", false},
    };
    for (const auto& c : cases) {
        if (c.skip) continue;
        RunResult r = Zarnoth("--headless --frames 1 " + c.args);
        EXPECT_EQ(r.status, 2) << c.args.substr(0, 80) << ": " << r.err;
        EXPECT_TRUE(OneLine(r.err)) << r.err;
    }
    fs::permissions(dir / "locked", fs::perms::owner_all);
    fs::remove_all(dir);
}

// Runs a shell line with zarnoth's stderr captured; the line's own
// redirections of stdout stand.
RunResult ShellRun(const std::string& line) {
    fs::path errFile = fs::temp_directory_path() / ("zarnoth_shell_err_" + std::to_string(::getpid()) + ".txt");
    const std::string cmd = "sh -c \"" + line + "\" 2>'" + errFile.string() + "'";
    int raw = std::system(cmd.c_str());
    RunResult r;
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    if (FILE* f = std::fopen(errFile.c_str(), "r")) {
        char buf[4096];
        while (size_t n = std::fread(buf, 1, sizeof buf, f)) r.err.append(buf, n);
        std::fclose(f);
    }
    fs::remove(errFile);
    return r;
}

// A write that fails is a failed run, said in one line naming what was not
// written: the screenshot, the summary, the last save of the preferences.
TEST(ZarnothCli, FailedWritesAreFailures) {
    if (!fs::is_character_file("/dev/full")) GTEST_SKIP() << "no /dev/full";
    const std::string bin = "'" + std::string(ZARNOTH_BINARY) + "' --headless --frames 3 ";
    const struct {
        std::string line;
        const char* says;
    } cases[] = {
        {bin + "--screenshot /dev/full", "screenshot '/dev/full'"},
        {bin + "--summary >/dev/full", "summary"},
        {bin + "--summary >&-", "summary"},
    };
    for (const auto& c : cases) {
        RunResult r = ShellRun(c.line);
        EXPECT_EQ(r.status, 1) << c.line << ": " << r.err;
        // The game's own log may come first; the failure is the one line of the app.
        const std::string last = LastLine(r.err);
        EXPECT_EQ(last.rfind("zarnoth: ", 0), 0u) << c.line << ": " << r.err;
        EXPECT_EQ(r.err.find("zarnoth: "), r.err.rfind("zarnoth: ")) << c.line << ": " << r.err;
        EXPECT_NE(last.find(c.says), std::string::npos) << c.line << ": " << r.err;
    }
    EXPECT_TRUE(fs::is_character_file("/dev/full")) << "a failed write replaced the device";

    // The file-size limit stands in for a full disk once the store exists: the
    // game's writes fail while it plays (one warning), and the exit says what
    // the last save lost.
    fs::path store = fs::temp_directory_path() / ("zarnoth_full_" + std::to_string(::getpid()) + ".sqlite");
    fs::remove(store);
    ASSERT_EQ(Zarnoth("--headless --frames 3 --prefs '" + store.string() + "'").status, 0);
    RunResult r = ShellRun("trap '' XFSZ; ulimit -f 1; " + bin + "--prefs '" + store.string() + "'");
    EXPECT_EQ(r.status, 1) << r.err;
    ASSERT_FALSE(r.err.empty());
    const std::string last = LastLine(r.err);
    EXPECT_NE(last.find(store.string()), std::string::npos) << r.err;
    EXPECT_NE(last.find("'coin'"), std::string::npos) << r.err;
    EXPECT_NE(last.find("not saved"), std::string::npos) << r.err;
    for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(store.string() + suffix);
}

// Outside text in a message reaches the terminal escaped: a scene name, an
// unknown option, and a line of a stage script.
TEST(ZarnothCli, ControlCharactersAreEscapedInMessages) {
    TempAssets assets({"tile=One\nbonus=0,0\n[0,3,\033[2J3,4,0,1,1]\n"});
    const struct {
        std::string args;
        int status;
    } cases[] = {
        {"--headless --scene 'x\033]0;t\007y'", 2},
        {"'--fly\033[2J'", 2},
        {"--headless --frames 300 --level 1 " + assets.arg(), -1},
    };
    for (const auto& c : cases) {
        RunResult r = Zarnoth(c.args);
        if (c.status >= 0) {
            EXPECT_EQ(r.status, c.status) << r.err;
            EXPECT_TRUE(OneLine(r.err)) << r.err;
        }
        EXPECT_EQ(r.err.find('\033'), std::string::npos) << r.err;
        EXPECT_TRUE(r.err.find("\\x1b") != std::string::npos || r.err.find("\\x1B") != std::string::npos) << r.err;
    }
}

namespace {
// The advert test panel's four buttons, and the advert stand-in's screen.
constexpr const char* kAdvertWalk =
    "5 click BtnShowBanner\n10 click AdvertBanner\n15 click BtnHideBanner\n20 click BtnShowFull\n"
    "25 click AdvertVisit\n230 click AdvertClose\n240 click BtnShowVideo\n245 click AdvertVisit\n"
    "250 click AdvertClose\n";

std::vector<std::string> AnalyticsNames(const fs::path& file) {
    std::vector<std::string> names;
    std::FILE* f = std::fopen(file.c_str(), "r");
    if (!f) return names;
    char line[4096];
    while (std::fgets(line, sizeof line, f)) {
        const std::string l = line;
        const std::string tag = "\"name\":\"";
        const size_t at = l.find(tag);
        if (at != std::string::npos) names.push_back(l.substr(at + tag.size(), l.find('"', at + tag.size()) - at - tag.size()));
    }
    std::fclose(f);
    return names;
}
}  // namespace

TEST(ZarnothCli, AdvertTestPanelRunsHeadlessFromAnInputFileAndLogsEachAdvertEvent) {
    const fs::path walk = WriteTemp("advert_walk.txt", kAdvertWalk);
    const fs::path state = fs::temp_directory_path() / ("zarnoth_state_" + std::to_string(::getpid()));
    fs::remove_all(state);
    RunResult r = Zarnoth("--headless --scene TestAds --adverts --video-ready --frames 300 --input '" + walk.string() + "'",
                          "XDG_STATE_HOME='" + state.string() + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(AnalyticsNames(state / "zarnoth" / "analytics.jsonl"),
              (std::vector<std::string>{"banner_open", "banner_click", "full_open", "full_click", "video_open",
                                        "video_click"}));
    fs::remove_all(state);
    fs::remove(walk);
}

TEST(ZarnothCli, WindowShowsTheAdvertStandInOverTheTestPanel) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    const fs::path walk = WriteTemp("advert_walk_win.txt", kAdvertWalk);
    const fs::path state = fs::temp_directory_path() / ("zarnoth_state_win_" + std::to_string(::getpid()));
    ::setenv("XDG_STATE_HOME", state.c_str(), 1);
    const std::string run = "--scene TestAds --adverts --video-ready --input '" + walk.string() + "'";
    ExpectWindowMatchesHeadless(run, 8, "the banner under the panel");
    ExpectWindowMatchesHeadless(run, 100, "an interstitial counting down");
    ::unsetenv("XDG_STATE_HOME");
    fs::remove_all(state);
    fs::remove(walk);
}

// The demo game's title, and its play after a tap: the window draws the 4:3
// view where headless does, ships, bullets and texts alike.
TEST(ZarnothCli, WindowShowsTheDemoTitleAndPlay) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    ExpectWindowMatchesHeadless("--scene Demo", 20, "the demo's title");
    const fs::path tap = WriteTemp("demo_tap.txt", "3 tap 540 700\n");
    ExpectWindowMatchesHeadless("--scene Demo --input '" + tap.string() + "'", 200, "the demo in play");
    fs::remove(tap);
}

// The showcase with its first pattern firing: label, buttons, shooter,
// target and bullets land in the window where headless puts them.
TEST(ZarnothCli, WindowShowsTheShowcase) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    ExpectWindowMatchesHeadless("--scene Showcase", 150, "the showcase");
}

// The cast in the window as headless: a meteor wave, a space-enemy wave sliding in and firing, and the boss of each
// of maps 4 to 12 in its fight, each on a map of that one wave.
namespace {
struct CastPicture {
    const char* what;
    std::string map;
    long frames;
};
void PrintTo(const CastPicture& c, std::ostream* os) { *os << c.what; }

std::vector<CastPicture> CastPictures() {
    std::vector<CastPicture> out = {
        {"a meteor wave",
         "tile=Rocks\nthienthach=1\nspeed=0.8\nbonus=0,0\n[0,4,0,0,0,1,1][1,6,2,2,0.3,1,1][2,8,4,0,0.6,1,1][0,4,6,1,0.9,1,1]\n",
         260},
        {"a space-enemy wave", "tile=Ships\ntype=3\nbonus=0,0\n[6,6,1,1,0,1,1][6,6,5,1,0.5,1,-1][6,6,3,2,1,1,1]\n", 330},
    };
    static const char* const kBosses[] = {"the boss of map 4",  "the boss of map 5",  "the boss of map 6",
                                          "the boss of map 7",  "the boss of map 8",  "the boss of map 9",
                                          "the boss of map 10", "the boss of map 11", "the boss of map 12"};
    // Map n fights boss n - 1: in the fight, its patterns in the air.
    for (int n = 4; n <= 12; ++n) out.push_back({kBosses[n - 4], "tile=Boss\nboss=" + std::to_string(n - 1) + "\n", 560});
    return out;
}

class CastWindow : public ::testing::TestWithParam<CastPicture> {};
}  // namespace

TEST_P(CastWindow, AgreesWithHeadless) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    TempAssets assets({GetParam().map});
    ExpectWindowMatchesHeadless(assets.arg() + " --level 1 --autoplay --invincible", GetParam().frames,
                                GetParam().what);
}

INSTANTIATE_TEST_SUITE_P(Cast, CastWindow, ::testing::ValuesIn(CastPictures()));

namespace {

// The menu screens in the window and headless, each reached by scripted
// clicks from the home screen and pictured once its opening has settled.
struct MenuPicture {
    const char* name;
    const char* walk;  // the --input file's lines
    long frames;
};

class WindowMenus : public ::testing::TestWithParam<MenuPicture> {};

TEST_P(WindowMenus, AgreeWithTheHeadlessPicture) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    const MenuPicture& m = GetParam();
    const fs::path walk = WriteTemp(std::string("menu_") + m.name + ".txt", m.walk);
    ExpectWindowMatchesHeadless("--input '" + walk.string() + "'", m.frames, m.name);
    fs::remove(walk);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, WindowMenus,
    ::testing::Values(MenuPicture{"Home", "", 40}, MenuPicture{"LevelSelect", "10 click Start\n", 60},
                      MenuPicture{"PreLevelShop", "10 click Start\n40 click Level1\n", 100},
                      MenuPicture{"ShopScreen", "10 click Shop\n", 60},
                      MenuPicture{"Settings", "10 click Settings\n", 80}),
    [](const ::testing::TestParamInfo<MenuPicture>& i) { return std::string(i.param.name); });

}  // namespace
