/*
 * Schedules named, delayed calls on components and checks in which frame and in what order they
 * run. Calls append to a trace, mostly as "name@frame", and World::Frame moves game time forward,
 * so a test states its delays, steps frames and compares the trace. Delays count in scaled game
 * time from the moment of scheduling, and due calls run after the update hooks of a frame. The
 * step sizes are mostly binary fractions such as 0.25, which keeps the due times exact.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/invoker.h"
#include "engine/log.h"
#include "engine/world.h"

using namespace engine;

namespace {

using Trace = std::vector<std::string>;

// Gives a test a way to run code inside the update phase; with onUpdate empty it does nothing and
// merely owns the calls.
struct Caller : Component {
    static constexpr const char* kTypeName = "InvokerTestCaller";
    std::function<void(Caller&)> onUpdate;
    void Update() override {
        if (onUpdate) onUpdate(*this);
    }
};

class InvokerTest : public ::testing::Test {
protected:
    Caller* Make(const std::string& name = "caller") { return world.CreateObject(name)->AddComponent<Caller>(); }
    // A call that records its name and the frame it ran in.
    std::function<void()> Mark(const std::string& name) {
        // The frame number is read when the call runs, not when Mark is called, so the entry shows
        // the frame of execution.
        return [this, name] { trace.push_back(name + "@" + std::to_string(world.time().frameCount())); };
    }
    // Empties the trace while returning it, so the next check sees only what happened since.
    Trace Take() { return std::exchange(trace, {}); }
    void Frames(int n, float dt) {
        for (int i = 0; i < n; ++i) world.Frame(dt);
    }
    // Declared before the world and so destroyed after it: calls that still refer to the trace
    // cannot outlive it.
    Trace trace;
    World world;
};

TEST_F(InvokerTest, ADelayedCallRunsOnceOnTheFrameItFallsDue) {
    struct Case {
        float delay, delta;
        uint64_t frame;
    };
    // The frame is the first whose elapsed time reaches the delay: 0.5 in steps of 0.25 is frame
    // 2, and 0.1 already falls due in frame 1. A zero delay waits for the first frame too. The
    // steps of 0.1 have no exact binary form, yet the call must not slip to the frame after.
    const Case cases[] = {
        {0.5f, 0.25f, 2}, {0.0f, 0.25f, 1}, {0.1f, 0.25f, 1}, {1.0f, 0.1f, 10}, {0.3f, 0.1f, 3},
    };
    for (const Case& c : cases) {
        World w;
        Caller* caller = w.CreateObject("c")->AddComponent<Caller>();
        Trace t;
        caller->Invoke("go", [&] { t.push_back(std::to_string(w.time().frameCount())); }, c.delay);
        EXPECT_TRUE(caller->IsInvoking("go"));
        // Twenty frames go well past the latest due frame, 10, so a call that ran twice would
        // show.
        for (int i = 0; i < 20; ++i) w.Frame(c.delta);
        EXPECT_EQ(t, (Trace{std::to_string(c.frame)})) << c.delay << " / " << c.delta;
        EXPECT_FALSE(caller->IsInvoking("go"));
    }
}

TEST_F(InvokerTest, DelaysCountFromTheMomentOfTheCall) {
    // Made in an update hook, the frame that already elapsed does not count;
    // a zero delay runs in this frame's delayed-call phase, after the hooks.
    Caller* caller = Make();
    caller->onUpdate = [&](Caller& c) {
        c.Invoke("half", Mark("half"), 0.5f);
        c.Invoke("now", Mark("now"), 0.0f);
        trace.push_back("update");
        c.onUpdate = nullptr;
    };
    // The hook runs in frame 1, when 0.25 has already elapsed, so "half" is due at 0.75, in frame
    // 3. Counted from the start of that frame it would run at frame 2.
    Frames(4, 0.25f);
    EXPECT_EQ(trace, (Trace{"update", "now@1", "half@3"}));
}

TEST_F(InvokerTest, ARepeatingCallRunsEveryPeriodAfterItsFirstDelay) {
    Caller* caller = Make();
    // The first delay and the period are separate: due times are 0.5, 1.5 and 2.5, which are
    // frames 2, 6 and 10.
    caller->InvokeRepeating("tick", Mark("tick"), 0.5f, 1.0f);
    Frames(10, 0.25f);
    EXPECT_EQ(Take(), (Trace{"tick@2", "tick@6", "tick@10"}));
    EXPECT_TRUE(caller->IsInvoking("tick"));
}

TEST_F(InvokerTest, ALongFrameRunsARepeatingCallOncePerElapsedPeriod) {
    Caller* caller = Make();
    caller->InvokeRepeating("tick", Mark("tick"), 0.25f, 0.25f);
    // One second holds four periods of 0.25, and each gets its own run within the same frame.
    world.Frame(1.0f);
    EXPECT_EQ(Take(), (Trace{"tick@1", "tick@1", "tick@1", "tick@1"}));
    // Time is now 1.125 and the next run is due at 1.25, so the catching up left no extra run
    // behind.
    world.Frame(0.125f);
    EXPECT_TRUE(Take().empty());
    world.Frame(0.125f);
    EXPECT_EQ(Take(), (Trace{"tick@3"}));
}

TEST_F(InvokerTest, CallsRunByDueTimeThenSchedulingOrderEvenWhenCatchingUp) {
    Caller* a = Make("a");
    Caller* b = Make("b");
    a->InvokeRepeating("a", Mark("a"), 0.5f, 0.5f);  // 0.5, 1.0
    b->Invoke("b", Mark("b"), 0.75f);                 // 0.75
    b->Invoke("c", Mark("c"), 0.5f);                  // 0.5, scheduled after a
    a->Invoke("d", Mark("d"), 1.0f);                  // 1.0, scheduled after a
    world.Frame(1.0f);
    // Due times are merged across components: a and c at 0.5, b at 0.75, a and d at 1.0. The
    // repeat of a still goes ahead of d, although its second run comes up only during this frame.
    EXPECT_EQ(Take(), (Trace{"a@1", "c@1", "b@1", "a@1", "d@1"}));
}

TEST_F(InvokerTest, CallsIgnoreActivityAndCanBeScheduledOnAnInactiveObject) {
    Caller* caller = Make();
    // The three frames cover an inactive object, an active one and a disabled component; the call
    // ticks through each.
    caller->gameObject().SetActive(false);
    caller->InvokeRepeating("tick", Mark("tick"), 0.25f, 0.25f);
    world.Frame(0.25f);
    caller->gameObject().SetActive(true);
    world.Frame(0.25f);
    caller->SetEnabled(false);
    world.Frame(0.25f);
    EXPECT_EQ(Take(), (Trace{"tick@1", "tick@2", "tick@3"}));
}

TEST_F(InvokerTest, CancelEndsCallsByNameOrAll) {
    Caller* caller = Make();
    Caller* other = Make("other");
    caller->InvokeRepeating("x", Mark("x"), 0.25f, 0.25f);
    caller->InvokeRepeating("x", Mark("x2"), 0.25f, 0.25f);  // same name: both run
    caller->InvokeRepeating("y", Mark("y"), 0.25f, 0.25f);
    other->InvokeRepeating("x", Mark("other"), 0.25f, 0.25f);
    world.Frame(0.25f);
    EXPECT_EQ(Take(), (Trace{"x@1", "x2@1", "y@1", "other@1"}));
    // Removes both calls named "x" on this component; the other component's "x" is a separate call
    // and goes on.
    caller->CancelInvoke("x");
    EXPECT_FALSE(caller->IsInvoking("x"));
    EXPECT_TRUE(caller->IsInvoking("y"));
    EXPECT_TRUE(other->IsInvoking("x"));
    world.Frame(0.25f);
    EXPECT_EQ(Take(), (Trace{"y@2", "other@2"}));
    caller->CancelInvoke();
    EXPECT_FALSE(caller->IsInvoking("y"));
    world.Frame(0.25f);
    EXPECT_EQ(Take(), (Trace{"other@3"}));
}

TEST_F(InvokerTest, DestroyingTheComponentEndsItsCalls) {
    Caller* caller = Make();
    auto owned = std::make_shared<int>(0);
    std::weak_ptr<int> watch = owned;
    caller->InvokeRepeating("tick", [this, owned] { trace.push_back("tick"); }, 0.25f, 0.25f);
    // Leaves the scheduled call as the only owner, so the weak pointer expires exactly when the
    // call's captures are freed.
    owned.reset();
    world.Frame(0.25f);
    world.Destroy(&caller->gameObject());
    world.Frame(0.25f);  // runs once more, then the object goes at the end of the frame
    world.Frame(0.25f);
    EXPECT_EQ(Take(), (Trace{"tick", "tick"}));
    EXPECT_TRUE(watch.expired()) << "the call's captures are released";
    EXPECT_EQ(world.invoker().pendingCount(), 0u);
}

TEST_F(InvokerTest, NothingRunsWhileTimeIsFrozen) {
    Caller* caller = Make();
    caller->Invoke("later", Mark("later"), 0.5f);
    caller->Invoke("now", Mark("now"), 0.0f);
    // The frames still count while game time stands still, and even the zero delay waits.
    world.time().SetTimeScale(0);
    Frames(5, 0.25f);
    EXPECT_TRUE(trace.empty());
    // At double scale a frame of 0.25 gives 0.5 of game time, enough for "later". Five frozen
    // frames came before, hence frame 6.
    world.time().SetTimeScale(2);
    world.Frame(0.25f);
    EXPECT_EQ(Take(), (Trace{"now@6", "later@6"}));
}

TEST_F(InvokerTest, ACallCanCancelItselfOrAnotherAndScheduleMore) {
    Caller* caller = Make();
    int selfRuns = 0;
    // Without the cancel this would run four times in the single frame of 1.0 below.
    caller->InvokeRepeating("self", [&] {
        ++selfRuns;
        caller->CancelInvoke("self");
        EXPECT_FALSE(caller->IsInvoking("self"));
    }, 0.25f, 0.25f);
    // Runs first at 0.5 and cancels "victim", due in the same tick.
    caller->Invoke("killer", [&] { caller->CancelInvoke("victim"); }, 0.5f);
    // Due at the same time as "killer" but scheduled after it, so the cancel comes first and this
    // call must be skipped although it is already due.
    caller->Invoke("victim", Mark("victim"), 0.5f);
    // Schedules plenty more from inside a call (the call list grows under it);
    // a zero delay made inside a call waits for the next tick.
    caller->Invoke("spawner", [&] {
        for (int i = 0; i < 64; ++i) caller->Invoke("spawned", [] {}, 10.0f);
        caller->Invoke("next", Mark("next"), 0.0f);
        trace.push_back("spawner");
    }, 0.25f);
    world.Frame(1.0f);
    EXPECT_EQ(selfRuns, 1);
    EXPECT_EQ(Take(), (Trace{"spawner"}));
    world.Frame(0.25f);
    EXPECT_EQ(Take(), (Trace{"next@2"}));
    EXPECT_TRUE(caller->IsInvoking("spawned"));
}

TEST_F(InvokerTest, ManyCancelledCallsLeaveTheRestIntact) {
    Caller* caller = Make();
    // Delays run from 1.0 to 25.75 in steps of 0.25, so number order is also due order.
    for (int i = 0; i < 100; ++i) caller->Invoke("n" + std::to_string(i), Mark("n" + std::to_string(i)), 1.0f + i * 0.25f);
    for (int i = 0; i < 100; ++i)
        if (i % 10 != 0) caller->CancelInvoke("n" + std::to_string(i));
    EXPECT_EQ(world.invoker().pendingCount(), 10u);
    // Long enough to pass the last survivor, n90, due at 23.5. The ten that remain must keep their
    // order after 90 removals from among them.
    world.Frame(30.0f);
    EXPECT_EQ(Take(), (Trace{"n0@1", "n10@1", "n20@1", "n30@1", "n40@1", "n50@1", "n60@1", "n70@1", "n80@1",
                             "n90@1"}));
}

TEST_F(InvokerTest, APeriodTooShortIsRefused) {
    Caller* caller = Make();
    // Must exist before the call so that it catches the warning. A refused call schedules nothing
    // at all, not even a first run.
    LogCapture log;
    caller->InvokeRepeating("spin", Mark("spin"), 0.0f, 0.0f);
    EXPECT_FALSE(caller->IsInvoking("spin"));
    EXPECT_EQ(log.Count(LogType::Warning), 1);
}

}  // namespace
