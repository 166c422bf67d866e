// The zarnoth executable itself: exit statuses, one-line errors, screenshots
// headless and, when a display is there, in the window.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

namespace fs = std::filesystem;

namespace {

struct RunResult {
    int status = -1;
    std::string err;
};

// Runs zarnoth with these arguments (shell-quoted by the caller's care: the
// tests pass only fixed words and temp paths).
RunResult Zarnoth(const std::string& args, const std::string& env = "") {
    fs::path errFile = fs::temp_directory_path() / ("zarnoth_err_" + std::to_string(::getpid()) + ".txt");
    std::string cmd = env + " '" + ZARNOTH_BINARY + "' " + args + " 2>'" + errFile.string() + "' >/dev/null";
    int raw = std::system(cmd.c_str());
    RunResult r;
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    if (FILE* f = std::fopen(errFile.c_str(), "r")) {
        char buf[4096];
        size_t n = std::fread(buf, 1, sizeof buf, f);
        r.err.assign(buf, n);
        std::fclose(f);
    }
    fs::remove(errFile);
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

}  // namespace

TEST(ZarnothCli, BadCommandLinesExitWithTwoAndOneLine) {
    for (const char* args : {"--frames -3", "--dt 0", "--headless --scene nosuch", "--unknown-flag"}) {
        RunResult r = Zarnoth(args);
        EXPECT_EQ(r.status, 2) << args << ": " << r.err;
        ASSERT_FALSE(r.err.empty()) << args;
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << args << " says more than one line: " << r.err;
    }
    EXPECT_EQ(Zarnoth("--help").status, 0);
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
    EXPECT_GT(agree, probes * 9 / 10) << agree << " of " << probes << " probe pixels agree";
    fs::remove(win);
    fs::remove(head);
}
