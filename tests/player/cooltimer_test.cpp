/*
 * Steps a world by hand, 0.1 s a frame unless told otherwise, and counts callbacks to pin down
 * when a countdown fires. Set puts a Cooltimer on the owner's object, where GetComponent finds it
 * until it has run out.
 */
#include "player/cooltimer.h"

#include <gtest/gtest.h>

#include "engine/game_object.h"
#include "engine/world.h"

namespace {

using game::Cooltimer;

class CooltimerTest : public ::testing::Test {
protected:
    CooltimerTest() { owner = world.CreateObject("Owner")->AddComponent<Probe>(); }
    struct Probe : engine::Component {
        static constexpr const char* kTypeName = "CooltimerProbe";
    };
    void Frames(int n, float dt = 0.1f) {
        for (int i = 0; i < n; ++i) world.Frame(dt);
    }
    engine::World world;
    Probe* owner = nullptr;
};

TEST_F(CooltimerTest, FiresOnceWhenTheTimeIsUpAndThenRemovesItself) {
    int fired = 0;
    Cooltimer::Set(*owner, 1.0f, [&] { ++fired; });
    Frames(9);
    EXPECT_EQ(fired, 0);
    ASSERT_TRUE(owner->gameObject().GetComponent<Cooltimer>());
    // Two steps and not one, so that rounding in the sum of tenths cannot leave the countdown just
    // short of 1.0.
    Frames(2);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(owner->gameObject().GetComponent<Cooltimer>(), nullptr);
    EXPECT_TRUE(owner->gameObject().GetComponent<Probe>()) << "the object stays";
    Frames(5);
    EXPECT_EQ(fired, 1);
}

TEST_F(CooltimerTest, SettingAgainReplacesThePendingCountdown) {
    int first = 0, second = 0;
    auto a = Cooltimer::Set(*owner, 0.5f, [&] { ++first; });
    Frames(3);
    auto b = Cooltimer::Set(*owner, 0.5f, [&] { ++second; });
    EXPECT_EQ(a, b);
    // Now 0.7 s after the first Set but only 0.4 s after the second, so a countdown that kept its
    // old time would already have fired.
    Frames(4);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 0);
    Frames(2);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

TEST_F(CooltimerTest, NoTimeLeftFiresOnTheFirstStepAndACallbackMaySetANewCountdown) {
    int fired = 0;
    Cooltimer::Set(*owner, -1.0f, [&] {
        ++fired;
        // Set from inside the callback, this countdown must survive the removal of the one just
        // finished. It fires a frame later: 1 + 10 = 11.
        Cooltimer::Set(*owner, 0.0f, [&] { fired += 10; });
    });
    Frames(1);
    EXPECT_EQ(fired, 1);
    Frames(1);
    EXPECT_EQ(fired, 11);
    Frames(1);
    EXPECT_EQ(owner->gameObject().GetComponent<Cooltimer>(), nullptr);
    // No callback at all is fine too.
    Cooltimer::Set(*owner, 0.0f, nullptr);
    Frames(2);
    EXPECT_EQ(owner->gameObject().GetComponent<Cooltimer>(), nullptr);
}

}  // namespace
