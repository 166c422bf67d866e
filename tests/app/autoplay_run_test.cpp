// Unattended runs of the shipped maps through the zarnoth executable: the
// built-in pilot in the ship's test mode clears each map and kills its boss;
// without the test mode a run ends won or lost, never timed out. The runs name
// no frame count: a summarised run goes on until the level is decided.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <tuple>

namespace {

struct Summary {
    std::string line;
    bool ran = false;

    std::string Field(const std::string& key) const {
        const std::string tag = "\"" + key + "\": ";
        const size_t at = line.find(tag);
        if (at == std::string::npos) return {};
        size_t from = at + tag.size();
        size_t to = line.find_first_of(",}", from);
        std::string v = line.substr(from, to - from);
        if (v.size() >= 2 && v.front() == '"') v = v.substr(1, v.size() - 2);
        return v;
    }
};

// A summarised headless run with these arguments.
Summary RunWith(const std::string& args) {
    const std::string cmd = std::string("'") + ZARNOTH_BINARY + "' --headless --summary " + args + " 2>/dev/null";
    Summary s;
    FILE* out = ::popen(cmd.c_str(), "r");
    if (!out) return s;
    char buf[4096];
    while (std::fgets(buf, sizeof buf, out))
        if (buf[0] == '{') s.line = buf;
    s.ran = ::pclose(out) == 0;
    return s;
}

Summary RunLevel(int level, bool invincible) {
    return RunWith("--level " + std::to_string(level) + " --autoplay" + (invincible ? " --invincible" : "") +
                   " --seed 1");
}

class AutoplayRun : public ::testing::TestWithParam<int> {};

TEST_P(AutoplayRun, InvinciblePilotClearsTheMapAndKillsTheBoss) {
    const Summary s = RunLevel(GetParam(), true);
    ASSERT_TRUE(s.ran) << s.line;
    EXPECT_EQ(s.Field("level"), std::to_string(GetParam())) << s.line;
    EXPECT_EQ(s.Field("result"), "complete") << s.line;
    EXPECT_EQ(s.Field("boss_killed"), "true") << s.line;
    EXPECT_GE(std::stoi(s.Field("waves")), 4) << s.line;
    // The level-complete panel paid half the score.
    EXPECT_EQ(std::stoi(s.Field("coins")), std::stoi(s.Field("score")) / 2) << s.line;
}

TEST_P(AutoplayRun, MortalPilotEndsWonOrLost) {
    const Summary s = RunLevel(GetParam(), false);
    ASSERT_TRUE(s.ran) << s.line;
    const std::string result = s.Field("result");
    EXPECT_TRUE(result == "complete" || result == "gameover") << s.line;
}

// The sanitizer build runs ten times slower: there a few maps stand for all
// (the first, the first with dives, meteors and space ships, the barriers).
#if defined(__SANITIZE_ADDRESS__)
INSTANTIATE_TEST_SUITE_P(ShippedMaps, AutoplayRun, ::testing::Values(1, 4, 6));
#else
INSTANTIATE_TEST_SUITE_P(ShippedMaps, AutoplayRun, ::testing::Range(1, 13));
#endif

// A slow machine or a hitch makes long frames (the window loop allows up to
// 0.1 s): the ship's bullets then jump farther than an enemy is deep in one
// frame, and must still hit, so every wave ends and the map is cleared.
using SlowFrame = std::tuple<int, float, int>;  // map, step, seed
class SlowFrameRun : public ::testing::TestWithParam<SlowFrame> {};

TEST_P(SlowFrameRun, InvinciblePilotStillClearsTheMap) {
    const auto [level, dt, seed] = GetParam();
#if defined(__SANITIZE_ADDRESS__)
    // Under the sanitizer a run costs many times more: the two longest steps
    // and two seeds there, every case in the release suite.
    if ((dt != 0.05f && dt != 0.1f) || (seed != 1 && seed != 5)) GTEST_SKIP() << "release suite only";
#endif
    char step[32];
    std::snprintf(step, sizeof step, "%g", double(dt));
    const std::string args = "--level " + std::to_string(level) + " --autoplay --invincible --seed " +
                             std::to_string(seed) + " --dt " + step;
    const Summary s = RunWith(args);
    ASSERT_TRUE(s.ran) << args << "\n" << s.line;
    EXPECT_EQ(s.Field("result"), "complete") << args << "\n" << s.line;
    EXPECT_GT(std::stoi(s.Field("score")), 0) << s.line;
}

INSTANTIATE_TEST_SUITE_P(ShippedMaps, SlowFrameRun,
                         ::testing::Combine(::testing::Values(1, 2, 3), ::testing::Values(0.04f, 0.05f, 0.08f, 0.1f),
                                            ::testing::Values(1, 2, 3, 4, 5)),
                         [](const ::testing::TestParamInfo<SlowFrame>& info) {
                             return "Map" + std::to_string(std::get<0>(info.param)) + "_Dt" +
                                    std::to_string(int(std::get<1>(info.param) * 1000 + 0.5f)) + "ms_Seed" +
                                    std::to_string(std::get<2>(info.param));
                         });

}  // namespace
