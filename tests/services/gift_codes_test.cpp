/*
 * Checks that a gift code pays once, that a faulty table pays nothing, and that claim and coins
 * stay in step even when the process is killed. Tables go in as JSON text on the facade, a check
 * or redemption is started, and one frame later its callback has run. A claim is a key in the
 * preferences made of a prefix and the code, so tests read that key to see what was claimed. The
 * last two tests use a real file, because a claim has to outlive the world that made it.
 */
#include "services/gift_codes.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/random.h"
#include "services/api.h"
#include "services_fixture.h"
#include "shell/game_manager.h"

namespace {

using game::API;
using services_test::TempFolder;

// Builds the JSON for a table with one COIN reward per code. Amounts are texts, as the reader
// demands, and both order and repeated codes are kept, which the test for namesakes needs.
std::string Table(const std::vector<std::pair<std::string, std::string>>& codesAndCoins) {
    game::MyGiftCodeInfos table;
    for (const auto& [code, coins] : codesAndCoins) table.list.push_back({code, {{"COIN", coins}}});
    return table.ToJson();
}

// Keeps "no answer yet" apart from "answered with a failure": settled turns true in either
// callback, success just in the first.
struct Outcome {
    bool settled = false;
    bool success = false;
    std::string entry;
};

class GiftCodeTest : public services_test::ServicesFixture {
protected:
    // Runs one check to its end and returns the answer. The callbacks share ownership of the
    // outcome, so an answer arriving after this function has returned would still write to live
    // memory.
    Outcome Check(API& api, const std::string& code) {
        auto out = std::make_shared<Outcome>();
        api.CheckGiftCode(
            code,
            [out](std::string entry) {
                *out = {true, true, std::move(entry)};
            },
            [out] { *out = {true, false, {}}; });
        EXPECT_FALSE(out->settled);  // never inside the call
        Frames(1);
        EXPECT_TRUE(out->settled);
        return *out;
    }
};

TEST_F(GiftCodeTest, OnlyAnExactUnclaimedCodeSucceedsAndOnlyItIsMarked) {
    struct Case {
        const char* name;
        std::optional<std::string> table;
        const char* code;
        bool success;
    };
    const std::string table = Table({{"SPACE", "100"}, {"Ship2", "5"}});
    // The order matters, since all cases share one facade and one set of preferences. The second
    // case fails because the first has claimed SPACE, and Ship2 is already claimed when the empty
    // table is tried.
    const Case cases[] = {
        {"exact", table, "SPACE", true},
        {"again in the same run", table, "SPACE", false},
        {"another letter case", table, "space", false},
        {"a longer code", table, "SPACE ", false},
        {"not in the table", table, "NOPE", false},
        {"the second entry", table, "Ship2", true},
        {"no table", std::nullopt, "SPACE", false},
        {"an empty table", std::string(), "Ship2", false},
    };
    API& api = Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        api.giftCodeJson = c.table;
        const bool markedBefore = prefs.HasKey(std::string(API::kGiftCodeKeyPrefix) + c.code);
        const Outcome out = Check(api, c.code);
        EXPECT_EQ(out.success, c.success);
        // A failed check must neither add nor remove a mark. For the repeated SPACE the result is
        // false but the mark was there before, so it must still be there; for "space" it must stay
        // absent.
        EXPECT_EQ(prefs.HasKey(std::string(API::kGiftCodeKeyPrefix) + c.code), c.success || markedBefore);
        if (c.success) {
            EXPECT_EQ(engine::Json::parse(out.entry).at("key"), c.code);
        }
    }
}

TEST_F(GiftCodeTest, TheFirstEntryWithACodeWinsAndItsNamesakesCannotBeClaimedAfter) {
    API& api = Start();
    // Claims go by code and not by entry: the first TWICE pays 1, and its mark then blocks the
    // entry worth 2 as well.
    api.giftCodeJson = Table({{"TWICE", "1"}, {"TWICE", "2"}});
    const Outcome first = Check(api, "TWICE");
    ASSERT_TRUE(first.success);
    EXPECT_EQ(engine::Json::parse(first.entry).at("datas").at(0).at("Value"), "1");
    EXPECT_FALSE(Check(api, "TWICE").success);
}

TEST_F(GiftCodeTest, TheExampleTableReadsBackInItsOrder) {
    API& api = Start();
    const game::MyGiftCodeInfos example = game::MyGiftCodeInfos::FromJson(api.GetExampleGiftCode());
    ASSERT_EQ(example.list.size(), 2u);
    // Flattens an entry to texts such as "COIN 1000", so that one comparison covers type, amount
    // and order of the rewards.
    auto kinds = [](const game::MyGiftCodeInfo& e) {
        std::vector<std::string> out;
        for (const auto& d : e.datas) out.push_back(d.Type + " " + d.Value);
        return out;
    };
    EXPECT_EQ(kinds(example.list[0]), (std::vector<std::string>{"COIN 1000", "HEART 1"}));
    EXPECT_EQ(kinds(example.list[1]), (std::vector<std::string>{"HEART 2", "COIN 2000"}));
    EXPECT_NE(example.list[0].key, example.list[1].key);
}

TEST_F(GiftCodeTest, ABadTableNamesThePlaceAndRewardsNothing) {
    struct Case {
        const char* name;
        std::string table;
        const char* place;
    };
    // Each case pairs a table with the text the log must contain, mostly the path to the faulty
    // member. One bad entry spoils the whole table: in the case built with Table, the sound GIFT
    // entry worth 10 is not paid because another entry has no datas. The last two cases are about
    // size and depth, with 10,485,760 filler characters and 10,000 nested arrays.
    const Case cases[] = {
        {"not JSON", R"({"list": [)", "giftCodeJson: line 1"},
        {"a list that is no list", R"({"list": {}})", "giftCodeJson: /list: expected an array"},
        {"a key that is a number", R"({"list": [{"key": 7, "datas": []}]})", "giftCodeJson: /list/0/key: expected a text"},
        {"an amount given as a number", R"({"list": [{"key": "GIFT", "datas": [{"Type": "COIN", "Value": 5}]}]})",
         "/list/0/datas/0/Value: expected a text"},
        {"a huge amount", R"({"list": [{"key": "GIFT", "datas": [{"Type": "COIN", "Value": "99999999999999999999"}]}]})",
         "/list/0/datas/0/Value: expected an amount"},
        {"a negative amount", R"({"list": [{"key": "GIFT", "datas": [{"Type": "COIN", "Value": "-5"}]}]})",
         "/list/0/datas/0/Value"},
        {"an unknown reward", R"({"list": [{"key": "GIFT", "datas": [{"Type": "GEMS", "Value": "5"}]}]})",
         "/list/0/datas/0/Type"},
        {"a member given twice", R"({"list": [{"key": "GIFT", "key": "OTHER", "datas": []}]})",
         "giftCodeJson: /list/0: 'key' is given twice"},
        {"a bad entry after the good one", Table({{"GIFT", "10"}}).insert(9, R"({"key": "X"},)"),
         "/list/0/datas: missing"},
        {"ten megabytes", R"({"list": [], "pad": ")" + std::string(10 << 20, 'x') + "\"}", "bytes is more than"},
        {"nested too deep", std::string(10000, '[') + std::string(10000, ']'), "nested deeper"},
    };
    API& api = Start();
    // A balance other than zero shows both a wrong payment and a reset to zero.
    game::GameManager::Instance().coin = 50;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.Clear();
        api.giftCodeJson = c.table;
        // Three states are told apart: empty means the callback never ran, otherwise it holds the
        // answer. The callback shares ownership, so it may outlive this round of the loop.
        auto paid = std::make_shared<std::optional<bool>>();
        api.RedeemGiftCode("GIFT", [paid](bool ok) { *paid = ok; });
        Frames(1);
        ASSERT_TRUE(paid->has_value());
        EXPECT_FALSE(**paid);
        EXPECT_TRUE(log.Contains(c.place));
        EXPECT_TRUE(log.Contains("no gift code is given"));
        EXPECT_FALSE(prefs.HasKey("MyAPIGiftCodeGIFT"));
        EXPECT_EQ(game::GameManager::Instance().coin, 50);
    }
}

TEST_F(GiftCodeTest, ACodeIsClaimedOnceAcrossARestart) {
    TempFolder folder;
    const std::string path = folder.File("prefs.sqlite");
    const std::string table = Table({{"ONCE", "250"}});
    // Each run opens the file anew with a fresh world, which stands for a restart. Run 0 pays 250;
    // run 1 is refused and must find the same 250, neither 0 nor 500.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        engine::Preferences file(path);
        ASSERT_TRUE(file.persistent());
        engine::World w;
        w.SetPreferences(&file);
        auto* api = w.CreateObject("API")->AddComponent<API>();
        api->giftCodeJson = table;
        game::GameManager::Instance();
        w.Frame(0.02f);  // the game manager has read the stored coins
        std::optional<bool> paid;
        api->RedeemGiftCode("ONCE", [&](bool ok) { paid = ok; });
        w.Frame(0.02f);
        ASSERT_TRUE(paid);
        EXPECT_EQ(*paid, run == 0);
        EXPECT_EQ(game::GameManager::Instance().coin, 250);
        EXPECT_EQ(file.GetInt("coin"), 250);
    }
}

// A child redeems a long table code after code while the parent kills it at
// some moment; whatever the moment, every claimed code has paid and no
// unclaimed one has.
TEST_F(GiftCodeTest, AKillAtAnyMomentLeavesEachRewardWhollyGivenOrNotAtAll) {
    TempFolder folder;
    const std::string path = folder.File("prefs.sqlite");
    // There are enough codes to keep the child busy for a while; all of them together would come
    // to 300 * 7 = 2100 coins.
    constexpr int kCodes = 300;
    constexpr int kCoinsEach = 7;
    std::vector<std::pair<std::string, std::string>> codes;
    for (int i = 0; i < kCodes; ++i) codes.emplace_back("CODE" + std::to_string(i), std::to_string(kCoinsEach));
    const std::string table = Table(codes);

    // A fixed seed repeats the same series of delays, though the point the child has reached when
    // killed still depends on scheduling.
    engine::Random::Seed(15);
    int claimedBefore = 0;
    for (int round = 0; round < 16; ++round) {
        SCOPED_TRACE(round);
        const int delayMicros = engine::Random::Range(0, 80000);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child opens the preferences itself, after the fork, so no open file is shared with
        // the parent. It leaves through _exit: returning from the test body would run the
        // destructor of its copy of the folder, which deletes the directory the parent still
        // needs.
        if (child == 0) {
            engine::Log::SetEcho(false);
            engine::Preferences file(path);
            engine::World w;
            w.SetPreferences(&file);
            auto* api = w.CreateObject("API")->AddComponent<API>();
            api->giftCodeJson = table;
            game::GameManager::Instance();
            w.Frame(0.02f);  // the game manager has read the stored coins, as in the game
            // The file carries over from round to round, so codes claimed earlier are refused here
            // and the child moves on to new ones.
            for (int i = 0; i < kCodes; ++i) {
                api->RedeemGiftCode(codes[size_t(i)].first, nullptr);
                w.Frame(0.02f);
                file.EndFrame();
            }
            ::_exit(0);
        }
        ::usleep(useconds_t(delayMicros));
        ::kill(child, SIGKILL);
        // Waiting makes sure the child is gone before the parent opens the file, and it reaps the
        // process. A child that had already finished is still there to be waited for, so the kill
        // and the wait work in that case too.
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);

        engine::Preferences file(path);
        ASSERT_TRUE(file.persistent());
        int claimed = 0;
        for (const auto& [code, coins] : codes) claimed += file.HasKey(std::string(API::kGiftCodeKeyPrefix) + code);
        // The invariant under test: 12 claimed codes, for example, must go with exactly 84 coins.
        // Fewer would mean a mark without its payment, more a payment without its mark.
        EXPECT_EQ(file.GetInt("coin", 0), claimed * kCoinsEach);
        // A claim must not be lost by a later kill, so the count may stay equal or grow but never
        // fall.
        EXPECT_GE(claimed, claimedBefore);
        claimedBefore = claimed;
    }
}

}  // namespace
