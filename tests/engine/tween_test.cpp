/*
 * Runs tweens through World::Frame with chosen time steps and checks the values they write, the
 * callbacks they fire and the frame in which they end. A test makes an object with Make, starts a
 * tween and sets its options, lets time pass with Frames and then reads the transform or a
 * captured value; making a tween writes nothing by itself. The default step is 0.1 s, so a tween
 * of 1 s ends in the tenth frame. Calls attaches counters to a tween, which shows that a callback
 * runs the right number of times.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/ease.h"
#include "engine/game_object.h"
#include "engine/tween.h"
#include "engine/world.h"

using namespace engine;

namespace {

class TweenTest : public ::testing::Test {
protected:
    GameObject* Make(const char* name = "obj", GameObject* parent = nullptr) {
        return world.CreateObject(name, parent);
    }
    // dt is real time. With the time scale at 0 the same call still moves tweens that run on the
    // unscaled clock.
    void Frames(int n, float dt = 0.1f) {
        for (int i = 0; i < n; ++i) world.Frame(dt);
    }
    World world;
    TweenManager& tweens = world.tweens();
};

// Counts what a tween reports.
struct Calls {
    int complete = 0, step = 0, update = 0;
    // The callbacks keep this, so a Calls object must stay in place for as long as frames run its
    // tween. Setting OnComplete on the tween later replaces the counter given here, so a test that
    // does that counts for itself.
    Tween Watch(Tween t) {
        return t.OnComplete([this] { ++complete; }).OnStepComplete([this] { ++step; }).OnUpdate([this] { ++update; });
    }
};

}  // namespace

// --- eases --------------------------------------------------------------------

TEST(TweenEase, EveryCurveStartsAtZeroAndEndsAtOneExactly) {
    const Ease all[] = {Ease::Linear,   Ease::InSine,     Ease::OutSine, Ease::InOutSine, Ease::InQuad,
                        Ease::OutQuad,  Ease::InOutQuad,  Ease::InCubic, Ease::OutCubic,  Ease::InOutCubic,
                        Ease::InBack,   Ease::OutBack,    Ease::OutElastic};
    for (Ease e : all) {
        SCOPED_TRACE(int(e));
        // Compared exactly, with no tolerance at either end. Input outside 0 to 1 is held at the
        // nearer end: -0.5 gives 0 and 1.5 gives 1.
        EXPECT_EQ(ApplyEase(e, 0), 0.0f);
        EXPECT_EQ(ApplyEase(e, 1), 1.0f);
        EXPECT_EQ(ApplyEase(e, -0.5f), 0.0f);
        EXPECT_EQ(ApplyEase(e, 1.5f), 1.0f);
    }
}

TEST(TweenEase, CurvesHaveTheirShape) {
    // The numbers follow from the formulas: in-quad is t * t, so 0.5 gives 0.25; out-quad is its
    // mirror, 1 - 0.5 * 0.5 = 0.75; in-out-quad squeezes both into halves, 2 * 0.25 * 0.25 = 0.125
    // and 1 - 0.125 = 0.875. The cubic ones do the same with a third power, and the plain in and
    // out sines use a quarter turn, where 1 - cos(45 degrees) = 0.2929.
    struct Case {
        Ease ease;
        float t, expected;
    } cases[] = {
        {Ease::Linear, 0.25f, 0.25f},   {Ease::InQuad, 0.5f, 0.25f},     {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f}, {Ease::InOutQuad, 0.75f, 0.875f}, {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f}, {Ease::InOutCubic, 0.25f, 0.0625f}, {Ease::InSine, 0.5f, 0.29289322f},
        {Ease::OutSine, 0.5f, 0.70710677f}, {Ease::InOutSine, 0.5f, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.ease));
        EXPECT_NEAR(ApplyEase(c.ease, c.t), c.expected, 1e-6f);
    }
    EXPECT_EQ(kDefaultEase, Ease::OutQuad);
    // The overshooting curves pass beyond the end before settling; InBack dips below the start.
    float elasticMax = 0, backMax = 0;
    for (int i = 1; i < 100; ++i) {
        elasticMax = std::max(elasticMax, ApplyEase(Ease::OutElastic, i / 100.0f));
        backMax = std::max(backMax, ApplyEase(Ease::OutBack, i / 100.0f));
    }
    EXPECT_GT(elasticMax, 1.2f);
    EXPECT_GT(backMax, 1.05f);
    EXPECT_LT(ApplyEase(Ease::InBack, 0.3f), 0.0f);
    EXPECT_NEAR(ApplyEase(Ease::OutElastic, 0.999f), 1.0f, 0.01f);
}

// --- basic runs -----------------------------------------------------------------

TEST_F(TweenTest, MoveRunsTheDefaultEaseAndLandsExactlyOnce) {
    GameObject* o = Make();
    o->transform().SetPosition({1, 2, 3});
    Calls calls;
    Tween t = calls.Watch(tweens.MoveY(o, 4.3f, 1.0f));
    Frames(5);
    // Out-quad by default: half the time covers three quarters of the way.
    EXPECT_NEAR(o->transform().position().y, 2 + 2.3f * 0.75f, 1e-5f);
    EXPECT_EQ(o->transform().position().x, 1);
    EXPECT_EQ(o->transform().position().z, 3);
    EXPECT_TRUE(t.active());
    Frames(5);
    EXPECT_EQ(o->transform().position(), Vec3(1, 4.3f, 3));
    EXPECT_EQ(calls.complete, 1);
    // A tween without loops counts as one loop, so it reports one step along with its completion.
    // Updates come once a frame, the last one included.
    EXPECT_EQ(calls.step, 1);
    EXPECT_EQ(calls.update, 10);
    EXPECT_FALSE(t.active());
    Frames(3);
    EXPECT_EQ(calls.complete, 1);
    EXPECT_EQ(tweens.activeCount(), 0);
}

TEST_F(TweenTest, EachTargetKindReachesItsEndValue) {
    GameObject* parent = Make("parent");
    // A parent that is moved and scaled tells world from local targets: a local (1, 2, 0) lies at
    // 10 + 2 * 1 = 12 and 2 * 2 = 4 in the world, while a world x of 14 stays 14.
    parent->transform().SetPosition({10, 0, 0});
    parent->transform().SetLocalScale({2, 2, 2});
    struct Case {
        const char* name;
        Tween (*make)(TweenManager&, GameObject*);
        Vec3 (*read)(const GameObject&);
        Vec3 expected;
    } cases[] = {
        {"Move", [](TweenManager& m, GameObject* o) { return m.Move(o, {1, 2, 3}, 0.5f); },
         [](const GameObject& o) { return o.transform().position(); }, {1, 2, 3}},
        {"MoveX", [](TweenManager& m, GameObject* o) { return m.MoveX(o, 14, 0.5f); },
         [](const GameObject& o) { return o.transform().position(); }, {14, 0, 0}},
        {"MoveZ", [](TweenManager& m, GameObject* o) { return m.MoveZ(o, -2, 0.5f); },
         [](const GameObject& o) { return o.transform().position(); }, {10, 0, -2}},
        {"LocalMove", [](TweenManager& m, GameObject* o) { return m.LocalMove(o, {1, 2, 0}, 0.5f); },
         [](const GameObject& o) { return o.transform().position(); }, {12, 4, 0}},
        {"LocalMoveY", [](TweenManager& m, GameObject* o) { return m.LocalMoveY(o, 3, 0.5f); },
         [](const GameObject& o) { return o.transform().localPosition(); }, {0, 3, 0}},
        {"ScaleUniform", [](TweenManager& m, GameObject* o) { return m.Scale(o, 1.1f, 0.5f); },
         [](const GameObject& o) { return o.transform().localScale(); }, {1.1f, 1.1f, 1.1f}},
        {"ScaleVector", [](TweenManager& m, GameObject* o) { return m.Scale(o, Vec3{0, 2, 3}, 0.5f); },
         [](const GameObject& o) { return o.transform().localScale(); }, {0, 2, 3}},
        {"ScaleY", [](TweenManager& m, GameObject* o) { return m.ScaleY(o, 0.5f, 0.5f); },
         [](const GameObject& o) { return o.transform().localScale(); }, {1, 0.5f, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* o = Make(c.name, parent);
        c.make(tweens, o);
        Frames(5);
        Vec3 got = c.read(*o);
        EXPECT_NEAR(got.x, c.expected.x, 1e-5f);
        EXPECT_NEAR(got.y, c.expected.y, 1e-5f);
        EXPECT_NEAR(got.z, c.expected.z, 1e-5f);
        EXPECT_FALSE(tweens.IsTweening(o));
    }
}

TEST_F(TweenTest, StartValuesAreReadWhenTheDelayRunsOut) {
    GameObject* o = Make();
    tweens.MoveX(o, 10, 1.0f).SetDelay(0.5f).SetEase(Ease::Linear);
    Frames(2);
    o->transform().SetPosition({5, 0, 0});  // a teleport during the delay
    Frames(3);
    EXPECT_EQ(o->transform().position().x, 5);
    Frames(5);
    // Halfway from 5 to 10. Had the start been read when the tween was made, it would be halfway
    // from 0, at 5.
    EXPECT_NEAR(o->transform().position().x, 7.5f, 1e-5f);
}

TEST_F(TweenTest, ATweenMadeBeforeAPlacementInTheSameFrameStartsFromThePlacement) {
    GameObject* o = Make();
    tweens.MoveY(o, -4, 2.0f).SetEase(Ease::Linear);
    o->transform().SetPosition({0, -8, 0});
    Frames(10);
    // After 1 s of 2 it is halfway from -8 to -4. A start read at creation would give -2.
    EXPECT_NEAR(o->transform().position().y, -6, 1e-5f);
}

TEST_F(TweenTest, DelayHoldsTheTweenAndCarriesTheRestOfTheFrame) {
    float value = -1;
    int updates = 0;
    tweens.Float(0, 1, 1.0f, [&](float v) { value = v; })
        .SetDelay(0.15f)
        .SetEase(Ease::Linear)
        .OnUpdate([&] { ++updates; });
    Frames(1);
    EXPECT_EQ(value, -1);
    EXPECT_EQ(updates, 0);
    Frames(1);  // 0.05 s past the delay
    EXPECT_NEAR(value, 0.05f, 1e-5f);
    // Eleven frames make 1.1 s, less the 0.15 s of delay. The twelfth overshoots to 1.05 and is
    // held at exactly 1.
    Frames(9);
    EXPECT_NEAR(value, 0.95f, 1e-5f);
    Frames(1);
    EXPECT_EQ(value, 1);
}

TEST_F(TweenTest, ScaledTweensStandStillWhileTimeIsFrozen) {
    GameObject* o = Make();
    tweens.MoveX(o, 1, 0.5f);
    world.time().SetTimeScale(0);
    Frames(10);
    EXPECT_EQ(o->transform().position().x, 0);
    world.time().SetTimeScale(1);
    Frames(5);
    EXPECT_EQ(o->transform().position().x, 1);
}

// The button press: up and back on the real clock while the game is frozen,
// and the action runs once at the end.
TEST_F(TweenTest, UnscaledYoyoOfTwoLoopsCompletesOnceWhileTimeScaleIsZero) {
    world.time().SetTimeScale(0);
    GameObject* button = Make("button");
    Calls scale, value;
    std::vector<float> values;
    // SetUpdate(true) puts the tween on the unscaled clock; without it a time scale of 0 would
    // hold it at the start.
    scale.Watch(tweens.Scale(button, 1.1f, 0.1f).SetLoops(2, LoopType::Yoyo).SetUpdate(true));
    value.Watch(tweens.Float(0, 1, 0.1f, [&](float v) { values.push_back(v); })
                    .SetLoops(2, LoopType::Yoyo)
                    .SetUpdate(true)
                    .SetEase(Ease::Linear));
    Frames(2, 0.05f);
    EXPECT_EQ(button->transform().localScale(), Vec3(1.1f, 1.1f, 1.1f));
    EXPECT_EQ(scale.complete, 0);
    EXPECT_EQ(scale.step, 1);
    Frames(1, 0.05f);
    EXPECT_EQ(scale.complete, 0);
    Frames(1, 0.05f);  // 0.2 s
    EXPECT_EQ(button->transform().localScale(), Vec3(1, 1, 1));
    EXPECT_EQ(scale.complete, 1);
    EXPECT_EQ(value.complete, 1);
    EXPECT_EQ(scale.step, 2);
    // Each frame is half a leg: 0.5 and 1 on the way up, 0.5 and 0 on the way back.
    EXPECT_EQ(values, (std::vector<float>{0.5f, 1, 0.5f, 0}));
    Frames(5, 0.05f);
    EXPECT_EQ(scale.complete, 1);
    EXPECT_EQ(value.complete, 1);
}

// The boss hop: nine legs up and down, something at the end of every leg.
TEST_F(TweenTest, YoyoLegsEachReportAStepAndAnOddCountEndsAtTheFarEnd) {
    GameObject* boss = Make("boss");
    boss->transform().SetLocalPosition({0, 1, 0});
    std::vector<float> atStep;
    Calls calls;
    calls.Watch(tweens.LocalMoveY(boss, 1.3f, 0.2f).SetLoops(9, LoopType::Yoyo));
    Frames(3);
    EXPECT_EQ(calls.step, 1);
    // Eighteen frames in all are 1.8 s, nine legs of 0.2 s. The ninth goes up, so the object stays
    // at 1.3.
    Frames(15);
    EXPECT_EQ(calls.step, 9);
    EXPECT_EQ(calls.complete, 1);
    EXPECT_EQ(boss->transform().localPosition().y, 1.3f);
}

TEST_F(TweenTest, RestartLoopsJumpBackAndAFrameSpanningLoopsReportsEach) {
    GameObject* o = Make();
    Calls calls;
    Tween t = calls.Watch(tweens.MoveX(o, 1, 0.1f).SetEase(Ease::Linear).SetLoops(5, LoopType::Restart));
    Frames(1, 0.15f);
    EXPECT_EQ(calls.step, 1);
    EXPECT_EQ(t.completedLoops(), 1);
    EXPECT_NEAR(o->transform().position().x, 0.5f, 1e-5f);
    Frames(1, 0.3f);  // three more loop ends in one frame
    // 0.45 s have passed: the ends at 0.2, 0.3 and 0.4 s join the one at 0.1 s, and half a loop is
    // left over.
    EXPECT_EQ(calls.step, 4);
    EXPECT_NEAR(o->transform().position().x, 0.5f, 1e-4f);
    EXPECT_EQ(calls.complete, 0);
    Frames(1);
    EXPECT_EQ(calls.step, 5);
    EXPECT_EQ(calls.complete, 1);
    EXPECT_EQ(o->transform().position().x, 1);
}

// The scrolling background: each loop continues where the last ended.
TEST_F(TweenTest, IncrementalEndlessFloatKeepsGrowing) {
    float value = -1;
    int steps = 0;
    // A loop count of -1 means endless. Each loop adds the distance of the first, 2.5 - 2 = 0.5,
    // so after twenty loops the value is 2 + 20 * 0.5 = 12.
    Tween t = tweens.Float(2, 2.5f, 0.1f, [&](float v) { value = v; })
                  .SetEase(Ease::Linear)
                  .SetLoops(-1, LoopType::Incremental)
                  .OnStepComplete([&] { ++steps; });
    Frames(1, 0.05f);
    EXPECT_EQ(value, 2.25f);
    Frames(1, 0.05f);
    EXPECT_EQ(value, 2.5f);
    Frames(1, 0.05f);
    EXPECT_EQ(value, 2.75f);
    Frames(37, 0.05f);  // 2 s: twenty loops
    EXPECT_EQ(value, 12.0f);
    EXPECT_EQ(steps, 20);
    EXPECT_EQ(t.completedLoops(), 20);
    EXPECT_TRUE(t.active());
}

TEST_F(TweenTest, IncrementalMoveStepsOnByTheFirstDistance) {
    GameObject* o = Make();
    o->transform().SetPosition({1, 0, 0});
    // 3 is the first loop's end, not the last one's: each loop covers 3 - 1 = 2 more, so the ends
    // are 3, 5 and 7.
    tweens.MoveX(o, 3, 0.1f).SetLoops(3, LoopType::Incremental);
    Frames(1);
    EXPECT_EQ(o->transform().position().x, 3);
    Frames(1);
    EXPECT_EQ(o->transform().position().x, 5);
    Frames(1);
    EXPECT_EQ(o->transform().position().x, 7);
    Frames(2);
    EXPECT_EQ(o->transform().position().x, 7);
}

// --- rotation ---------------------------------------------------------------------

TEST_F(TweenTest, RotateZTakesTheShortWayAndRotateByTurnsTheFullAngle) {
    GameObject* a = Make("a");
    // From 350 to 10 the short way is 20 degrees up through 0, and c goes the same 20 degrees
    // down. b turns by a given amount instead, so its two full turns are not shortened to nothing.
    a->transform().SetEulerAngles({0, 0, 350});
    tweens.RotateZ(a, 10, 1.0f).SetEase(Ease::Linear);
    GameObject* b = Make("b");
    tweens.RotateZBy(b, 720, 1.0f).SetEase(Ease::Linear);
    GameObject* c = Make("c");
    c->transform().SetEulerAngles({0, 0, 10});
    tweens.RotateZ(c, 350, 1.0f).SetEase(Ease::Linear);
    Frames(5);
    // Around a full turn the angle may read just under 360 or just over 0. Adding 1 before
    // wrapping and taking it off after keeps both readings near 0.
    EXPECT_NEAR(WrapDegrees(a->transform().eulerAngles().z + 1) - 1, 0, 1e-3f);  // through 0, not 180
    EXPECT_NEAR(c->transform().eulerAngles().z, 0, 1e-3f);
    Frames(1);
    // 720 degrees in ten frames are 72 a frame; six frames give 432, which reads as 72.
    EXPECT_NEAR(b->transform().eulerAngles().z, 72 * 6 - 360, 1e-2f);
    Frames(4);
    EXPECT_NEAR(a->transform().eulerAngles().z, 10, 1e-3f);
    EXPECT_NEAR(WrapDegrees(b->transform().eulerAngles().z + 1) - 1, 0, 1e-3f);
    EXPECT_NEAR(c->transform().eulerAngles().z, 350, 1e-3f);
}

TEST_F(TweenTest, LocalRotateZWorksUnderATurnedParent) {
    GameObject* parent = Make("parent");
    parent->transform().SetEulerAngles({0, 0, 90});
    GameObject* child = Make("child", parent);
    tweens.LocalRotateZ(child, 45, 0.5f);
    GameObject* spinner = Make("spinner", parent);
    tweens.LocalRotateZBy(spinner, -90, 0.5f);
    Frames(5);
    EXPECT_NEAR(child->transform().localEulerAngles().z, 45, 1e-3f);
    EXPECT_NEAR(child->transform().eulerAngles().z, 135, 1e-3f);
    EXPECT_NEAR(spinner->transform().localEulerAngles().z, 270, 1e-3f);
}

// --- paths -------------------------------------------------------------------------

TEST_F(TweenTest, PathRunsAtConstantSpeedFromWhereTheObjectStands) {
    GameObject* o = Make();
    o->transform().SetPosition({0, 0, 0});
    // 3 along x, then 4 up: 7 units in 0.7 s.
    tweens.Path(o, {{3, 0, 0}, {3, 4, 0}}, 0.7f).SetEase(Ease::Linear);
    // The path begins where the object stands, which is not in the list. At 10 units a second
    // three frames reach the corner and five are 2 units up the second stretch.
    Frames(3);
    EXPECT_NEAR(o->transform().position().x, 3, 1e-5f);
    EXPECT_NEAR(o->transform().position().y, 0, 1e-5f);
    Frames(2);
    EXPECT_NEAR(o->transform().position().x, 3, 1e-5f);
    EXPECT_NEAR(o->transform().position().y, 2, 1e-5f);
    Frames(2);
    EXPECT_EQ(o->transform().position(), Vec3(3, 4, 0));
}

TEST_F(TweenTest, SpeedBasedPathAndMoveTakeDistanceOverSpeed) {
    GameObject* parent = Make("parent");
    parent->transform().SetPosition({100, 0, 0});
    GameObject* o = Make("rider", parent);
    o->transform().SetLocalPosition({0, 1, 0});
    Calls calls;
    // Starts on its own first point, as the enemies do: 10 units at 20 per second.
    std::vector<Vec3> points{{0, 1, 0}, {0, 11, 0}};
    // With SetSpeedBased the last number is a speed, so the time is 10 / 20 = 0.5 s. The first
    // stretch has no length, since the object already stands on the first point, and must not
    // upset the timing.
    calls.Watch(tweens.LocalPath(o, points, 20).SetSpeedBased().SetEase(Ease::Linear));
    GameObject* m = Make("mover");
    Tween move = tweens.MoveX(m, 3, 10).SetSpeedBased().SetEase(Ease::Linear);
    Frames(2);
    EXPECT_NEAR(o->transform().localPosition().y, 5, 1e-5f);
    EXPECT_NEAR(m->transform().position().x, 2, 1e-5f);
    Frames(3);
    EXPECT_EQ(o->transform().localPosition(), Vec3(0, 11, 0));
    EXPECT_EQ(o->transform().position(), Vec3(100, 11, 0));
    EXPECT_EQ(calls.complete, 1);
    EXPECT_EQ(m->transform().position().x, 3);
    EXPECT_FALSE(move.active());
}

TEST_F(TweenTest, PathYoyoComesBackAlongThePath) {
    GameObject* o = Make();
    tweens.Path(o, {{2, 0, 0}, {2, 2, 0}}, 0.4f).SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo);
    // Each leg is 4 units in 0.4 s. The fifth frame is one unit into the way back, from (2, 2)
    // down to (2, 1).
    Frames(5);
    EXPECT_NEAR(o->transform().position().x, 2, 1e-5f);
    EXPECT_NEAR(o->transform().position().y, 1, 1e-5f);
    Frames(3);
    EXPECT_EQ(o->transform().position(), Vec3(0, 0, 0));
}

// --- kills ----------------------------------------------------------------------------

TEST_F(TweenTest, KillWithoutCompletingStopsInPlaceAndFiresNothing) {
    GameObject* o = Make();
    Calls x, scale;
    Tween tx = x.Watch(tweens.MoveX(o, 1, 1.0f).SetEase(Ease::Linear));
    Tween ts = scale.Watch(tweens.Scale(o, 2, 1.0f));
    GameObject* other = Make("other");
    Tween unrelated = tweens.MoveX(other, 1, 1.0f);
    Frames(3);
    int updates = x.update;
    // Kill by object takes the move and the scale tween alike and returns how many it ended.
    EXPECT_EQ(tweens.Kill(o), 2);
    EXPECT_FALSE(tx.active());
    EXPECT_FALSE(ts.active());
    EXPECT_TRUE(unrelated.active());
    EXPECT_FALSE(tweens.IsTweening(o));
    Vec3 at = o->transform().position();
    Frames(10);
    EXPECT_EQ(o->transform().position(), at);
    EXPECT_NEAR(at.x, 0.3f, 1e-5f);
    EXPECT_EQ(x.complete + x.step + scale.complete + scale.step, 0);
    EXPECT_EQ(x.update, updates);
}

TEST_F(TweenTest, KillFromInsideAnotherTweensCompletionOnTheSameObject) {
    GameObject* o = Make();
    Calls shortOne, longOne;
    int killed = -1;
    shortOne.Watch(tweens.MoveY(o, 1, 0.2f)).OnComplete([&] {
        ++shortOne.complete;
        killed = tweens.Kill(o);
    });
    longOne.Watch(tweens.MoveX(o, 5, 1.0f).SetEase(Ease::Linear));
    Frames(2);
    EXPECT_EQ(shortOne.complete, 1);
    EXPECT_EQ(killed, 1);  // the finishing tween is already done; only the other remains
    EXPECT_EQ(longOne.complete + longOne.step, 0);
    // The long tween comes later in the frame than the kill: it never wrote
    // this frame's value.
    float x = o->transform().position().x;
    EXPECT_NEAR(x, 0.1f * 5, 1e-5f);
    int updates = longOne.update;
    Frames(10);
    EXPECT_EQ(o->transform().position().x, x);
    EXPECT_EQ(longOne.update, updates);
    EXPECT_EQ(longOne.complete, 0);
}

TEST_F(TweenTest, ATweenMayKillItselfFromItsOwnCallbacks) {
    GameObject* o = Make();
    // A capture with heap state: if the running callback were destroyed under
    // itself, the sanitizer would see the string die mid-call.
    std::string label(64, 'x');
    int steps = 0, completes = 0;
    // The first loop's end kills both tweens on the object from inside the running callback, and
    // the endless tween gets no further step.
    tweens.MoveX(o, 1, 0.1f).SetLoops(-1, LoopType::Restart)
        .OnStepComplete([&, label] {
            ++steps;
            tweens.Kill(o);
            EXPECT_EQ(label.size(), 64u);
        })
        .OnComplete([&] { ++completes; });
    int updates = 0;
    tweens.MoveY(o, 1, 1).OnUpdate([&, label] {
        tweens.Kill(o);
        ++updates;
        EXPECT_EQ(label[63], 'x');
    });
    Frames(5);
    EXPECT_EQ(steps, 1);
    EXPECT_EQ(updates, 0);  // killed by the first tween's step before its own update
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(tweens.activeCount(), 0);
}

TEST_F(TweenTest, KillWithCompleteJumpsToTheEndOfTheLastLoop) {
    // Each case starts at x = 1 with 5 as the target. Two yoyo legs end back at 1, three at 5;
    // three incremental loops of 4 end at 1 + 3 * 4 = 13. The endless tween has no last loop, so
    // it takes the end of the current one, and the one still in its delay goes to its target
    // without waiting.
    struct Case {
        const char* name;
        int loops;
        LoopType type;
        float delay;
        float expected;
    } cases[] = {
        {"once", 1, LoopType::Restart, 0, 5},
        {"before its delay ran out", 1, LoopType::Restart, 10, 5},
        {"yoyo, even legs end at the start", 2, LoopType::Yoyo, 0, 1},
        {"yoyo, odd legs end at the far end", 3, LoopType::Yoyo, 0, 5},
        {"incremental", 3, LoopType::Incremental, 0, 13},
        {"endless ends its current loop", -1, LoopType::Restart, 0, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* o = Make(c.name);
        o->transform().SetPosition({1, 0, 0});
        Calls calls;
        Tween t = calls.Watch(tweens.MoveX(o, 5, 1.0f).SetLoops(c.loops, c.type).SetDelay(c.delay));
        Frames(2);
        t.OnComplete([&] {
            ++calls.complete;
            tweens.Kill(o, true);  // completing again from inside is a no-op
        });
        EXPECT_EQ(tweens.Kill(o, true), 1);
        EXPECT_EQ(o->transform().position().x, c.expected);
        EXPECT_EQ(calls.complete, 1);
        // Jumping to the end completes the tween but reports no step for the loops it skips.
        EXPECT_EQ(calls.step, 0);
        EXPECT_FALSE(t.active());
        Frames(3);
        EXPECT_EQ(calls.complete, 1);
        EXPECT_EQ(o->transform().position().x, c.expected);
    }
}

TEST_F(TweenTest, CompletingAFloatDeliversTheEndValue) {
    float value = -1;
    int completes = 0;
    Tween t = tweens.Float(0, 8, 1.0f, [&](float v) { value = v; }).OnComplete([&] { ++completes; });
    Frames(1);
    t.Complete();
    EXPECT_EQ(value, 8);
    EXPECT_EQ(completes, 1);
}

TEST_F(TweenTest, KillByIdAndKillAll) {
    GameObject* o = Make();
    Tween a = tweens.MoveX(o, 1, 1).SetId("pulse");
    Tween b = tweens.MoveY(o, 1, 1).SetId(7);
    float value = 0;
    // A Float made without an object can be reached by its id, together with tweens on objects.
    Tween c = tweens.Float(0, 1, 1, [&](float v) { value = v; }).SetId("pulse");
    tweens.Scale(o, 3, 1).SetId("other");
    Frames(1);
    EXPECT_EQ(tweens.KillById("pulse"), 2);
    EXPECT_FALSE(a.active());
    EXPECT_FALSE(c.active());
    EXPECT_TRUE(b.active());
    // An id that matches nothing is no error and counts 0. With true as second argument the kill
    // jumps to the end, which puts y at 1.
    EXPECT_EQ(tweens.KillById(8), 0);
    EXPECT_EQ(tweens.KillById(7, true), 1);
    EXPECT_EQ(o->transform().position().y, 1);
    EXPECT_EQ(tweens.KillAll(true), 1);
    EXPECT_EQ(o->transform().localScale(), Vec3(3, 3, 3));
    EXPECT_EQ(tweens.activeCount(), 0);
}

// --- lifetime ----------------------------------------------------------------------

TEST_F(TweenTest, ATweenOnADestroyedObjectEndsSilently) {
    GameObject* o = Make();
    Calls move, value;
    Tween t = move.Watch(tweens.MoveX(o, 1, 1.0f));
    // This Float is tied to o and ends with it, though its setter never touches o.
    value.Watch(tweens.Float(o, 0, 1, 1.0f, [](float) {}));
    Frames(2);
    world.Destroy(o);
    Frames(1);  // the destroy lands at the end of this frame
    // Read only after the frame in which the object goes, since the tween may still update in it.
    int updates = move.update;
    Frames(20);
    EXPECT_FALSE(t.active());
    EXPECT_EQ(move.update, updates);
    EXPECT_EQ(move.complete + move.step + value.complete + value.step, 0);
    EXPECT_EQ(tweens.activeCount(), 0);
    // Killing by a dead handle finds nothing and harms nothing.
    EXPECT_EQ(tweens.Kill(ObjectHandle()), 0);
}

TEST_F(TweenTest, ATweenOnAnInactiveObjectStillRuns) {
    GameObject* parent = Make("parent");
    GameObject* o = Make("child", parent);
    parent->SetActive(false);
    int completes = 0;
    tweens.LocalMoveX(o, 2, 0.2f).OnComplete([&] { ++completes; });
    Frames(2);
    EXPECT_FALSE(o->activeInHierarchy());
    EXPECT_EQ(o->transform().localPosition().x, 2);
    EXPECT_EQ(completes, 1);
}

TEST_F(TweenTest, PauseHoldsTheTweenUntilPlay) {
    GameObject* o = Make();
    Tween t = tweens.MoveX(o, 1, 0.4f).SetEase(Ease::Linear);
    Frames(1);
    t.Pause();
    // A paused tween is still active: it keeps its progress, and only playing() turns false.
    EXPECT_FALSE(t.playing());
    EXPECT_TRUE(t.active());
    Frames(5);
    EXPECT_NEAR(o->transform().position().x, 0.25f, 1e-5f);
    t.Play();
    // The five paused frames count for nothing: one of four frames was done, and three finish it.
    Frames(3);
    EXPECT_EQ(o->transform().position().x, 1);
}

TEST_F(TweenTest, SeveralTweensOnOnePropertyEachWriteInCreationOrder) {
    GameObject* o = Make();
    int firstWrites = 0;
    tweens.MoveX(o, 10, 1.0f).SetEase(Ease::Linear).OnUpdate([&] { ++firstWrites; });
    tweens.MoveX(o, -10, 0.5f).SetEase(Ease::Linear);
    tweens.MoveY(o, 4, 0.5f).SetEase(Ease::Linear);  // another axis of the same position
    // Here the second tween is 0.2 / 0.5 = 0.4 of its way from 1 to -10, at 1 - 4.4 = -3.4, and
    // that overwrites the 2 written by the first.
    Frames(2);
    // The later tween writes last. It started after the first had written
    // its first frame, so it runs from x = 1.
    EXPECT_NEAR(o->transform().position().x, 1 - 11 * 0.4f, 1e-5f);
    EXPECT_NEAR(o->transform().position().y, 1.6f, 1e-5f);
    Frames(3);
    EXPECT_EQ(o->transform().position(), Vec3(-10, 4, 0));
    Frames(1);  // only the first is left; it goes on from its own progress
    EXPECT_NEAR(o->transform().position().x, 6, 1e-5f);
    EXPECT_EQ(firstWrites, 6);
}

TEST_F(TweenTest, TweensMadeInsideCallbacksStartOnTheNextTick) {
    // Holds what the callbacks need behind one pointer. It lives in the test's own scope, so it
    // outlasts the frames that run the tweens using it.
    struct Chain {
        TweenManager* tweens;
        GameObject* o;
        std::vector<Tween> made;
        std::vector<float> firstValues;
    } chain{&tweens, Make(), {}, {}};
    GameObject* o = chain.o;
    int ticksSeen = 0;
    // Chained legs, the way enemies dive: each completion starts the next. The
    // callback captures one pointer, so it sits inside the tween's own record:
    // it must survive the store moving while it runs.
    tweens.MoveX(o, 1, 0.1f).OnComplete([c = &chain] {
        // The inner callback takes its own copy of the pointer c, as the outer callback may be
        // gone by the time the second leg ends.
        c->tweens->MoveY(c->o, 1, 0.1f).OnComplete([c] { c->tweens->MoveX(c->o, 0, 0.1f); });
        // Two hundred new tweens in one callback press the store to grow while that callback still
        // runs; only the first one records values, so there is one entry a tick.
        for (int i = 0; i < 200; ++i)
            c->made.push_back(c->tweens->Float(0, 1, 1.0f, [c, i](float v) {
                if (i == 0) c->firstValues.push_back(v);
            }).SetEase(Ease::Linear));
    });
    tweens.Float(0, 1, 10, [&](float) { ++ticksSeen; });
    Frames(1);
    EXPECT_EQ(chain.made.size(), 200u);
    // The new tweens exist but have not run: a tween made during a tick waits for the next one.
    // There it gets a full 0.1 s, not a part of the frame that made it.
    EXPECT_TRUE(chain.firstValues.empty());
    EXPECT_EQ(o->transform().position(), Vec3(1, 0, 0));
    Frames(1);
    ASSERT_EQ(chain.firstValues.size(), 1u);
    EXPECT_NEAR(chain.firstValues[0], 0.1f, 1e-6f);
    EXPECT_EQ(o->transform().position(), Vec3(1, 1, 0));
    Frames(1);  // the third leg, made during the last tick, runs its 0.1 s now
    EXPECT_EQ(o->transform().position(), Vec3(0, 1, 0));
    // The counting tween waits its turn in the same tick while the store grows, and must still get
    // exactly one call a frame.
    EXPECT_EQ(ticksSeen, 3);
}

TEST_F(TweenTest, AStaleHandleNeverReachesTheTweenThatReusedItsPlace) {
    GameObject* o = Make();
    Tween old = tweens.MoveX(o, 1, 0.1f);
    Frames(2);
    EXPECT_FALSE(old.active());
    int completes = 0;
    Tween fresh = tweens.MoveX(o, 2, 0.5f).OnComplete([&] { ++completes; });
    // Three calls through the old handle must do nothing: fresh keeps playing, is not completed
    // early, and completes stays free of the 100.
    old.Pause();
    old.Kill(true);
    old.OnComplete([&] { completes += 100; });
    EXPECT_FALSE(old.active());
    EXPECT_TRUE(fresh.playing());
    Frames(5);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(Tween().active());
}

TEST_F(TweenTest, ZeroDurationEndsOnTheFirstTick) {
    GameObject* o = Make();
    int completes = 0;
    tweens.MoveX(o, 4, 0).OnComplete([&] { ++completes; });
    float value = 0;
    int steps = 0;
    // Any number of loops of zero length fits into one frame, so following the clock alone would
    // never get to the end of it.
    Tween endless = tweens.Float(0, 1, 0, [&](float v) { value = v; })
                        .SetLoops(-1, LoopType::Incremental)
                        .OnStepComplete([&] { ++steps; });
    EXPECT_EQ(tweens.Move(nullptr, {}, 1), Tween());  // no object, no tween
    Frames(1);
    EXPECT_EQ(o->transform().position().x, 4);
    EXPECT_EQ(completes, 1);
    Frames(2);
    EXPECT_EQ(steps, 3);  // one loop a tick, never a hang
    EXPECT_TRUE(endless.active());
}
