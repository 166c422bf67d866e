/*
 * Checks the pattern clock, which tests can pause apart from game time, and the host that keeps
 * routines running. Each test builds its own world first, because Instance finds or makes its
 * object there. Frames are driven by hand with world.Frame, so deltas and counts are exact.
 */
#include "bullets/qev_timer.h"

#include "bullet_test_support.h"
#include "bullets/qev_routine_host.h"
#include "engine/time.h"

using namespace game;

namespace {

TEST(QevTimer, DeltaTimeIsZeroBeforeTheFirstStep) {
    engine::World world;
    EXPECT_EQ(QevTimer::Instance().DeltaTime(), 0.0f);
    world.Frame(0.25f);
    EXPECT_EQ(QevTimer::Instance().DeltaTime(), 0.25f);
    EXPECT_EQ(QevTimer::Instance().FrameCount(), 1.0f);
}

TEST(QevTimer, ResumeMeasuresOnlyFromTheResume) {
    engine::World world;
    QevTimer& timer = QevTimer::Instance();
    for (int i = 0; i < 40; ++i) world.Frame(0.25f);  // game time 10
    timer.Pause();
    float frames = timer.FrameCount();
    for (int i = 0; i < 8; ++i) {
        world.Frame(0.25f);  // to 12
        EXPECT_EQ(timer.DeltaTime(), 0.0f);
    }
    EXPECT_EQ(timer.FrameCount(), frames);
    timer.Resume();
    world.Frame(0.25f);
    // Game time is 12.25 here and the pause began at 10; measuring from the pause would give 2.25
    // and make bullets leap.
    EXPECT_EQ(timer.DeltaTime(), 0.25f);
    EXPECT_EQ(timer.FrameCount(), frames + 1);
}

TEST(QevTimer, TimeScaleZeroStopsPatternTimeButNotTheFrameCount) {
    engine::World world;
    QevTimer& timer = QevTimer::Instance();
    world.Frame(0.1f);
    world.time().SetTimeScale(0);
    world.Frame(0.1f);
    world.Frame(0.1f);
    EXPECT_EQ(timer.DeltaTime(), 0.0f);
    // The two frames at scale 0 still count, unlike frames spent paused.
    EXPECT_EQ(timer.FrameCount(), 3.0f);
}

TEST(QevTimer, InstanceIsFoundOrMadeOnceAndDuplicatesLeave) {
    engine::World world;
    QevTimer& made = QevTimer::Instance();
    EXPECT_EQ(made.gameObject().name(), "QevTimer");
    EXPECT_EQ(&QevTimer::Instance(), &made);

    engine::GameObject* second = world.CreateObject("Another");
    // A handle can be asked whether its object is gone, while the plain pointer must not be used
    // after the flush.
    engine::ObjectHandle secondHandle = second->handle();
    second->AddComponent<QevTimer>();
    world.FlushDestroys();
    // The whole object of the duplicate goes, not just its timer component.
    EXPECT_TRUE(secondHandle.IsNone());
    EXPECT_EQ(&QevTimer::Instance(), &made);
}

TEST(QevTimer, ASceneWithTwoKeepsTheFirst) {
    engine::World world;
    engine::GameObject* a = world.CreateObject("A");
    engine::GameObject* b = world.CreateObject("B");
    // Both stay inactive until each has its timer, so the two exist side by side before either
    // wakes.
    a->SetActive(false);
    b->SetActive(false);
    auto* first = a->AddComponent<QevTimer>();
    b->AddComponent<QevTimer>();
    engine::ObjectHandle bh = b->handle();
    a->SetActive(true);
    b->SetActive(true);
    world.FlushDestroys();
    EXPECT_TRUE(bh.IsNone());
    EXPECT_EQ(&QevTimer::Instance(), first);
}

TEST(QevRoutineHost, RoutinesOutliveTheComponentThatAskedForThem) {
    engine::World world;
    engine::GameObject* shot = world.CreateObject("Shot");
    int steps = 0;
    // The lambda captures nothing and takes the pointer as a parameter, which the coroutine copies
    // into its own frame. A capture would live in the lambda object instead and could be gone when
    // the routine resumes.
    auto count = [](int* n) -> engine::Routine {
        for (;;) {
            ++*n;
            co_await engine::NextFrame{};
        }
    };
    engine::RoutineHandle h = QevRoutineHost::StartIE(count(&steps));
    EXPECT_EQ(QevRoutineHost::Instance().gameObject().name(), "QevRoutineHost");
    shot->SetActive(false);
    world.Frame(0.1f);
    world.Frame(0.1f);
    // One step runs at once inside StartIE, and each of the two frames adds one.
    EXPECT_EQ(steps, 3);
    EXPECT_TRUE(h.IsRunning());
}

}  // namespace
