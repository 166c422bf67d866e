/*
 * Checks ParseCommandLine from three sides: lines that must fill the options, lines that must be
 * refused with a usable message, and the strict reading of numbers. Each case hands over the
 * arguments without a program name and looks at ok(), error or options of the result; the tests
 * share no state.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

using app::ParseCommandLine;

TEST(CommandLine, GoodLinesFillTheOptions) {
    // --summary is accepted here because --headless stands on the same line; without it the flag
    // is refused, as the bad lines below show.
    auto r = ParseCommandLine({"--headless", "--frames", "120", "--seed", "7", "--dt", "0.02", "--screenshot",
                               "out.png", "--prefs", "memory", "--assets", "/tmp/a", "--scene", "Game", "--level", "3",
                               "--autoplay", "--invincible", "--summary", "--video-ready", "--debug-overlay", "--adverts"});
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_TRUE(r.options.headless);
    EXPECT_EQ(r.options.frames, 120);
    EXPECT_EQ(r.options.seed, 7u);
    EXPECT_EQ(r.options.dt, 0.02f);
    EXPECT_EQ(r.options.screenshot, "out.png");
    EXPECT_EQ(r.options.prefs, "memory");
    EXPECT_EQ(r.options.assets, "/tmp/a");
    EXPECT_EQ(r.options.scene, "Game");
    EXPECT_EQ(r.options.level, 3);
    EXPECT_TRUE(r.options.autoplay && r.options.invincible && r.options.summary && r.options.videoReady);
    EXPECT_TRUE(r.options.debugOverlay && r.options.adverts);
    // An empty line shows the defaults: switches are off, and level and frames hold no value, so
    // an absent number can be told from a given one.
    EXPECT_FALSE(ParseCommandLine({}).options.adverts);
    EXPECT_FALSE(ParseCommandLine({}).options.debugOverlay);
    EXPECT_FALSE(ParseCommandLine({}).options.level.has_value());
    EXPECT_FALSE(ParseCommandLine({}).options.frames.has_value());
    EXPECT_FALSE(r.options.endless);
    EXPECT_FALSE(ParseCommandLine({}).options.endless);
    auto endless = ParseCommandLine({"--headless", "--endless", "--level", "4", "--autoplay", "--invincible", "--summary"});
    ASSERT_TRUE(endless.ok()) << endless.error;
    EXPECT_TRUE(endless.options.endless);
    EXPECT_EQ(endless.options.level, 4);
}

TEST(CommandLine, BadLinesSayWhyOnOneLine) {
    struct Case {
        std::vector<std::string> args;
        const char* mentions;
    };
    // Each refused line is paired with a text its error must contain. --endless with --scene
    // stands in both orders, since the clash must be found whichever flag comes first.
    const Case cases[] = {
        {{"--frames", "-3"}, "--frames"},   {{"--frames", "ten"}, "--frames"}, {{"--frames"}, "--frames"},
        {{"--dt", "0"}, "--dt"},            {{"--dt", "-1"}, "--dt"},          {{"--dt", "nan"}, "--dt"},
        {{"--seed", "-1"}, "--seed"},       {{"--scene"}, "--scene"},          {{"--screenshot"}, "--screenshot"},
        {{"--summary"}, "--summary needs --headless"},
        {{"--level", "0"}, "--level"},      {{"--level", "x"}, "--level"},     {{"--level"}, "--level"},
        {{"--fly"}, "unknown option '--fly'"}, {{"frames"}, "unknown option"},
        {{"--endless", "--scene", "Game"}, "--endless"}, {{"--scene", "Demo", "--endless"}, "--endless"},
        {{"--endless", "--summary"}, "--summary needs --headless"},
    };
    for (const Case& c : cases) {
        auto r = ParseCommandLine(c.args);
        EXPECT_FALSE(r.ok()) << c.args[0];
        EXPECT_NE(r.error.find(c.mentions), std::string::npos) << r.error;
        EXPECT_EQ(r.error.find('\n'), std::string::npos) << r.error;
    }
}

// Every numeric flag reads its whole argument the same strict way: a blank on
// either side, a plus sign or trailing junk is refused, so " -1" can no more
// wrap round the unsigned seed than "-1" can.
TEST(CommandLine, NumbersAreReadWholeTheSameWayForEveryFlag) {
    for (const char* flag : {"--frames", "--seed", "--dt", "--level"}) {
        // Eleven spellings for four flags make 44 refused lines; the empty string is among them
        // and must not be read as 0.
        for (const char* bad : {" 3", "3 ", "\t3", "3\n", "+3", " -1", "-1 ", "3x", "0x3", "", "3 4"}) {
            auto r = ParseCommandLine({flag, bad});
            EXPECT_FALSE(r.ok()) << flag << " '" << bad << "'";
            EXPECT_NE(r.error.find(flag), std::string::npos) << r.error;
        }
        // A plain 3 is in range for all four flags, so a refused "+3" or "3 " above fails for its
        // spelling and not for its value.
        auto good = ParseCommandLine({flag, "3"});
        EXPECT_TRUE(good.ok()) << flag << ": " << good.error;
    }
    // The seed takes the full 64 bits: 2^64 - 1 is still accepted, and one more is refused instead
    // of wrapping to 0.
    EXPECT_EQ(ParseCommandLine({"--seed", "18446744073709551615"}).options.seed, UINT64_MAX);
    EXPECT_FALSE(ParseCommandLine({"--seed", "18446744073709551616"}).ok());
    EXPECT_EQ(ParseCommandLine({"--dt", "5e-2"}).options.dt, 0.05f);
    EXPECT_FALSE(ParseCommandLine({"--dt", "inf"}).ok());
}
