/*
 * Builds small object trees, copies them with World::Instantiate and compares the copy with its
 * source. Component hooks and message handlers store what they saw in plain members, which the
 * tests read back afterwards. The fixture owns one world and one object outside the copied tree,
 * so a reference that must be remapped can be told from one that must be kept. Sources are either
 * templates, which stay out of play, or live objects. Most checks need no frame, because the
 * copy's awake and enable hooks run before Instantiate returns.
 */
#include <gtest/gtest.h>

#include "engine/schema.h"
#include "engine/world.h"
#include "data_test_components.h"

using namespace engine;
using namespace datatest;

namespace {

// Writes down what its enable hook sees.
struct PoseProbe : Component {
    static constexpr const char* kTypeName = "PoseProbe";
    float Speed = 0;
    int awakes = 0, enables = 0;
    Vec3 seenPosition{};
    Quat seenRotation{};
    // Starts at a value that differs from Speed's own default, so a hook that ran with unset
    // fields (0) and a hook that did not run (-1) look different.
    float seenSpeed = -1;
    static void Describe(Schema& s) { s.Field("_Speed", &PoseProbe::Speed); }
    void Awake() override { ++awakes; }
    void OnEnable() override {
        ++enables;
        seenPosition = transform().position();
        seenRotation = transform().rotation();
        seenSpeed = Speed;
    }
};

// Both handlers take no parameter, and calls are kept in arrival order. Each instance has its own
// list, so two of them on one object can be checked separately.
struct Greeter : Component {
    static constexpr const char* kTypeName = "Greeter";
    std::vector<std::string> heard;
    void Init() { heard.push_back("Init"); }
    void Reset() { heard.push_back("Reset"); }
    static void Describe(Schema& s) { s.Message("Init", &Greeter::Init).Message("Reset", &Greeter::Reset); }
};

// Shares the message name "Init" with Greeter but takes an int, so one name reaches different
// components depending on the argument sent.
struct Counter : Component {
    static constexpr const char* kTypeName = "Counter";
    std::vector<int> values;
    std::vector<std::string> names;
    void Init(int v) { values.push_back(v); }
    void Name(const std::string& n) { names.push_back(n); }
    static void Describe(Schema& s) { s.Message("Init", &Counter::Init).Message("Name", &Counter::Name); }
};

// Supplies a world, an outside object and a ready-made tree whose references point inward, outward
// and nowhere.
class InstantiateTest : public ::testing::Test {
protected:
    // Gun (Gun) -> Muzzle (Barrel) -> Tip, plus a scene object outside it.
    GameObject* MakeGun(bool asTemplate) {
        // Both kinds of source get the same shape through this one helper, so a difference in a
        // test's result can only come from template against live.
        auto make = [&](const char* name, GameObject* parent) {
            return asTemplate ? world.CreateTemplateObject(name, parent) : world.CreateObject(name, parent);
        };
        GameObject* root = make("Gun", nullptr);
        GameObject* muzzle = make("Muzzle", root);
        GameObject* tip = make("Tip", muzzle);
        auto* gun = root->AddComponent<Gun>();
        auto* barrel = muzzle->AddComponent<Barrel>();
        barrel->Shots = 7;
        gun->Speed = 4.5f;
        gun->muzzle = muzzle->handle();
        gun->barrel = barrel->HandleAs<Barrel>();
        gun->target = outside->handle();
        // One entry for each case a remap meets: the root itself, a deeper descendant, an object
        // outside the tree and an empty handle. The test checks them by index, so the order
        // matters.
        gun->parts = {root->handle(), tip->handle(), outside->handle(), ObjectHandle()};
        return root;
    }

    // Must stay above outside, whose initializer already calls into it; members are initialized in
    // order of declaration.
    World world;
    GameObject* outside = world.CreateObject("Outside");
};

TEST_F(InstantiateTest, RemapsReferencesInsideTheCopyAndKeepsOutsideOnes) {
    for (bool asTemplate : {true, false}) {
        SCOPED_TRACE(asTemplate ? "from a template" : "from a live object");
        GameObject* source = MakeGun(asTemplate);
        GameObject* copy = world.Instantiate(*source);
        // A hard stop, since the later checks would hold trivially if the source itself came back.
        ASSERT_NE(copy, source);
        EXPECT_FALSE(copy->isTemplate());
        GameObject* muzzle = copy->Find("Muzzle");
        // The path is relative to the copy and goes down two levels, so it also shows that the
        // nesting was rebuilt.
        GameObject* tip = copy->Find("Muzzle/Tip");
        ASSERT_TRUE(muzzle && tip);
        auto* gun = copy->GetComponent<Gun>();
        ASSERT_NE(gun, nullptr);
        EXPECT_EQ(gun->Speed, 4.5f);
        EXPECT_EQ(gun->muzzle.Get(), muzzle);
        EXPECT_EQ(gun->barrel.Get(), muzzle->GetComponent<Barrel>());
        // Reads through the remapped handle, so this covers the reference and the copied field
        // value together.
        EXPECT_EQ(gun->barrel->Shots, 7);
        EXPECT_EQ(gun->target.Get(), outside);
        ASSERT_EQ(gun->parts.size(), 4u);
        EXPECT_EQ(gun->parts[0].Get(), copy);
        EXPECT_EQ(gun->parts[1].Get(), tip);
        EXPECT_EQ(gun->parts[2].Get(), outside);
        // An empty entry keeps its place in the list and stays empty; dropping it would already
        // fail the size check above.
        EXPECT_TRUE(gun->parts[3].ref().IsNone());
        // The source still points at its own parts.
        auto* original = source->GetComponent<Gun>();
        // The remap must write to the copy's fields alone. A source changed here would hand wrong
        // references to its next copy.
        EXPECT_EQ(original->muzzle.Get(), source->Find("Muzzle"));
        EXPECT_EQ(original->barrel.Get(), source->Find("Muzzle")->GetComponent<Barrel>());
    }
}

TEST_F(InstantiateTest, CopiesObjectsTransformsAndComponentFlags) {
    GameObject* t = world.CreateTemplateObject("Ship");
    t->SetTag("Player");
    t->SetLayer(9);
    t->transform().SetLocalPosition({1, 2, 3});
    t->transform().SetLocalEulerAngles({0, 0, 90});
    t->transform().SetLocalScale({2, 2, 1});
    for (const char* n : {"A", "B", "C"}) world.CreateTemplateObject(n, t);
    // Index 1 is B, switched off, and index 2 is C, moved. Differing siblings reveal a copy that
    // mixes up the children's order or state.
    t->GetChild(1)->SetActive(false);
    t->GetChild(2)->transform().SetLocalPosition({0, 5, 0});
    auto* barrel = t->AddComponent<Barrel>();
    barrel->SetEnabled(false);
    t->AddComponent<Gun>()->label = "main";

    GameObject* c = world.Instantiate(*t);
    EXPECT_EQ(c->name(), "Ship");
    EXPECT_EQ(c->tag(), "Player");
    EXPECT_EQ(c->layer(), 9);
    EXPECT_EQ(c->transform().localPosition(), (Vec3{1, 2, 3}));
    // Compared with the source's quaternion, not with a literal, because the stored form of 90
    // degrees is not a round number.
    EXPECT_EQ(c->transform().localRotation(), t->transform().localRotation());
    EXPECT_EQ(c->transform().localScale(), (Vec3{2, 2, 1}));
    ASSERT_EQ(c->childCount(), 3);
    EXPECT_EQ(c->GetChild(0)->name(), "A");
    EXPECT_EQ(c->GetChild(1)->name(), "B");
    EXPECT_EQ(c->GetChild(2)->name(), "C");
    EXPECT_FALSE(c->GetChild(1)->activeSelf());
    // C is in play although its source is not: the hierarchy state is worked out for the copy's
    // own place and is not taken from the template.
    EXPECT_TRUE(c->GetChild(2)->activeInHierarchy());
    EXPECT_EQ(c->GetChild(2)->transform().localPosition(), (Vec3{0, 5, 0}));
    ASSERT_EQ(c->components().size(), 2u);
    // The flag belongs to the single component: Barrel arrives switched off while Gun, on the same
    // object, is in play.
    EXPECT_FALSE(c->GetComponent<Barrel>()->enabled());
    EXPECT_FALSE(c->GetComponent<Barrel>()->isActiveAndEnabled());
    EXPECT_TRUE(c->GetComponent<Gun>()->isActiveAndEnabled());
    EXPECT_EQ(c->GetComponent<Gun>()->label, "main");
}

TEST_F(InstantiateTest, KeepsTheSourceActiveFlagUnlessTold) {
    struct Case {
        bool sourceActive;
        std::optional<bool> activate;
        bool expectActive;
    };
    // The six rows are both source flags crossed with unset, true and false. Unset keeps the
    // source's flag, and a given value wins over it, so {false, true, true} is a switched-off
    // source whose copy is on.
    const Case cases[] = {{true, std::nullopt, true}, {false, std::nullopt, false}, {false, true, true},
                          {true, false, false},       {true, true, true},           {false, false, false}};
    for (const Case& k : cases) {
        // An unset activate prints as -1, apart from 0 and 1.
        SCOPED_TRACE(testing::Message() << "source " << k.sourceActive << " activate "
                                        << (k.activate ? int(*k.activate) : -1));
        GameObject* t = world.CreateTemplateObject("T");
        t->AddComponent<PoseProbe>();
        t->SetActive(k.sourceActive);
        // The pose is left unset so that only the flag argument varies.
        GameObject* c = world.Instantiate(*t, nullptr, std::nullopt, k.activate);
        EXPECT_EQ(c->activeSelf(), k.expectActive);
        EXPECT_EQ(c->activeInHierarchy(), k.expectActive);
        auto* probe = c->GetComponent<PoseProbe>();
        // No frame runs in this test, so a count of 1 means the hook ran inside Instantiate. A
        // copy that starts inactive is not even woken.
        EXPECT_EQ(probe->awakes, k.expectActive ? 1 : 0);
        EXPECT_EQ(probe->enables, k.expectActive ? 1 : 0);
        // Copying leaves the template's own flag alone, and a template is out of the active
        // hierarchy even while that flag is on.
        EXPECT_TRUE(t->activeSelf() == k.sourceActive && !t->activeInHierarchy());
    }
}

TEST_F(InstantiateTest, PoseIsInPlaceBeforeEnableHooksWhichRunOnceWithSettings) {
    GameObject* t = world.CreateTemplateObject("Enemy");
    // Far from the pose asked for below, so a hook that ran before the pose was applied would
    // record the 9s.
    t->transform().SetLocalPosition({9, 9, 9});
    t->AddComponent<PoseProbe>()->Speed = 3;
    GameObject* child = world.CreateTemplateObject("Turret", t);
    child->transform().SetLocalPosition({0, 1, 0});
    child->AddComponent<PoseProbe>();

    GameObject* parent = world.CreateObject("Formation");
    // Moved away from the origin to tell the two readings apart: a pose taken as local to this
    // parent would put the copy at x = 12, not 2.
    parent->transform().SetPosition({10, 0, 0});
    Quat rot = Quat::Euler(0, 0, 90);
    GameObject* c = world.Instantiate(*t, parent, Pose{{2, 3, 0}, rot}, true);

    auto* probe = c->GetComponent<PoseProbe>();
    EXPECT_EQ(probe->enables, 1);
    EXPECT_EQ(probe->seenSpeed, 3);
    // The pose is in world space even under a parent.
    EXPECT_EQ(probe->seenPosition, (Vec3{2, 3, 0}));
    EXPECT_NEAR(probe->seenRotation.z, rot.z, 1e-6);
    EXPECT_NEAR(probe->seenRotation.w, rot.w, 1e-6);
    EXPECT_EQ(c->parent(), parent);
    auto* turret = c->GetChild(0)->GetComponent<PoseProbe>();
    EXPECT_EQ(turret->enables, 1);
    // The child's hook must also see the final pose. Its local (0, 1, 0) turned 90 degrees about z
    // is (-1, 0, 0); added to the root's (2, 3, 0) that gives (1, 3, 0).
    EXPECT_EQ(turret->seenPosition, c->GetChild(0)->transform().position());
    EXPECT_NEAR(turret->seenPosition.x, 1, 1e-6);  // local up, turned a quarter left
    EXPECT_NEAR(turret->seenPosition.y, 3, 1e-6);
}

TEST_F(InstantiateTest, UnderAnInactiveParentTheCopyWaits) {
    GameObject* t = world.CreateTemplateObject("T");
    t->AddComponent<PoseProbe>();
    GameObject* parent = world.CreateObject("Off");
    parent->SetActive(false);
    GameObject* c = world.Instantiate(*t, parent);
    // The copy's own flag is on, and only the parent holds it back.
    EXPECT_TRUE(c->activeSelf());
    EXPECT_FALSE(c->activeInHierarchy());
    EXPECT_EQ(c->GetComponent<PoseProbe>()->awakes, 0);
    // Switching the parent on runs the waiting hooks right here, without a frame.
    parent->SetActive(true);
    EXPECT_EQ(c->GetComponent<PoseProbe>()->enables, 1);
}

TEST_F(InstantiateTest, CopyingAnObjectUnderItselfCopiesOnlyTheOriginal) {
    GameObject* src = world.CreateObject("Cell");
    world.CreateObject("Nucleus", src);
    // The copy becomes a child of the tree being copied. A walk that picked up children added
    // meanwhile would meet the copy itself.
    GameObject* c = world.Instantiate(*src, src);
    // Nucleus and the copy. The copy in turn holds just one child, so it did not include itself.
    EXPECT_EQ(src->childCount(), 2);
    EXPECT_EQ(src->GetChild(1), c);
    ASSERT_EQ(c->childCount(), 1);
    EXPECT_EQ(c->GetChild(0)->name(), "Nucleus");
    EXPECT_EQ(c->GetChild(0)->childCount(), 0);
}

TEST_F(InstantiateTest, DestroyedCopyReadsAsNone) {
    GameObject* c = world.Instantiate(*MakeGun(true));
    ObjectHandle h = c->handle();
    ObjectHandle muzzle = c->Find("Muzzle")->handle();
    // Three kinds of handle are taken while the copy lives: to its root, to a descendant and to a
    // component. Destroying the root must empty them all.
    Handle<Gun> gun = c->GetComponent<Gun>()->HandleAs<Gun>();
    world.Destroy(c);
    EXPECT_EQ(h.Get(), c);  // deferred to the end of the frame
    world.FlushDestroys();
    EXPECT_TRUE(h.IsNone());
    EXPECT_TRUE(muzzle.IsNone());
    EXPECT_TRUE(gun.IsNone());

    // The same again without an explicit flush: running a frame carries out the pending destroy by
    // itself.
    GameObject* d = world.Instantiate(*MakeGun(true));
    ObjectHandle dh = d->handle();
    world.Destroy(d);
    world.Frame(0.02f);
    EXPECT_TRUE(dh.IsNone());
}

TEST(InstantiateMessages, ReachEveryComponentThatDeclaresTheHandler) {
    World world;
    GameObject* o = world.CreateObject("Target");
    auto* greeter = o->AddComponent<Greeter>();
    auto* counter = o->AddComponent<Counter>();
    // A second Greeter shows that delivery does not stop at the first component with a matching
    // handler, nor at one per type.
    auto* second = o->AddComponent<Greeter>();
    o->AddComponent<Barrel>();  // declares no handler

    o->SendMessage("Init");
    EXPECT_EQ(greeter->heard, (std::vector<std::string>{"Init"}));
    EXPECT_EQ(second->heard, (std::vector<std::string>{"Init"}));
    EXPECT_TRUE(counter->values.empty());  // its Init wants an argument

    o->SendMessage("Init", 42);
    EXPECT_EQ(counter->values, (std::vector<int>{42}));
    EXPECT_EQ(greeter->heard.size(), 2u);  // a handler without a parameter takes any call

    o->SendMessage("Name", std::string("Ace"));
    o->SendMessage("Name", 5);  // wrong argument type: ignored
    EXPECT_EQ(counter->names, (std::vector<std::string>{"Ace"}));

    o->SendMessage("Unheard");  // nobody declares it: nothing happens
    // An object without components accepts a message too; the call only has to return.
    GameObject* bare = world.CreateObject("Bare");
    bare->SendMessage("Init", 1);

    // An inactive object delivers nothing, so the last entry heard is still "Init" and no "Reset"
    // follows.
    o->SetActive(false);
    o->SendMessage("Reset");
    EXPECT_EQ(greeter->heard.back(), "Init");
}

TEST(InstantiateMessages, CopiesAnswerMessagesLikeTheirSource) {
    World world;
    GameObject* t = world.CreateTemplateObject("T");
    t->AddComponent<Counter>();
    t->SendMessage("Init", 1);  // templates are never active
    EXPECT_TRUE(t->GetComponent<Counter>()->values.empty());
    // The copy is live and therefore answers. Its list holds just the 2, since the message sent to
    // the template left nothing behind to copy.
    GameObject* c = world.Instantiate(*t);
    c->SendMessage("Init", 2);
    EXPECT_EQ(c->GetComponent<Counter>()->values, (std::vector<int>{2}));
}

}  // namespace

TEST_F(InstantiateTest, RemapsEveryReferenceOfAWideTreeAndOfTheCopyOfTheCopy) {
    // Freed slots come back last freed first, so the tree's slots run against
    // their creation order.
    std::vector<GameObject*> scrap;
    // Root takes the slot freed last and the first 29 kids take the others in falling order; the
    // remaining 11 kids need slots from elsewhere. A remap that assumes slots rise with creation
    // order would fail on this mix.
    for (int i = 0; i < 30; ++i) scrap.push_back(world.CreateObject("Scrap"));
    for (GameObject* o : scrap) world.DestroyImmediate(o);
    constexpr int kKids = 40;
    GameObject* root = world.CreateObject("Root");
    std::vector<GameObject*> kids;
    for (int i = 0; i < kKids; ++i) kids.push_back(world.CreateObject("Kid", root));
    // A separate pass before the guns, because a gun may refer to the barrel of a kid that comes
    // later in the list.
    for (GameObject* k : kids) k->AddComponent<Barrel>();
    for (int i = 0; i < kKids; ++i) {
        auto* gun = kids[size_t(i)]->AddComponent<Gun>();
        // Mirrored: kid 0 points at kid 39 and kid 39 at kid 0, so references run both forwards
        // and backwards.
        gun->muzzle = kids[size_t(kKids - 1 - i)]->handle();
        // 7 and 40 share no factor, so the 40 guns hit 40 different barrels in scattered order;
        // kid 6, for example, refers to barrel 42 % 40 = 2.
        gun->barrel = kids[size_t(i * 7 % kKids)]->GetComponent<Barrel>()->HandleAs<Barrel>();
        gun->target = outside->handle();
    }
    GameObject* copy = world.Instantiate(*root);
    // The source here is itself a result of remapping. Its copy must point into its own tree,
    // neither into the first copy nor into the root.
    GameObject* copyOfCopy = world.Instantiate(*copy);
    for (GameObject* c : {copy, copyOfCopy}) {
        SCOPED_TRACE(c == copy ? "copy" : "copy of the copy");
        ASSERT_EQ(c->childCount(), kKids);
        for (int i = 0; i < kKids; ++i) {
            auto* gun = c->GetChild(i)->GetComponent<Gun>();
            ASSERT_NE(gun, nullptr);
            EXPECT_EQ(gun->muzzle.Get(), c->GetChild(kKids - 1 - i));
            EXPECT_EQ(gun->barrel.Get(), c->GetChild(i * 7 % kKids)->GetComponent<Barrel>());
            EXPECT_EQ(gun->target.Get(), outside);
        }
    }
}
