// The generic boss: full health set by Init, the weapon bonuses it sheds as
// its health falls through the 60 / 30 / 10 percent bands, and its eggs.
#include <gtest/gtest.h>

#include <vector>

#include "boss_fixture.h"
#include "enemies/boss.h"

namespace bosstest {
namespace {

using game::ItemType;

class BossBonusTest : public BossTest {};

// The bands begin at 900, 450 and 150 of 1500 health, and a band pays only when it is the next one
// due. In the first case 900 pays, 600 is still in the same band and pays nothing, 300 pays the
// second, 100 the third and 50 nothing: three in all.
TEST_F(BossBonusTest, BonusBandsPayOnlyWhileTheCounterExpectsThem) {
    struct Case {
        const char* name;
        std::vector<float> healthAfterEachHit;  // out of 1500
        int bonuses;
    } cases[] = {
        {"each band in turn", {1400, 900, 600, 300, 100, 50}, 3},
        {"60 % band pays once however often it is hit", {900, 850, 800}, 1},
        {"a hit from above 60 % straight to 20 % loses every band", {300, 150, 100, 20, 0}, 0},
        {"after the 60 % bonus a hit from 35 % straight to 0 pays nothing", {600, 525, 0}, 1},
        {"exactly 60 % is inside the band", {900}, 1},
        {"exactly 30 % after the first bonus pays the second", {800, 450}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* boss = Spawn<game::Boss>(kGenericBossText);
        ASSERT_NE(boss, nullptr);
        EXPECT_EQ(boss->Health, game::Boss::kFullHealth);
        EXPECT_EQ(boss->MaxHealth, game::Boss::kFullHealth);
        // Bonuses of earlier cases may still lie under the shared manager, so only the difference
        // counts.
        const int before = ActiveItems({ItemType::BonusBullet});
        // The hit is sized from the current health so that it lands exactly on h: from 1400 to 900
        // it sends 500.
        for (float h : c.healthAfterEachHit) boss->gameObject().SendMessage("TakeDamage", boss->Health - h);
        const int bonusItems = ActiveItems({ItemType::BonusBullet}) - before;
        EXPECT_EQ(bonusItems, c.bonuses);
        // The counter ends one below the number paid: -1 after none, 2 after three.
        EXPECT_EQ(boss->id, c.bonuses - 1);
        boss->gameObject().SetActive(false);
    }
}

TEST_F(BossBonusTest, TheGenericBossHopsLayingAnEggAtTheEndOfEveryLeg) {
    auto* boss = Spawn<game::Boss>(kGenericBossText);
    const float y0 = boss->transform().localPosition().y;
    boss->Shoot();
    Seconds(1.85f);
    EXPECT_EQ(ActiveItems({ItemType::Trung}), game::Boss::kHopLegs);
    EXPECT_EQ(boss->transform().localPosition().y, y0 + game::Boss::kHopHeight);
    // Dead, it lays no more.
    boss->Shoot();
    // This kills the boss in mid-hop. The two seconds that follow outlast the 1.85 s hop above, so
    // an egg from a leftover leg would show.
    boss->gameObject().SendMessage("TakeDamage", 5000.0f);
    EXPECT_EQ(ActiveItems({ItemType::Trung}), 0);  // cleared with the field
    Seconds(2);
    EXPECT_EQ(ActiveItems({ItemType::Trung}), 0);
}

}  // namespace
}  // namespace bosstest
