/*
 * Pins down the order in which awake, enable, start, update, disable and destroy hooks run, along
 * with transforms and game time. Tracing components write to one shared list through a global
 * pointer that the fixture aims at its own vector, and a test acts, takes the list and compares
 * it. Hooks for activation run inside the call that causes it, while start and update wait for a
 * frame. The Transform and Time tests use worlds of their own and no tracing components.
 */
#include <gtest/gtest.h>

#include <bit>
#include <functional>

#include "engine/instance_pool.h"
#include "engine/schema.h"
#include "engine/world.h"

using namespace engine;

namespace {
// Hooks use this without a null check, so tracing components belong only in LifecycleTest tests,
// whose SetUp points it at a live vector.
std::vector<std::string>* gTrace = nullptr;

// Records every hook as "<object>.<hook>", and can run a scripted action from
// inside any hook.
struct Tracer : Component {
    static constexpr const char* kTypeName = "Tracer";
    // Adding a component to an active object wakes and enables it at once, before a caller could
    // set these. To script the awake hook or the first enable, add the component while the object
    // is inactive.
    std::function<void(Tracer&)> onAwake, onEnable, onStart, onDisable;
    void Say(const char* what) { gTrace->push_back(gameObject().name() + "." + what); }
    void Awake() override {
        // The entry is written before the scripted action, so whatever the action triggers appears
        // after it.
        Say("awake");
        if (onAwake) onAwake(*this);
    }
    void OnEnable() override {
        Say("enable");
        if (onEnable) onEnable(*this);
    }
    void Start() override {
        Say("start");
        if (onStart) onStart(*this);
    }
    void Update() override { Say("update"); }
    void OnDisable() override {
        Say("disable");
        if (onDisable) onDisable(*this);
    }
    void OnDestroy() override { Say("destroy"); }
};

// Hear some of the enable and disable hooks, directly or through a base,
// or none: each says its class's name, so the order among them shows.
struct HearsBoth : Component {
    static constexpr const char* kTypeName = "HearsBoth";
    // Uses the name of the actual component type, so a derived class that inherits this hook shows
    // up under its own name.
    void OnEnable() override { gTrace->push_back(type().name + "+"); }
    void OnDisable() override { gTrace->push_back(type().name + "-"); }
};
// Declares no hook itself; it is here to show that inherited ones are found and called.
struct InheritsBoth : HearsBoth {
    static constexpr const char* kTypeName = "InheritsBoth";
};
struct HearsDisable : Component {
    static constexpr const char* kTypeName = "HearsDisable";
    void OnDisable() override { gTrace->push_back(type().name + "-"); }
};
struct HearsNone : Component {
    static constexpr const char* kTypeName = "HearsNone";
};

// A negative execution order puts its update ahead of components with the default order, whichever
// was created first.
struct Early : Component {
    static constexpr const char* kTypeName = "Early";
    static constexpr int kExecutionOrder = -10;
    void Update() override { gTrace->push_back(gameObject().name() + ".early"); }
};

class LifecycleTest : public ::testing::Test {
protected:
    // Aimed anew for each test, because each test gets a fresh fixture with its own vector.
    void SetUp() override { gTrace = &trace; }
    Tracer* Make(const std::string& name, GameObject* parent = nullptr) {
        return world.CreateObject(name, parent)->AddComponent<Tracer>();
    }
    std::vector<std::string> Take() { return std::exchange(trace, {}); }
    // Declared before the world and so destroyed after it; a hook that runs while the world is
    // torn down still has a list to write to.
    std::vector<std::string> trace;
    World world;
};

using Trace = std::vector<std::string>;
}  // namespace

TEST_F(LifecycleTest, LoadingRunsEveryCreationHookBeforeAnyStart) {
    // The awake and enable pair stays together per component, while the starts wait for the first
    // frame and come before its updates.
    world.BeginLoad();
    Make("a");
    Make("b");
    world.EndLoad();
    world.Frame(0.1f);
    EXPECT_EQ(Take(), (Trace{"a.awake", "a.enable", "b.awake", "b.enable", "a.start", "b.start", "a.update",
                             "b.update"}));
    // Start runs once, so the second frame holds updates alone.
    world.Frame(0.1f);
    EXPECT_EQ(Take(), (Trace{"a.update", "b.update"}));
}

TEST_F(LifecycleTest, ExecutionOrderThenCreationOrder) {
    // Created first but updated second. Its start still precedes the early update, since starts
    // are finished before updates begin.
    Make("late");
    world.CreateObject("first")->AddComponent<Early>();
    world.Frame(0.1f);
    EXPECT_EQ(Take(), (Trace{"late.awake", "late.enable", "late.start", "first.early", "late.update"}));
}

TEST_F(LifecycleTest, ActivationInsideAHookRunsHooksInPlace) {
    GameObject* childObject = world.CreateObject("child");
    // Switched off before the component is added, so the child's hooks are still pending when the
    // parent's start hook activates it.
    childObject->SetActive(false);
    Tracer* child = childObject->AddComponent<Tracer>();
    Tracer* parent = Make("parent");
    parent->onStart = [&](Tracer&) {
        // The child's awake and enable run inside this call, which is why "after-activate" comes
        // after them in the trace.
        child->gameObject().SetActive(true);
        gTrace->push_back("after-activate");
    };
    // Drops the parent's awake and enable entries, which came from its creation.
    Take();
    world.Frame(0.1f);
    // A start hook that enables another component lets that one start in the
    // same pass, so it is updated in this frame too (creation order).
    EXPECT_EQ(Take(), (Trace{"parent.start", "child.awake", "child.enable", "after-activate", "child.start",
                             "child.update", "parent.update"}));
}

TEST_F(LifecycleTest, ObjectDeactivatingItselfInItsEnableHookEndsCleanly) {
    GameObject* o = world.CreateObject("self");
    // Inactive first, so the enable script below can be set before a hook runs.
    o->SetActive(false);
    auto* first = o->AddComponent<Tracer>();
    auto* second = o->AddComponent<Tracer>();
    // Switches the object off while its activation is still going through the components. The
    // first gets its disable at once, and the walk must then stop before it reaches the second.
    first->onEnable = [](Tracer& t) { t.gameObject().SetActive(false); };
    o->SetActive(true);
    // The first component is paired (enable then disable); the second is never
    // half-enabled: it was woken but saw no enable.
    EXPECT_EQ(Take(), (Trace{"self.awake", "self.enable", "self.disable"}));
    EXPECT_FALSE(o->activeInHierarchy());
    EXPECT_FALSE(first->isActiveAndEnabled());
    EXPECT_FALSE(second->isActiveAndEnabled());
    world.Frame(0.1f);
    EXPECT_EQ(Take(), Trace{});  // no start, no update while inactive
    // Removes the script so that the next activation can go through to the end.
    first->onEnable = nullptr;
    o->SetActive(true);
    // The first component was already awake and only gets its enable. The second has its awake
    // here, directly before its own enable.
    EXPECT_EQ(Take(), (Trace{"self.enable", "self.awake", "self.enable"}));
    world.Frame(0.1f);
    // Neither had started before, so both starts come now, ahead of both updates.
    EXPECT_EQ(Take(), (Trace{"self.start", "self.start", "self.update", "self.update"}));
}

TEST_F(LifecycleTest, ChildrenFollowTheirParentsActiveFlag) {
    Tracer* parent = Make("p");
    Tracer* child = Make("c", &parent->gameObject());
    world.Frame(0.1f);
    Take();
    // The child's own flag stays on; its disable hook comes from the parent's change and runs
    // after the parent's.
    parent->gameObject().SetActive(false);
    EXPECT_TRUE(child->gameObject().activeSelf());
    EXPECT_FALSE(child->gameObject().activeInHierarchy());
    EXPECT_EQ(Take(), (Trace{"p.disable", "c.disable"}));
    parent->gameObject().SetActive(true);
    parent->gameObject().SetActive(true);  // already active: nothing
    EXPECT_EQ(Take(), (Trace{"p.enable", "c.enable"}));
    // Moving under an inactive parent deactivates.
    GameObject* off = world.CreateObject("off");
    // The object carries no component, so this adds nothing to the trace.
    off->SetActive(false);
    // The child leaves an active parent for an inactive one, and its disable hook runs inside the
    // call.
    child->gameObject().SetParent(off);
    EXPECT_EQ(Take(), (Trace{"c.disable"}));
}

TEST_F(LifecycleTest, ComponentFlagIsApartFromTheObjectFlag) {
    Tracer* t = Make("o");
    world.Frame(0.1f);
    Take();
    // The object stays active, yet a disabled component gets no update in the frame that follows.
    t->SetEnabled(false);
    world.Frame(0.1f);
    EXPECT_EQ(Take(), (Trace{"o.disable"}));
    // Switching the object off and on must not revive a component whose own flag is off; being in
    // play needs both.
    t->gameObject().SetActive(false);
    t->gameObject().SetActive(true);
    EXPECT_EQ(Take(), Trace{});  // still disabled
    t->SetEnabled(true);
    world.Frame(0.1f);
    // No second start: it ran before the component was disabled, and enabling it again does not
    // repeat it.
    EXPECT_EQ(Take(), (Trace{"o.enable", "o.update"}));
}

TEST_F(LifecycleTest, DestroyIsDeferredAndTheHandleThenReadsNone) {
    Tracer* t = Make("gone");
    Tracer* kid = Make("kid", &t->gameObject());
    ObjectHandle h = t->gameObject().handle();
    // Handles to the object and to a child's component are taken while they live, because the raw
    // pointers must not be used once the destroy is carried out.
    Handle<Tracer> kh = kid->HandleAs<Tracer>();
    world.Frame(0.1f);
    Take();
    world.Destroy(h.Get());
    EXPECT_TRUE(h.Get());  // still there until the end of the frame
    world.Frame(0.1f);
    Trace got = Take();
    // Only the last entry is pinned: the destroyed root's destroy hook comes after whatever the
    // child and the final update recorded.
    EXPECT_EQ(got.back(), "gone.destroy");
    EXPECT_TRUE(h.IsNone());
    EXPECT_TRUE(kh.IsNone());
    // A new object may reuse the slot; the old handle still reads none.
    world.CreateObject("new");
    EXPECT_TRUE(h.IsNone());
}

TEST_F(LifecycleTest, DelayedDestroyWaitsForGameTime) {
    Tracer* t = Make("later");
    ObjectHandle h = t->gameObject().handle();
    // Two frames of 0.1 make 0.2, short of 0.25, so the object is still there. The third reaches
    // 0.3 and takes it away.
    world.Destroy(h.Get(), 0.25f);
    world.Frame(0.1f);
    world.Frame(0.1f);
    EXPECT_TRUE(h.Get());
    world.Frame(0.1f);
    EXPECT_TRUE(h.IsNone());
}

TEST_F(LifecycleTest, FindsFirstActiveByTagInCreationOrder) {
    GameObject* a = world.CreateObject("a");
    GameObject* b = world.CreateObject("b");
    a->SetTag("Player");
    b->SetTag("Player");
    EXPECT_EQ(world.FindWithTag("Player"), a);
    // The search skips inactive objects, so the second match takes over; with no match the result
    // is null.
    a->SetActive(false);
    EXPECT_EQ(world.FindWithTag("Player"), b);
    EXPECT_EQ(world.FindWithTag("Enemy"), nullptr);
}

TEST(Transform, AReusedSlotStartsFromTheRestPose) {
    World world;
    GameObject* parent = world.CreateObject("p");
    GameObject* old = world.CreateObject("old");
    // With false the local values are kept and no world pose is preserved. From here on the old
    // object differs from a new one in parent, position, rotation, scale and layer.
    old->SetParent(parent, false);
    old->transform().SetLocalPosition({1, 2, 3});
    old->transform().SetLocalEulerAngles({0, 0, 30});
    old->transform().SetLocalScale({2, 3, 4});
    old->SetLayer(5);
    // Read before the destroy, since the object cannot be asked afterwards.
    const uint32_t slot = old->transform().slot();
    world.DestroyImmediate(old);
    GameObject* fresh = world.CreateObject("fresh");
    ASSERT_EQ(fresh->transform().slot(), slot);  // else this shows nothing
    EXPECT_EQ(fresh->transform().parent(), nullptr);
    EXPECT_EQ(fresh->transform().localPosition(), (Vec3{0, 0, 0}));
    EXPECT_EQ(fresh->transform().localRotation(), Quat::Identity());
    EXPECT_EQ(fresh->transform().localScale(), (Vec3{1, 1, 1}));
    EXPECT_EQ(fresh->layer(), 0);
}

TEST(Transform, AxisFactsAndEulerReads) {
    World world;
    GameObject* o = world.CreateObject("o");
    const float a = 30.0f;
    // A positive angle about z tips the up axis towards negative x: for 30 degrees, up is about
    // (-0.5, 0.87, 0).
    o->transform().SetEulerAngles({0, 0, a});
    Vec3 up = o->transform().up();
    EXPECT_NEAR(up.x, -std::sin(a * kDeg2Rad), 1e-6f);
    EXPECT_NEAR(up.y, std::cos(a * kDeg2Rad), 1e-6f);
    // A negative angle about y turns forward towards negative x: for -30 degrees, x is about -0.5
    // and z about 0.87.
    o->transform().SetEulerAngles({0, -a, 0});
    Vec3 fwd = o->transform().forward();
    EXPECT_NEAR(fwd.x, -std::sin(a * kDeg2Rad), 1e-6f);
    EXPECT_NEAR(fwd.z, std::cos(a * kDeg2Rad), 1e-6f);
    // Reads are in [0, 360).
    struct Case {
        Vec3 set;
        Vec3 want;
    };
    // Inputs outside the range wrap: -90 reads as 270, -45 as 315 and 360 as 0.
    for (Case c : {Case{{0, 0, -90}, {0, 0, 270}}, Case{{10, 20, 30}, {10, 20, 30}}, Case{{0, 0, 360}, {0, 0, 0}},
                   Case{{0, -45, 0}, {0, 315, 0}}}) {
        o->transform().SetEulerAngles(c.set);
        Vec3 e = o->transform().eulerAngles();
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(e[i], 0.0f);
            EXPECT_LT(e[i], 360.0f);
            float d = std::fabs(e[i] - c.want[i]);
            // Measures the shorter way round the circle. A read of 359.9999 where 0 is wanted
            // differs by 359.9999 directly but by only 0.0001 around the wrap, and should pass.
            EXPECT_LT(std::min(d, 360.0f - d), 1e-3f) << "axis " << i;
        }
    }
}

TEST(Transform, ParentingKeepsOrDropsTheWorldPose) {
    World world;
    GameObject* parent = world.CreateObject("p");
    parent->transform().SetPosition({10, 0, 0});
    // Turned a quarter left, the parent's x axis points along world y. The child one unit above it
    // at (10, 1, 0) therefore has local x = 1 once attached.
    parent->transform().SetEulerAngles({0, 0, 90});
    GameObject* child = world.CreateObject("c");
    child->transform().SetPosition({10, 1, 0});
    child->SetParent(parent, true);
    EXPECT_NEAR(child->transform().position().x, 10.0f, 1e-5f);
    EXPECT_NEAR(child->transform().position().y, 1.0f, 1e-5f);
    EXPECT_NEAR(child->transform().localPosition().x, 1.0f, 1e-5f);  // up the parent's rotated x axis
    GameObject* other = world.CreateObject("o");
    other->transform().SetLocalPosition({1, 0, 0});
    // The other mode: local (1, 0, 0) is kept, so the object jumps to world (10, 1, 0) instead of
    // staying where it was.
    other->SetParent(parent, false);
    EXPECT_NEAR(other->transform().position().y, 1.0f, 1e-5f);
    EXPECT_EQ(parent->childCount(), 2);
    // Moving one sibling to the front shifts the other back, so child goes from index 0 to 1.
    other->SetAsFirstSibling();
    EXPECT_EQ(parent->GetChild(0), other);
    EXPECT_EQ(child->GetSiblingIndex(), 1);
}

TEST(Transform, SetPoseGivesTheTwoSettersBitsUnderEveryKindOfParent) {
    // Each parent kind the store has a path for: none, a plain root, a
    // rotated root, a scaled root, and a child two levels down; the poses
    // include signed zeros, whose sign the setters' arithmetic decides.
    struct Chain {
        const char* name;
        // The number of ancestors to build. With depth 2 both levels get the same position,
        // rotation and scale, so their effects compound.
        int depth;
        Vec3 position, euler, scale;
    };
    const Chain chains[] = {
        {"root", 0, {}, {}, {1, 1, 1}},
        {"plain root", 1, {3, -2, 0}, {}, {1, 1, 1}},
        {"rotated root", 1, {1, 2, 0}, {0, 0, 37}, {1, 1, 1}},
        {"scaled root", 1, {-1, 0.5f, 0}, {0, 0, 12}, {2, 0.5f, 1}},
        {"nested", 2, {0.25f, 4, 1}, {10, 0, -80}, {1.5f, 1, 1}},
    };
    // The second pose equals the first in value but has negative zeros, and the last has a
    // quaternion of non-unit length, so a shortcut that normalizes or drops a sign would show.
    const Pose poses[] = {
        {{0, 0, 0}, Quat::Identity()},
        {{-0.0f, 0.0f, -0.0f}, Quat{-0.0f, 0.0f, -0.0f, 1}},
        {{2.5f, -7.25f, 0.125f}, Quat::Euler({0, 0, 123})},
        {{1e-7f, 3, -4}, Quat::Euler({5, 40, -170})},
        {{0.3f, 0.1f, 0}, Quat{0.1f, 0.2f, 0.3f, 0.9f}},  // not unit
    };
    // Ordinary comparison treats 0 and -0 as equal; comparing the raw bits tells them apart.
    auto bits = [](float f) { return std::bit_cast<uint32_t>(f); };
    for (const Chain& c : chains) {
        World world;
        GameObject* parent = nullptr;
        for (int level = 0; level < c.depth; ++level) {
            GameObject* p = world.CreateObject("p", parent);
            p->transform().SetLocalPosition(c.position);
            p->transform().SetLocalEulerAngles(c.euler);
            p->transform().SetLocalScale(c.scale);
            parent = p;
        }
        // Both objects hang under the same parent, so they differ only in which setters they go
        // through.
        GameObject* two = world.CreateObject("two", parent);
        GameObject* one = world.CreateObject("one", parent);
        // The objects are not reset between poses, so each pose is also applied on top of the one
        // before.
        for (const Pose& pose : poses) {
            two->transform().SetPosition(pose.position);
            two->transform().SetRotation(pose.rotation);
            // Must match the two calls above in their order, position and then rotation. The check
            // is on the resulting local values, bit for bit.
            one->transform().SetPose(pose.position, pose.rotation);
            const Vec3 a = two->transform().localPosition(), b = one->transform().localPosition();
            const Quat qa = two->transform().localRotation(), qb = one->transform().localRotation();
            for (int i = 0; i < 3; ++i) EXPECT_EQ(bits(a[i]), bits(b[i])) << c.name << " position " << i;
            EXPECT_EQ(bits(qa.x), bits(qb.x)) << c.name;
            EXPECT_EQ(bits(qa.y), bits(qb.y)) << c.name;
            EXPECT_EQ(bits(qa.z), bits(qb.z)) << c.name;
            EXPECT_EQ(bits(qa.w), bits(qb.w)) << c.name;
        }
    }
}

TEST(Time, SmoothDeltaEqualsAFixedStepAndScaleFreezesGameTime) {
    World world;
    // The equality below is exact, so smoothing a constant step must return that step without
    // rounding drift.
    for (int i = 0; i < 12; ++i) world.Frame(1.0f / 60.0f);
    EXPECT_EQ(world.time().smoothDeltaTime(), 1.0f / 60.0f);
    EXPECT_EQ(world.time().frameCount(), 12u);
    world.time().SetTimeScale(0);
    float before = world.time().time();
    // With the scale at 0, game time and its delta stand still, while the unscaled delta still
    // reports the real 0.5.
    world.Frame(0.5f);
    EXPECT_EQ(world.time().time(), before);
    EXPECT_EQ(world.time().deltaTime(), 0.0f);
    EXPECT_EQ(world.time().unscaledDeltaTime(), 0.5f);
}

TEST_F(LifecycleTest, EnableAndDisableHooksReachTheClassesThatHaveThemInOrder) {
    struct Row {
        const ComponentType& type;
        bool enable, disable;
    };
    const Row rows[] = {
        {TypeOf<HearsBoth>(), true, true},
        {TypeOf<InheritsBoth>(), true, true},
        {TypeOf<HearsDisable>(), false, true},
        {TypeOf<HearsNone>(), false, false},
        {TypeOf<Early>(), false, false},
    };
    for (const Row& r : rows) {
        // The type's hook mask must tell which hooks a class has, inherited ones included:
        // InheritsBoth carries both bits and HearsNone neither.
        EXPECT_EQ((r.type.hooks & kHookEnable) != 0, r.enable) << r.type.name;
        EXPECT_EQ((r.type.hooks & kHookDisable) != 0, r.disable) << r.type.name;
    }
    // Among ones that hear nothing, the others keep their order in and out
    // of play, through their own flags and through the final destroy; the
    // silent ones still count as enabled exactly while in play.
    GameObject* o = world.CreateObject("o");
    o->SetActive(false);
    // Silent components sit first and third, so the others are not at the front or next to each
    // other. Skipping the silent ones must not disturb the order of the rest.
    auto* none = o->AddComponent<HearsNone>();
    o->AddComponent<InheritsBoth>();
    o->AddComponent<HearsNone>();
    auto* disableOnly = o->AddComponent<HearsDisable>();
    auto* both = o->AddComponent<HearsBoth>();
    o->SetActive(true);
    EXPECT_EQ(Take(), (Trace{"InheritsBoth+", "HearsBoth+"}));
    EXPECT_TRUE(none->isActiveAndEnabled());
    o->SetActive(false);
    EXPECT_EQ(Take(), (Trace{"InheritsBoth-", "HearsDisable-", "HearsBoth-"}));
    EXPECT_FALSE(none->isActiveAndEnabled());
    o->SetActive(true);
    // Each flag change calls its own hook at once, and the one on the silent component leaves no
    // entry. The first two entries of the expected trace come from the activation just above.
    disableOnly->SetEnabled(false);
    none->SetEnabled(false);
    both->SetEnabled(false);
    both->SetEnabled(true);
    EXPECT_EQ(Take(), (Trace{"InheritsBoth+", "HearsBoth+", "HearsDisable-", "HearsBoth-", "HearsBoth+"}));
    // HearsDisable was already disabled and gets no second disable here; only the two still
    // enabled do.
    world.DestroyImmediate(o);
    EXPECT_EQ(Take(), (Trace{"InheritsBoth-", "HearsBoth-"}));
}

TEST_F(LifecycleTest, ComponentsKeepTheirOrderBeyondWhatTheObjectHoldsInside) {
    GameObject* o = world.CreateObject("o");
    o->SetActive(false);
    Tracer* first = o->AddComponent<Tracer>();
    // Its wake hook adds five more while the activation walks the list, so
    // the list outgrows the object's own room in the middle of the walk.
    first->onAwake = [](Tracer& t) {
        for (int i = 0; i < 5; ++i) t.gameObject().AddComponent<HearsBoth>();
    };
    // The five added components are enabled as they are added, inside the awake hook, and so
    // before the first component's own enable. The walk then has to continue over the grown list
    // without enabling them a second time.
    o->SetActive(true);
    EXPECT_EQ(Take(), (Trace{"o.awake", "HearsBoth+", "HearsBoth+", "HearsBoth+", "HearsBoth+", "HearsBoth+",
                             "o.enable"}));
    ASSERT_EQ(o->components().size(), 6u);
    // A copy of the pointers, since the object's own list changes with the destroy below.
    std::vector<Component*> before(o->components().begin(), o->components().end());
    EXPECT_EQ(before[0], first);
    // Destroys a single component from the middle; the object and its other components stay.
    world.Destroy(before[2]);
    world.FlushDestroys();
    EXPECT_EQ(Take(), (Trace{"HearsBoth-"}));
    std::vector<Component*> after(o->components().begin(), o->components().end());
    // The gap closes without reordering. The removed pointer, before[2], is left out and is not
    // followed after the flush.
    EXPECT_EQ(after, (std::vector<Component*>{before[0], before[1], before[3], before[4], before[5]}));
    o->SetActive(false);
    // The tracer and the four that remain each get one disable, in list order.
    EXPECT_EQ(Take(), (Trace{"o.disable", "HearsBoth-", "HearsBoth-", "HearsBoth-", "HearsBoth-"}));
    EXPECT_EQ(o->GetComponent<Tracer>(), first);
}
