// Unattended runs of the shipped maps through the zarnoth executable: the
// built-in pilot in the ship's test mode clears each map and kills its boss;
// without the test mode a run ends won or lost, never timed out. The runs name
// no frame count: a summarised run goes on until the level is decided.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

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

Summary RunLevel(int level, bool invincible) {
    const std::string cmd = std::string("'") + ZARNOTH_BINARY + "' --headless --level " + std::to_string(level) +
                            " --autoplay" + (invincible ? " --invincible" : "") +
                            " --seed 1 --summary 2>/dev/null";
    Summary s;
    FILE* out = ::popen(cmd.c_str(), "r");
    if (!out) return s;
    char buf[4096];
    while (std::fgets(buf, sizeof buf, out))
        if (buf[0] == '{') s.line = buf;
    s.ran = ::pclose(out) == 0;
    return s;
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

INSTANTIATE_TEST_SUITE_P(ShippedMaps, AutoplayRun, ::testing::Values(1, 2, 3));

}  // namespace
