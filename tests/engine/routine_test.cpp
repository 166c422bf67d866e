/*
 * Drives routines, which are coroutines owned by a host component, through World::Frame and
 * compares what they recorded with an expected trace. Small coroutines ahead of the tests append
 * strings stamped with the frame number, so one comparison checks both the order of steps and the
 * frame they ran in. A start call runs the first step at once, in the current frame, and later
 * steps run when World::Frame advances. The tests go from plain stepping through time, predicate
 * and routine waits to stopping, stale handles, exceptions and the persistent host.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/routine.h"
#include "engine/routine_host.h"
#include "engine/world.h"

using namespace engine;

namespace {

using Trace = std::vector<std::string>;

// Lets a test put code into the update phase, which runs before the routine phase of the same
// frame.
struct Host : Component {
    static constexpr const char* kTypeName = "RoutineTestHost";
    std::function<void(Host&)> onUpdate;
    void Update() override {
        if (onUpdate) onUpdate(*this);
    }
};

// The count comes from World::Current(), not from a world passed in, so tests that build a second
// world rely on that one being current while its routines run.
uint64_t FrameNo() { return World::Current().time().frameCount(); }
std::string At(const char* what) { return std::string(what) + "@" + std::to_string(FrameNo()); }

// Records when the coroutine frame holding it is destroyed.
struct Sentinel {
    Trace* trace;
    const char* what;
    ~Sentinel() { trace->push_back(what); }
};

// Takes frames + 1 steps: with "s" and 2 it records s0, s1 and s.end in three successive steps.
// With 0 it never suspends and ends inside the start call.
Routine Steps(Trace* t, const char* name, int frames) {
    for (int i = 0; i < frames; ++i) {
        t->push_back(std::string(name) + std::to_string(i) + "@" + std::to_string(FrameNo()));
        co_await NextFrame();
    }
    t->push_back(std::string(name) + ".end@" + std::to_string(FrameNo()));
}

// The start call already counts once, so after n frames the count is n + 1. Tests read a count of
// 2 as "started, then resumed exactly once".
Routine Forever(int* count) {
    for (;;) {
        ++*count;
        co_await NextFrame();
    }
}

class RoutineTest : public ::testing::Test {
protected:
    Host* MakeHost(const std::string& name = "host", GameObject* parent = nullptr) {
        return world.CreateObject(name, parent)->AddComponent<Host>();
    }
    // Empties the trace as it returns it, so each expectation covers only what happened since the
    // previous Take.
    Trace Take() { return std::exchange(trace, {}); }
    // Declared before world so that it is destroyed after it: a coroutine frame freed along with
    // the world may still hold a Sentinel that writes here.
    Trace trace;
    World world;
};

TEST_F(RoutineTest, FirstStepRunsInsideTheStartCallThenOneStepPerFrame) {
    Host* host = MakeHost();
    RoutineHandle h = host->StartRoutine(Steps(&trace, "s", 2));
    // No frame has run yet, so the first step carries frame number 0.
    EXPECT_EQ(Take(), (Trace{"s0@0"}));
    EXPECT_TRUE(h.IsRunning());
    world.Frame(0.1f);
    EXPECT_EQ(Take(), (Trace{"s1@1"}));
    world.Frame(0.1f);
    EXPECT_EQ(Take(), (Trace{"s.end@2"}));
    EXPECT_FALSE(h.IsRunning());
    world.Frame(0.1f);
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(world.routines().runningCount(), 0u);
}

TEST_F(RoutineTest, RoutinesResumeInStartOrderAfterTheUpdateHooks) {
    Host* a = MakeHost("a");
    Host* b = MakeHost("b");
    b->onUpdate = [&](Host&) { trace.push_back("update"); };
    // b starts first although a was created first, so x before y below shows that start order
    // counts, not creation order.
    b->StartRoutine(Steps(&trace, "x", 2));
    a->StartRoutine(Steps(&trace, "y", 2));
    // Drops x0@0 and y0@0, which the two start calls recorded.
    Take();
    world.Frame(0.1f);
    EXPECT_EQ(Take(), (Trace{"update", "x1@1", "y1@1"}));
}

TEST_F(RoutineTest, ARoutineStartedInAHookWaitsForTheNextFrame) {
    // Started in an update hook, a one-frame wait ends in the next frame,
    // not in this frame's routine phase.
    Host* host = MakeHost();
    host->onUpdate = [&](Host& h) {
        h.StartRoutine(Steps(&trace, "s", 1));
        h.onUpdate = nullptr;
    };
    world.Frame(0.1f);
    EXPECT_EQ(Take(), (Trace{"s0@1"}));
    world.Frame(0.1f);
    EXPECT_EQ(Take(), (Trace{"s.end@2"}));
}

// The child's first step runs nested inside StartRoutine, so child0 lands between the spawner's
// two marks. The child's own wait then has to last until the next frame, even though the routine
// phase is still going on.
Routine Spawner(Trace* t, Host* host) {
    co_await NextFrame();
    t->push_back(At("spawner"));
    host->StartRoutine(Steps(t, "child", 1));
    t->push_back(At("spawner.after"));
}

TEST_F(RoutineTest, ARoutineStartedDuringTheRoutinePhaseIsNotResumedAgainThatFrame) {
    Host* host = MakeHost();
    host->StartRoutine(Spawner(&trace, host));
    world.Frame(0.1f);
    EXPECT_EQ(Take(), (Trace{"spawner@1", "child0@1", "spawner.after@1"}));
    world.Frame(0.1f);
    EXPECT_EQ(Take(), (Trace{"child.end@2"}));
}

TEST_F(RoutineTest, ALazyRoutineStartsLaterOnTheChosenHostAndCannotBeStartedTwice) {
    Host* asker = MakeHost("asker");
    Host* chosen = MakeHost("chosen");
    Routine r = Steps(&trace, "s", 3);
    world.Frame(0.1f);
    EXPECT_TRUE(Take().empty()) << "making a routine runs nothing";
    RoutineHandle h = chosen->StartRoutine(std::move(r));
    EXPECT_EQ(Take(), (Trace{"s0@1"}));
    // Deactivating the object that merely made no start call must leave the routine running; only
    // the chosen host's state counts.
    asker->gameObject().SetActive(false);
    EXPECT_TRUE(h.IsRunning()) << "the routine belongs to the host it was started on";
    chosen->gameObject().SetActive(false);
    EXPECT_FALSE(h.IsRunning());

    LogCapture log;
    Host* other = MakeHost("other");
    // The first start already took the coroutine out of r, so this call gives a none handle and a
    // log message, and runs no step.
    RoutineHandle again = other->StartRoutine(std::move(r));
    EXPECT_TRUE(again.IsNone());
    EXPECT_TRUE(log.Contains("resetting a routine is not supported"));
    world.Frame(0.1f);
    EXPECT_TRUE(Take().empty());
}

TEST_F(RoutineTest, StartingOnAnInactiveOrDisabledHostIsRefused) {
    Host* host = MakeHost();
    LogCapture log;
    host->gameObject().SetActive(false);
    // Steps only creates a suspended coroutine here. The refused start never runs it, which is why
    // the trace is still empty at the end.
    EXPECT_TRUE(host->StartRoutine(Steps(&trace, "s", 1)).IsNone());
    host->gameObject().SetActive(true);
    host->SetEnabled(false);
    EXPECT_TRUE(host->StartRoutine(Steps(&trace, "s", 1)).IsNone());
    EXPECT_TRUE(trace.empty());
    EXPECT_EQ(log.Count(LogType::Warning), 2);
}

// --- time waits ------------------------------------------------------------------

Routine WaitThenMark(Trace* t, float seconds, bool real) {
    if (real) co_await WaitRealSeconds(seconds);
    else co_await WaitSeconds(seconds);
    t->push_back(At(real ? "real" : "scaled"));
}

struct SecondsCase {
    float delta;
    float seconds;
    uint64_t endFrame;
};

// With steps of 0.25 and a target of 0.9, the sum is 0.75 after three frames and 1.0 after four,
// hence frame 4. In the decimal case the exact sum of three 0.1f lies slightly below 0.3f, so a
// strict comparison of unrounded sums would need a fourth frame.
TEST_F(RoutineTest, WaitSecondsEndsOnTheFirstFrameWhoseSummedDeltasReachIt) {
    const SecondsCase cases[] = {
        {0.25f, 1.0f, 4},          // exact
        {0.25f, 0.9f, 4},          // overshoots within the frame that crosses it
        {0.25f, 0.1f, 1},          // shorter than a frame: the next frame
        {0.25f, 0.0f, 1},          // zero still yields one frame
        {0.1f, 0.3f, 3},           // decimal steps that only approach the target
        {1.0f / 60.0f, 1.0f, 60},  // sixty steps of a sixtieth
    };
    for (const SecondsCase& c : cases) {
        // A new world for each case makes the frame numbers start from 0 again.
        World w;
        Host* host = w.CreateObject("h")->AddComponent<Host>();
        Trace t;
        host->StartRoutine(WaitThenMark(&t, c.seconds, false));
        // Stops at the first mark; the limit of 100 frames turns a wait that never ends into a
        // failed comparison instead of a hang.
        for (int i = 0; i < 100 && t.empty(); ++i) w.Frame(c.delta);
        EXPECT_EQ(t, (Trace{"scaled@" + std::to_string(c.endFrame)})) << c.delta << " / " << c.seconds;
    }
}

TEST_F(RoutineTest, AWaitBegunInAHookDoesNotCountThatFramesDelta) {
    Host* host = MakeHost();
    host->onUpdate = [&](Host& h) {
        h.StartRoutine(WaitThenMark(&trace, 0.5f, false));
        h.onUpdate = nullptr;
    };
    for (int i = 0; i < 5; ++i) world.Frame(0.25f);
    // The wait begins in frame 1, and frames 2 and 3 add 0.25 each to reach 0.5. Counting frame 1
    // as well would end it at frame 2.
    EXPECT_EQ(trace, (Trace{"scaled@3"}));
}

TEST_F(RoutineTest, TimeScaleZeroHoldsScaledWaitsButNotRealOnes) {
    Host* host = MakeHost();
    world.time().SetTimeScale(0);
    host->StartRoutine(WaitThenMark(&trace, 0.1f, false));
    // A wait of zero seconds normally ends in the next frame, but it too is held while scaled time
    // stands still.
    host->StartRoutine(WaitThenMark(&trace, 0.0f, false));
    host->StartRoutine(WaitThenMark(&trace, 0.5f, true));
    for (int i = 0; i < 10; ++i) world.Frame(0.25f);
    EXPECT_EQ(Take(), (Trace{"real@2"}));
    world.time().SetTimeScale(1);
    world.Frame(0.25f);
    // Ten frames added nothing to the scaled sums. Frame 11 is the first with a scaled delta, and
    // its 0.25 is enough for both waits.
    EXPECT_EQ(Take(), (Trace{"scaled@11", "scaled@11"}));
}

TEST_F(RoutineTest, HalfTimeScaleStretchesScaledWaits) {
    Host* host = MakeHost();
    world.time().SetTimeScale(0.5f);
    host->StartRoutine(WaitThenMark(&trace, 1.0f, false));
    host->StartRoutine(WaitThenMark(&trace, 1.0f, true));
    for (int i = 0; i < 8; ++i) world.Frame(0.25f);
    // Each frame adds 0.25 real seconds but only 0.125 scaled ones, so one second takes four
    // frames or eight.
    EXPECT_EQ(trace, (Trace{"real@4", "scaled@8"}));
}

// --- predicate waits ---------------------------------------------------------------

Routine UntilFlag(Trace* t, const bool* flag, int* tests) {
    t->push_back(At("until.begin"));
    co_await WaitUntil([flag, tests] {
        ++*tests;
        return *flag;
    });
    t->push_back(At("until.end"));
}

Routine WhileFlag(Trace* t, const bool* flag) {
    co_await WaitWhile([flag] { return *flag; });
    t->push_back(At("while.end"));
}

TEST_F(RoutineTest, WaitUntilTestsOncePerFrameAndGoesOnAtOnceWhenAlreadyTrue) {
    Host* host = MakeHost();
    bool flag = false;
    int tests = 0;
    host->StartRoutine(UntilFlag(&trace, &flag, &tests));
    // The first test happens inside the start call, before any frame; three frames with a false
    // flag then bring the count to 4.
    EXPECT_EQ(tests, 1);
    for (int i = 0; i < 3; ++i) world.Frame(0.1f);
    EXPECT_EQ(tests, 4);
    flag = true;
    world.Frame(0.1f);
    EXPECT_EQ(Take(), (Trace{"until.begin@0", "until.end@4"}));
    EXPECT_EQ(tests, 5);
    world.Frame(0.1f);
    // The routine has ended, so its predicate is no longer called.
    EXPECT_EQ(tests, 5);

    // The flag is still true, so the wait does not suspend and both marks fall in frame 5.
    host->StartRoutine(UntilFlag(&trace, &flag, &tests));
    EXPECT_EQ(Take(), (Trace{"until.begin@5", "until.end@5"}));

    bool hold = true;
    host->StartRoutine(WhileFlag(&trace, &hold));
    // The wait began in frame 5 and is still held in frame 6; clearing the flag releases it in
    // frame 7.
    world.Frame(0.1f);
    EXPECT_TRUE(Take().empty());
    hold = false;
    world.Frame(0.1f);
    EXPECT_EQ(Take(), (Trace{"while.end@7"}));
}

// --- waiting for another routine -----------------------------------------------------

Routine Parent(Trace* t, Host* host, int childFrames) {
    t->push_back(At("parent.begin"));
    co_await host->StartRoutine(Steps(t, "child", childFrames));
    t->push_back(At("parent.end"));
}

// Takes a pointer so that the handle is read when the step runs, not when the coroutine is made.
Routine AwaitHandle(Trace* t, const RoutineHandle* other, const char* name) {
    co_await *other;
    t->push_back(At(name));
}

// The extra frame gives the test time to fill in the handle after this routine has started. That
// is how a waiter can come earlier in start order than the routine it waits for.
Routine AwaitNextFrameThen(Trace* t, const RoutineHandle* other, const char* name) {
    co_await NextFrame();
    co_await *other;
    t->push_back(At(name));
}

TEST_F(RoutineTest, AParentResumesInTheFrameItsChildEnds) {
    Host* host = MakeHost();
    host->StartRoutine(Parent(&trace, host, 2));
    EXPECT_EQ(Take(), (Trace{"parent.begin@0", "child0@0"}));
    world.Frame(0.1f);
    EXPECT_EQ(Take(), (Trace{"child1@1"}));
    world.Frame(0.1f);
    // The parent started before the child, yet it need not wait for frame 3: the child's end
    // releases it within the same routine phase.
    EXPECT_EQ(Take(), (Trace{"child.end@2", "parent.end@2"}));
}

TEST_F(RoutineTest, AWaiterBeforeOrAfterTheAwaitedRoutineResumesInTheFrameItEnds) {
    // Two waiters sit before the awaited routine in start order, one after it;
    // all resume right after its last step, in start order.
    Host* host = MakeHost();
    RoutineHandle none;
    host->StartRoutine(AwaitHandle(&trace, &none, "none"));
    EXPECT_EQ(Take(), (Trace{"none@0"})) << "awaiting a routine that is not running goes on at once";

    RoutineHandle target;
    host->StartRoutine(AwaitNextFrameThen(&trace, &target, "before1"));
    host->StartRoutine(AwaitNextFrameThen(&trace, &target, "before2"));
    target = host->StartRoutine(Steps(&trace, "t", 2));
    host->StartRoutine(AwaitHandle(&trace, &target, "after"));
    Take();
    world.Frame(0.1f);
    EXPECT_EQ(Take(), (Trace{"t1@1"}));
    world.Frame(0.1f);
    EXPECT_EQ(Take(), (Trace{"t.end@2", "before1@2", "before2@2", "after@2"}));
}

// Puts a third level on top of Parent. The child ends in frame 1, and each end has to release the
// next waiter before that frame is over.
Routine Grandparent(Trace* t, Host* host) {
    co_await host->StartRoutine(Parent(t, host, 1));
    t->push_back(At("grandparent.end"));
}

TEST_F(RoutineTest, EndsPropagateUpAChainOfWaitersInOneFrame) {
    Host* host = MakeHost();
    host->StartRoutine(Grandparent(&trace, host));
    Take();
    world.Frame(0.1f);
    EXPECT_EQ(Take(), (Trace{"child.end@1", "parent.end@1", "grandparent.end@1"}));
}

TEST_F(RoutineTest, StoppingTheAwaitedRoutineReleasesItsWaiter) {
    Host* host = MakeHost();
    Host* other = MakeHost("other");
    RoutineHandle target = other->StartRoutine(Steps(&trace, "t", 10));
    host->StartRoutine(AwaitHandle(&trace, &target, "waiter"));
    Take();
    world.Frame(0.1f);
    other->gameObject().SetActive(false);  // outside the routine phase
    EXPECT_EQ(Take(), (Trace{"t1@1"}));
    // The stop came between frames, so the waiter is released in the routine phase of the next one
    // and marks frame 2.
    world.Frame(0.1f);
    EXPECT_EQ(Take(), (Trace{"waiter@2"}));
}

TEST_F(RoutineTest, StoppingAWaiterLeavesTheAwaitedRoutineAlone) {
    Host* host = MakeHost();
    Host* other = MakeHost("other");
    RoutineHandle target = other->StartRoutine(Steps(&trace, "t", 2));
    RoutineHandle waiter = host->StartRoutine(AwaitHandle(&trace, &target, "waiter"));
    host->StopRoutine(waiter);
    // The slot of the stopped waiter is reused by a new waiter of the same target.
    host->StartRoutine(AwaitHandle(&trace, &target, "second"));
    Take();
    world.Frame(0.1f);
    world.Frame(0.1f);
    // "waiter" must not appear, and "second" must appear once, so the stopped waiter's slot is not
    // mixed up with its new user.
    EXPECT_EQ(Take(), (Trace{"t1@1", "t.end@2", "second@2"}));
}

// --- stopping ----------------------------------------------------------------------

TEST_F(RoutineTest, DeactivationOrDisablingStopsRoutinesForGood) {
    // Each entry switches the host off and on again by another route. The parent entry needs the
    // host's object to be a child, which the loop below sets up.
    const std::vector<std::pair<const char*, std::function<void(Host&, bool)>>> ways = {
        {"object", [](Host& h, bool on) { h.gameObject().SetActive(on); }},
        {"parent", [](Host& h, bool on) { h.gameObject().parent()->SetActive(on); }},
        {"component", [](Host& h, bool on) { h.SetEnabled(on); }},
    };
    for (const auto& [name, toggle] : ways) {
        World w;
        GameObject* parent = w.CreateObject("parent");
        Host* host = w.CreateObject("h", parent)->AddComponent<Host>();
        int count = 0;
        RoutineHandle h = host->StartRoutine(Forever(&count));
        w.Frame(0.1f);
        // One count from the start call and one from the frame. The number has to stay at 2
        // through the stop and the reactivation.
        EXPECT_EQ(count, 2) << name;
        toggle(*host, false);
        EXPECT_FALSE(h.IsRunning()) << name;
        w.Frame(0.1f);
        toggle(*host, true);
        w.Frame(0.1f);
        w.Frame(0.1f);
        EXPECT_EQ(count, 2) << name << ": reactivation must not resume it";
    }
}

// Never ends by itself, so the Sentinel reports only when the suspended frame is destroyed from
// outside.
Routine Guarded(Trace* t) {
    Sentinel s{t, "frame freed"};
    for (;;) co_await NextFrame();
}

TEST_F(RoutineTest, ARoutineGoesWithItsDestroyedHost) {
    Host* host = MakeHost();
    RoutineHandle h = host->StartRoutine(Guarded(&trace));
    world.Destroy(&host->gameObject());
    EXPECT_TRUE(h.IsRunning()) << "destroy is deferred to the end of the frame";
    world.Frame(0.1f);
    EXPECT_FALSE(h.IsRunning());
    EXPECT_EQ(Take(), (Trace{"frame freed"}));
}

// A stop that arrives while the routine is executing cannot free its frame, since the code still
// runs on it. The step goes on to its next wait, so "after" is recorded, the frame is freed then,
// and "never" is not reached.
Routine DeactivatesItsOwnObject(Trace* t, Host* host) {
    Sentinel s{t, "frame freed"};
    co_await NextFrame();
    t->push_back("before");
    host->gameObject().SetActive(false);
    t->push_back("after");
    co_await NextFrame();
    t->push_back("never");
}

TEST_F(RoutineTest, ARoutineThatDeactivatesItsOwnObjectFinishesItsStep) {
    Host* host = MakeHost();
    RoutineHandle h = host->StartRoutine(DeactivatesItsOwnObject(&trace, host));
    world.Frame(0.1f);
    EXPECT_EQ(Take(), (Trace{"before", "after", "frame freed"}));
    EXPECT_FALSE(h.IsRunning());
    host->gameObject().SetActive(true);
    world.Frame(0.1f);
    world.Frame(0.1f);
    EXPECT_TRUE(Take().empty());
}

// self points to the handle that the caller assigns from StartRoutine's result. The first wait is
// needed because that assignment has not happened yet during the first step.
Routine StopsItself(Trace* t, Host* host, const RoutineHandle* self, bool all) {
    Sentinel s{t, "frame freed"};
    co_await NextFrame();
    if (all) host->StopAllRoutines();
    else host->StopRoutine(*self);
    // The handle reports the routine as stopped at once, even though this step is still executing.
    t->push_back(self->IsRunning() ? "still running" : "stopped");
    co_await NextFrame();
    t->push_back("never");
}

TEST_F(RoutineTest, StoppingARoutineFromInsideItselfFinishesTheStep) {
    for (bool all : {false, true}) {
        World w;
        Host* host = w.CreateObject("h")->AddComponent<Host>();
        Trace t;
        RoutineHandle self;
        self = host->StartRoutine(StopsItself(&t, host, &self, all));
        w.Frame(0.1f);
        w.Frame(0.1f);
        EXPECT_EQ(t, (Trace{"stopped", "frame freed"})) << (all ? "StopAllRoutines" : "StopRoutine");
    }
}

// Has no wait, so it runs to its end inside the start call, nested in the step of the routine it
// stops.
Routine StopsAnotherOnStart(Trace* t, Host* host, const RoutineHandle* victim) {
    t->push_back("killer");
    host->StopRoutine(*victim);
    co_return;
}

// The stop comes from a nested routine, so the routine being stopped is not the innermost one
// running. It must still count as executing, or its frame would be freed under the rest of this
// step.
Routine StartsItsKiller(Trace* t, Host* host, const RoutineHandle* self) {
    Sentinel s{t, "frame freed"};
    co_await NextFrame();
    host->StartRoutine(StopsAnotherOnStart(t, host, self));
    t->push_back("rest of step");
    co_await NextFrame();
    t->push_back("never");
}

TEST_F(RoutineTest, ARoutineStoppedByARoutineItStartedFinishesItsStep) {
    Host* host = MakeHost();
    RoutineHandle self;
    self = host->StartRoutine(StartsItsKiller(&trace, host, &self));
    world.Frame(0.1f);
    world.Frame(0.1f);
    EXPECT_EQ(Take(), (Trace{"killer", "rest of step", "frame freed"}));
}

TEST_F(RoutineTest, StoppingAWaitingRoutineFreesItsFrameAtOnce) {
    Host* host = MakeHost();
    RoutineHandle h = host->StartRoutine(Guarded(&trace));
    // The routine is suspended at a wait and not executing, so its frame can be freed before
    // StopRoutine returns, without waiting for a frame to pass.
    host->StopRoutine(h);
    EXPECT_EQ(Take(), (Trace{"frame freed"}));
    host->StopRoutine(h);  // stale: harmless
    world.Frame(0.1f);
    EXPECT_TRUE(Take().empty());
}

TEST_F(RoutineTest, AStaleHandleNeverReachesARoutineThatReusedItsSlot) {
    Host* host = MakeHost();
    // With 0 frames the routine ends inside its start call, which leaves its slot free for the
    // next start.
    RoutineHandle old = host->StartRoutine(Steps(&trace, "old", 0));
    EXPECT_FALSE(old.IsRunning());
    int count = 0;
    RoutineHandle fresh = host->StartRoutine(Forever(&count));
    EXPECT_EQ(fresh.ref().index, old.ref().index) << "the test wants the slot reused";
    // Both handles carry the same slot index, so the index alone cannot tell them apart; stopping
    // the old one must do nothing to the new routine.
    host->StopRoutine(old);
    EXPECT_FALSE(old.IsRunning());
    EXPECT_TRUE(fresh.IsRunning());
    world.Frame(0.1f);
    EXPECT_EQ(count, 2);
}

Routine Throws(Trace* t) {
    co_await NextFrame();
    t->push_back("threw");
    throw std::runtime_error("boom");
}

TEST_F(RoutineTest, AnExceptionEndsOnlyThatRoutine) {
    Host* host = MakeHost();
    LogCapture log;
    int count = 0;
    RoutineHandle bad = host->StartRoutine(Throws(&trace));
    // Started after the throwing routine and therefore resumed after it. A count of 2 shows that
    // the exception did not cut the routine phase short.
    host->StartRoutine(Forever(&count));
    world.Frame(0.1f);
    EXPECT_FALSE(bad.IsRunning());
    EXPECT_TRUE(log.Contains("boom"));
    EXPECT_EQ(count, 2);
}

// --- the persistent host ----------------------------------------------------------

Routine CountInto(int* count) {
    for (;;) {
        ++*count;
        co_await WaitSeconds(0.1f);
    }
}

TEST_F(RoutineTest, APersistentHostOutlivesTheComponentThatAskedForIt) {
    Host* asker = MakeHost("asker");
    int count = 0;
    RoutineHandle h = StartPersistentRoutine(world, CountInto(&count));
    RoutineHost& host = RoutineHost::Persistent(world);
    EXPECT_EQ(&RoutineHost::Persistent(world), &host) << "one persistent host per world";
    EXPECT_TRUE(host.gameObject().isPersistent());
    EXPECT_STREQ(RoutineHost::kTypeName, "RoutineHost");
    world.Destroy(&asker->gameObject());
    world.Frame(0.1f);
    world.Frame(0.1f);
    // One count at the start and one in each of the two frames, the first of which also removes
    // the asker.
    EXPECT_EQ(count, 3);
    EXPECT_TRUE(h.IsRunning());
}

}  // namespace
