/*
 * Reads the shell's tuning data from the shipped JSON asset and from small inline texts, and
 * checks that parsing gives either a filled config or a load error naming the file and the JSON
 * path. A parsed config is also written out and read back, and the power table is asked for levels
 * beyond both of its ends. The last test covers the helper that strips carriage returns from text.
 */
#include "shell/game_config.h"

#include <gtest/gtest.h>

#include "engine/resources.h"
#include "shell/text_util.h"

namespace {

using game::GameConfig;

TEST(GameConfig, ShippedAssetHasAFactorForEveryPowerLevelOfTheShop) {
    engine::Resources resources(ZARNOTH_ASSETS_DIR);
    auto text = resources.LoadText("config/GameConfig.json");
    ASSERT_TRUE(text);
    GameConfig c = GameConfig::Parse(*text, "config/GameConfig.json");
    EXPECT_GT(c.dataGame.Health, 0);
    EXPECT_GE(c.dataGame.Rocket, 0);
    EXPECT_GE(c.dataGame.Mana, 0);
    // Levels 0 (none bought) to the last one the shop prices.
    ASSERT_FALSE(c.dataGame.pricePower.empty());
    // Were the price table longer, the shop would sell levels that PowerFactor clamps onto the
    // last factor, so the two sizes have to agree.
    EXPECT_EQ(c.dataGame.valuePower.size(), c.dataGame.pricePower.size());
    for (float f : c.dataGame.valuePower) EXPECT_GT(f, 0.0f);
}

TEST(GameConfig, PowerFactorIsClampedToTheTable) {
    game::DataGame d;
    d.valuePower = {1.0f, 1.5f, 2.0f};
    struct Case {
        int32_t level;
        float factor;
    };
    // Three entries make 0 to 2 the valid levels: 3 and 1 << 30 both read the last factor, 2.0,
    // while -1 and INT32_MIN read the first, 1.0.
    for (const Case& c : {Case{0, 1.0f}, Case{1, 1.5f}, Case{2, 2.0f}, Case{3, 2.0f}, Case{1 << 30, 2.0f},
                          Case{-1, 1.0f}, Case{INT32_MIN, 1.0f}})
        EXPECT_EQ(d.PowerFactor(c.level), c.factor) << c.level;
}

TEST(GameConfig, BadTuningDataNamesTheFileAndThePlace) {
    struct Case {
        const char* text;
        const char* message;
    };
    // Array places count from zero, so the "x" in [1, "x"] is entry 1. The cut-off text has 13
    // characters, which puts its error at column 14, one past the end.
    const Case cases[] = {
        {R"({"dataGame": {"Health": "three", "valuePower": [1]}})", "cfg.json: /dataGame/Health: expected a whole number"},
        {R"({"dataGame": {"Health": -1, "valuePower": [1]}})", "cfg.json: /dataGame/Health: must be 0 or more"},
        {R"({"dataGame": {"valuePower": []}})", "cfg.json: /dataGame/valuePower: needs at least one entry"},
        {R"({"dataGame": {"valuePower": [1, "x"]}})", "cfg.json: /dataGame/valuePower/1: expected a number"},
        {R"({"dataGame": {"Lives": 3}})", "cfg.json: /dataGame/Lives: unknown key"},
        {R"({"isConfig": true})", "cfg.json: /dataGame: missing"},
        {R"({"dataGame": )", "cfg.json: line 1, column 14: malformed JSON"},
    };
    for (const Case& c : cases) {
        try {
            GameConfig::Parse(c.text, "cfg.json");
            // Reached only when Parse did not throw.
            ADD_FAILURE() << "accepted " << c.text;
        } catch (const engine::LoadError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

TEST(GameConfig, RoundTripsThroughJson) {
    GameConfig c = GameConfig::Parse(R"({"isConfig": true, "dataGame": {"Health": 4, "Rocket": 1, "Mana": 7,
        "pricePower": [0, 100], "valuePower": [1, 1.25]}})", "cfg.json");
    GameConfig back = GameConfig::FromJson(c.ToJson(), "again");
    EXPECT_EQ(back.dataGame.Health, 4);
    EXPECT_EQ(back.dataGame.Mana, 7);
    // 1 and 1.25 are exact in binary, so the floats can be compared for equality.
    EXPECT_EQ(back.dataGame.valuePower, (std::vector<float>{1.0f, 1.25f}));
    EXPECT_TRUE(back.isConfig);
}

TEST(TextUtil, RemoveCarriageReturns) {
    EXPECT_EQ(game::TextUtil::RemoveCarriageReturns("a\r\nb"), "a\nb");
    // A null pointer counts as empty text.
    EXPECT_EQ(game::TextUtil::RemoveCarriageReturns(static_cast<const char*>(nullptr)), "");
    EXPECT_EQ(game::TextUtil::RemoveCarriageReturns("ca-app-pub-1/2"), "ca-app-pub-1/2");
    EXPECT_EQ(game::TextUtil::RemoveCarriageReturns(std::string_view("\r\r")), "");
}

}  // namespace
