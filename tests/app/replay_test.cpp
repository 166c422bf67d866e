// Replays: an unattended run of each shipped map with a fixed seed, reduced
// to one hash of what matters (when each wave starts, the score, the coins,
// where the ship and every live bullet are every 600 frames, and how the run
// ends). The hash is committed below, so any change to any result shows at
// once, on any machine that builds the game: the simulation uses only the
// engine's own trigonometry and exactly rounded arithmetic.
//
// A change that is meant to alter play (new content, retuned shots) changes
// these hashes too: the failure prints the new one to put in the table. A new
// map is one more row.
#include <gtest/gtest.h>

#include <bit>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "shipped_scene_fixture.h"

#include "app/auto_pilot.h"
#include "app/play_on_start.h"
#include "app/run_summary.h"
#include "bullets/qev_bullet.h"
#include "engine/game_object.h"
#include "player/bullet.h"
#include "shell/game_manager.h"
#include "stage/load_map.h"

namespace {

struct Replay {
    int32_t map;
    uint64_t hash;
};

void PrintTo(const Replay& r, std::ostream* os) { *os << "map " << r.map; }

// One row per shipped map.
const Replay kReplays[] = {
    {1, 0x31C686274C645241ull},
    {2, 0x3FE1865DCB56FDC9ull},
    {3, 0xE315E2E55C1DCA16ull},
    {4, 0xDE027A4D0A8D17FAull},
    {5, 0x6CCA2103BD106AABull},
    {6, 0x74CFD680783CD3E0ull},
    {7, 0xD1730C6C33457452ull},
    {8, 0x4D3F3F0ACFB6BC8Full},
    {9, 0xEE2E2B963519E466ull},
    {10, 0xCF5A94C1F1089380ull},
    {11, 0x61F647B330AF14A5ull},
    {12, 0xF16705245B109FD9ull},
};

// The longest a run may take before it counts as stuck (ten minutes of play).
constexpr int kMaxFrames = 60 * 600;
constexpr int kSampleEvery = 600;

class Fnv {
public:
    void Add(uint64_t v) {
        for (int i = 0; i < 8; ++i) {
            h_ ^= (v >> (8 * i)) & 0xFF;
            h_ *= 0x100000001B3ull;
        }
    }
    void Add(float v) { Add(uint64_t(std::bit_cast<uint32_t>(v))); }
    void Add(engine::Vec3 v) {
        Add(v.x);
        Add(v.y);
        Add(v.z);
    }
    uint64_t value() const { return h_; }

private:
    uint64_t h_ = 0xCBF29CE484222325ull;
};

class ReplayTest : public ShippedSceneFixture, public ::testing::WithParamInterface<Replay> {
protected:
    ~ReplayTest() override { app::PlayOnStart::request = {std::nullopt, false}; }

    // The whole run, as the command line's --autoplay --invincible runs it.
    uint64_t Run(int32_t map, std::string& story) {
        app::PlayOnStart::request = app::PlayOnStart::Request{map, true};
        // The wave count is the stage runner's own static: a test that played
        // a map before in this process leaves it at that map's last wave, and
        // the first wave's start would then go unrecorded.
        game::LoadMap::currentWave = 0;
        scenes.LoadScene("Game");
        world.CreateObject("PlayOnStart")->AddComponent<app::PlayOnStart>();
        world.CreateObject("AutoPilot")->AddComponent<app::AutoPilot>();
        Fnv hash;
        int32_t wave = game::LoadMap::currentWave;
        int frame = 0;
        for (; frame < kMaxFrames && app::RunSummary::Outcome() == app::RunSummary::Result::Running; ++frame) {
            world.Frame(1.0f / 60.0f);
            if (game::LoadMap::currentWave != wave) {
                wave = game::LoadMap::currentWave;
                hash.Add(uint64_t(frame) << 32 | uint32_t(wave));
                story += "wave " + std::to_string(wave) + " at frame " + std::to_string(frame) + "\n";
            }
            if (frame % kSampleEvery == 0) Sample(hash, frame, story);
        }
        Sample(hash, frame, story);
        hash.Add(uint64_t(app::RunSummary::Outcome()));
        return hash.value();
    }

    void Sample(Fnv& hash, int frame, std::string& story) {
        int32_t score = 0, coins = 0;
        engine::Vec3 ship{};
        if (game::GameManager::HasInstance()) {
            game::GameManager& gm = game::GameManager::Instance();
            coins = gm.coin;
            if (game::GamePlayManager* gpm = gm.gamePlayManager.Get()) score = gpm->score;
            if (game::PlayerController* pc = gm.playerController.Get()) ship = pc->transform().position();
        }
        hash.Add(uint64_t(frame));
        hash.Add(uint64_t(uint32_t(score)) << 32 | uint32_t(coins));
        hash.Add(ship);
        // Every bullet in flight, the ship's and the patterns', in the
        // world's own order.
        size_t live = 0;
        qev_.clear();
        world.FindObjectsOfType(qev_);
        for (game::QevBullet* b : qev_)
            if (b->gameObject().activeInHierarchy() && b->Shooting()) {
                hash.Add(b->transform().position());
                ++live;
            }
        ship_.clear();
        world.FindObjectsOfType(ship_);
        for (game::Bullet* b : ship_)
            if (b->gameObject().activeInHierarchy()) {
                hash.Add(b->transform().position());
                ++live;
            }
        hash.Add(uint64_t(live));
        char line[160];
        std::snprintf(line, sizeof line, "frame %d: score %d, coins %d, ship (%.4f, %.4f), %zu bullets\n", frame,
                      int(score), int(coins), double(ship.x), double(ship.y), live);
        story += line;
    }

    std::vector<game::QevBullet*> qev_;
    std::vector<game::Bullet*> ship_;
};

TEST_P(ReplayTest, ARunWithAFixedSeedGivesTheCommittedHash) {
    const Replay& row = GetParam();
    std::string story;
    const uint64_t got = Run(row.map, story);
    ASSERT_EQ(app::RunSummary::Outcome(), app::RunSummary::Result::Complete) << story;
    char text[64];
    std::snprintf(text, sizeof text, "0x%016" PRIX64 "ull", got);
    EXPECT_EQ(got, row.hash) << "map " << row.map << " now replays to {" << row.map << ", " << text
                             << "}; if the change is meant to alter play, put that in the table.\n"
                             << story;
}

class ReplayTable : public ShippedSceneFixture {};

TEST_F(ReplayTable, EveryShippedMapHasARow) {
    const int32_t maps = game::LoadMap::ShippedMapCount(resources);
    for (int32_t map = 1; map <= maps; ++map) {
        bool found = false;
        for (const Replay& row : kReplays) found = found || row.map == map;
        EXPECT_TRUE(found) << "Map" << map << " has no row in kReplays: add {" << map
                           << ", 0} and run this test to learn its hash";
    }
}

INSTANTIATE_TEST_SUITE_P(ShippedMaps, ReplayTest, ::testing::ValuesIn(kReplays),
                         [](const ::testing::TestParamInfo<Replay>& info) {
                             return "Map" + std::to_string(info.param.map);
                         });

}  // namespace
