/*
 * Calls the sound manager with no audio backend present and reads back the clip and volume left on
 * its sources. The checks run in sequence on one manager, so a call that should do nothing is seen
 * by the previous clip still being there.
 */
#include <gtest/gtest.h>

#include "engine/audio_source.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/world.h"
#include "shell/sound_manager.h"

namespace {

class SoundManagerPlayTest : public ::testing::Test {
protected:
    SoundManagerPlayTest() {
        sm = world.CreateObject("Sound")->AddComponent<game::SoundManager>();
        sm->clipPlayerDie = "die";
        sm->clipBonusBullet = "bonus";
        sm->clipEnemyHit = "hit";
        sm->clipEnemyDie = "boom";
        sm->bullets = {"shot1", "shot2"};
    }
    engine::LogCapture log;
    engine::World world;
    game::SoundManager* sm = nullptr;
};

TEST_F(SoundManagerPlayTest, EachOperationPutsItsClipOnItsSource) {
    sm->PlayPlayerSound(0);
    EXPECT_EQ(sm->playerSource()->clip(), "die");
    sm->PlayPlayerSound(1);
    EXPECT_EQ(sm->playerSource()->clip(), "bonus");
    // Index 7 selects no player sound, so the clip from the call before stays.
    sm->PlayPlayerSound(7);
    EXPECT_EQ(sm->playerSource()->clip(), "bonus");

    sm->PlayEnemySound(0);
    EXPECT_EQ(sm->enemySource(0)->clip(), "hit");
    EXPECT_FLOAT_EQ(sm->enemySource(0)->volume(), game::SoundManager::kEnemyHitVolume);
    sm->PlayEnemySound(1);
    EXPECT_EQ(sm->enemySource(0)->clip(), "boom");
    EXPECT_FLOAT_EQ(sm->enemySource(0)->volume(), game::SoundManager::kEnemyDieVolume);
    sm->PlayEnemySound(2);
    EXPECT_EQ(sm->enemySource(0)->clip(), "");

    sm->PlayShot(1);
    EXPECT_EQ(sm->shotSource()->clip(), "shot2");
    EXPECT_FLOAT_EQ(sm->shotSource()->volume(), game::SoundManager::kShotVolume);
    // Two shots are configured, so 2 is one past the end and -1 is before the start; both leave
    // "shot2" in place.
    sm->PlayShot(2);
    sm->PlayShot(-1);
    EXPECT_EQ(sm->shotSource()->clip(), "shot2");
    // Nothing plays without a backend, so the enemy sources never pile up.
    for (int i = 0; i < 100; ++i) sm->PlayEnemySound(0);
    EXPECT_LE(sm->enemySourceCount(), game::SoundManager::kMaxEnemySources);
}

}  // namespace
