#include "engine/physics2d.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/random.h"
#include "engine/schema.h"
#include "engine/world.h"
#include "enter_log.h"

using namespace engine;

namespace {

constexpr float kDt = 1.0f / 60.0f;

std::vector<std::string>* gTrace = nullptr;

// Writes "me<-other" for trigger enters and "me=other" for collision enters.
struct ContactLog : Component {
    static constexpr const char* kTypeName = "ContactLog";
    enum class OnEnter { Nothing, Deactivate, DisableCollider } reaction = OnEnter::Nothing;
    Collision2D lastCollision;  // its pointers are stale after the call: read lastOther instead
    uint32_t lastOther = 0;
    bool ownColliderRight = false;
    int collisions = 0;

    void OnTriggerEnter2D(Collider2D& other) override {
        gTrace->push_back(gameObject().name() + "<-" + other.gameObject().name());
        React();
    }
    void OnCollisionEnter2D(const Collision2D& c) override {
        gTrace->push_back(gameObject().name() + "=" + c.gameObject->name());
        lastCollision = c;
        lastOther = c.collider->id();
        ownColliderRight = c.ownCollider == gameObject().GetComponent<Collider2D>();
        ++collisions;
        React();
    }
    void React() {
        if (reaction == OnEnter::Deactivate) gameObject().SetActive(false);
        if (reaction == OnEnter::DisableCollider) gameObject().GetComponent<Collider2D>()->SetEnabled(false);
    }
};

GameObject* Circle(World& w, const std::string& name, Vec2 pos, float radius, bool trigger = true, int layer = 0) {
    GameObject* o = w.CreateObject(name);
    o->SetLayer(layer);
    o->transform().SetPosition(Vec3(pos));
    auto* c = o->AddComponent<CircleCollider2D>();
    c->SetRadius(radius);
    c->SetIsTrigger(trigger);
    o->AddComponent<ContactLog>();
    return o;
}

GameObject* Box(World& w, const std::string& name, Vec2 pos, Vec2 size, bool trigger = false, int layer = 0) {
    GameObject* o = w.CreateObject(name);
    o->SetLayer(layer);
    o->transform().SetPosition(Vec3(pos));
    auto* c = o->AddComponent<BoxCollider2D>();
    c->SetSize(size);
    c->SetIsTrigger(trigger);
    o->AddComponent<ContactLog>();
    return o;
}

// Makes one more overlapping collider from inside its first contact hook.
struct Spawner : Component {
    static constexpr const char* kTypeName = "Spawner";
    bool done = false;
    void OnTriggerEnter2D(Collider2D&) override {
        if (done) return;
        done = true;
        Circle(gameObject().world(), "late", {0, 0}, 0.5f);
    }
};

// Records (own collider id, other collider id) for every trigger enter.
struct PairLog : Component {
    static constexpr const char* kTypeName = "PairLog";
    static inline std::vector<std::pair<uint32_t, uint32_t>>* calls = nullptr;
    void OnTriggerEnter2D(Collider2D& other) override {
        calls->push_back({gameObject().GetComponent<Collider2D>()->id(), other.id()});
    }
};

class PhysicsTest : public ::testing::Test {
protected:
    void SetUp() override { gTrace = &trace; }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world.Frame(kDt);
    }
    std::vector<std::string> Take() { return std::exchange(trace, {}); }
    using Trace = std::vector<std::string>;

    std::vector<std::string> trace;
    World world;
};

// --- enter callbacks -------------------------------------------------------------

TEST_F(PhysicsTest, TriggerEntersEveryTargetOnceInIdOrderLowerSideFirst) {
    struct Case {
        const char* name;
        bool bulletFirst;
        Trace want;
    };
    const Case cases[] = {
        {"bullet made last", false, {"t1<-b", "b<-t1", "t2<-b", "b<-t2"}},
        {"bullet made first", true, {"b<-t1", "t1<-b", "b<-t2", "t2<-b"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        Trace local;
        gTrace = &local;
        if (c.bulletFirst) Circle(w, "b", {0, 0}, 0.5f);
        // Solid targets: the bullet's trigger flag alone makes the pairs triggers.
        Circle(w, "t1", {0.8f, 0}, 0.5f, false);
        Circle(w, "t2", {-0.8f, 0}, 0.5f, false);
        if (!c.bulletFirst) Circle(w, "b", {0, 0}, 0.5f);
        w.Frame(kDt);
        EXPECT_EQ(local, c.want);
        local.clear();
        w.Frame(kDt);
        EXPECT_TRUE(local.empty()) << "an overlap that goes on does not enter again";
        gTrace = &trace;
    }
}

TEST_F(PhysicsTest, ColliderMovedByItsTransformEntersAgainAfterLeaving) {
    Circle(world, "t", {0, 0}, 0.5f);
    GameObject* b = Circle(world, "b", {5, 0}, 0.1f);
    Step();
    EXPECT_TRUE(Take().empty());
    b->transform().SetPosition({0.5f, 0, 0});  // touching counts
    Step();
    EXPECT_EQ(Take(), (Trace{"t<-b", "b<-t"}));
    b->transform().SetPosition({3, 0, 0});
    Step();
    b->transform().SetPosition({0, 0, 0});
    Step();
    EXPECT_EQ(Take(), (Trace{"t<-b", "b<-t"}));
}

TEST_F(PhysicsTest, DisablingEarlierInDispatchSkipsLaterDeliveries) {
    using R = ContactLog::OnEnter;
    struct Case {
        const char* name;
        bool bulletFirst;
        R reaction;
        Trace want;
    };
    // The bullet hits two targets in one step and goes away at its first hit.
    const Case cases[] = {
        // Its own side comes first: the target of that pair is not told either.
        {"deactivated, own side first", true, R::Deactivate, {"b<-t1"}},
        {"collider disabled, own side first", true, R::DisableCollider, {"b<-t1"}},
        {"deactivated, target side first", false, R::Deactivate, {"t1<-b", "b<-t1"}},
        {"collider disabled, target side first", false, R::DisableCollider, {"t1<-b", "b<-t1"}},
        {"stays", false, R::Nothing, {"t1<-b", "b<-t1", "t2<-b", "b<-t2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        Trace local;
        gTrace = &local;
        GameObject* b = c.bulletFirst ? Circle(w, "b", {0, 0}, 0.5f) : nullptr;
        Circle(w, "t1", {0.8f, 0}, 0.5f);
        Circle(w, "t2", {-0.8f, 0}, 0.5f);
        if (!b) b = Circle(w, "b", {0, 0}, 0.5f);
        b->GetComponent<ContactLog>()->reaction = c.reaction;
        w.Frame(kDt);
        EXPECT_EQ(local, c.want);
        gTrace = &trace;
    }
}

TEST_F(PhysicsTest, ColliderMadeDuringDispatchTakesPartFromTheNextStep) {
    GameObject* t = Circle(world, "t", {0, 0}, 0.5f);
    t->AddComponent<Spawner>();
    Circle(world, "b", {0.2f, 0}, 0.5f);
    Step();
    EXPECT_EQ(Take(), (Trace{"t<-b", "b<-t"}));
    Step();
    EXPECT_EQ(Take(), (Trace{"t<-late", "late<-t", "b<-late", "late<-b"}));
}

TEST_F(PhysicsTest, ReactivatedOrReenabledColliderEntersAgain) {
    struct Case {
        const char* name;
        void (*between)(GameObject& bullet, World& w);
        bool entersAgain;
    };
    const Case cases[] = {
        {"untouched", [](GameObject&, World&) {}, false},
        {"object reactivated (pool reuse)",
         [](GameObject& b, World&) {
             b.SetActive(false);
             b.SetActive(true);
         },
         true},
        {"collider re-enabled",
         [](GameObject& b, World&) {
             b.GetComponent<Collider2D>()->SetEnabled(false);
             b.GetComponent<Collider2D>()->SetEnabled(true);
         },
         true},
        {"reactivated during a paused frame",
         [](GameObject& b, World& w) {
             w.time().SetTimeScale(0);
             b.SetActive(false);
             w.Frame(kDt);
             b.SetActive(true);
             w.Frame(kDt);
             w.time().SetTimeScale(1);
         },
         true},
        {"a whole step away",
         [](GameObject& b, World& w) {
             b.SetActive(false);
             w.Frame(kDt);
             b.SetActive(true);
         },
         true},
        {"reactivated again and again in a long pause, beside one that leaves",
         [](GameObject& b, World& w) {
             w.time().SetTimeScale(0);
             GameObject* other = Circle(w, "gone", {5, 5}, 0.1f);
             for (int i = 0; i < 100; ++i) {
                 b.SetActive(false);
                 b.SetActive(true);
                 if (i % 50 == 0) w.Frame(kDt);
             }
             // The bullet's last coming back must outlast what the others' leave behind.
             for (int i = 0; i < 300; ++i) other->SetActive(i % 2 == 0);
             w.time().SetTimeScale(1);
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        Trace local;
        gTrace = &local;
        Circle(w, "t", {0, 0}, 0.5f);
        GameObject* b = Circle(w, "b", {0, 0}, 0.1f);
        w.Frame(kDt);
        ASSERT_EQ(local, (Trace{"t<-b", "b<-t"}));
        local.clear();
        c.between(*b, w);
        w.Frame(kDt);
        EXPECT_EQ(local, (c.entersAgain ? Trace{"t<-b", "b<-t"} : Trace{}));
        gTrace = &trace;
    }
}

TEST_F(PhysicsTest, LayerMatrixDecidesWhichLayersMeet) {
    Physics2D& p = world.physics();
    EXPECT_TRUE(p.GetLayerCollision(3, 17)) << "every pair meets by default";
    p.SetLayerCollision(8, 9, false);
    p.SetLayerCollision(8, 8, false);
    EXPECT_FALSE(p.GetLayerCollision(9, 8)) << "the matrix is symmetric";
    EXPECT_TRUE(p.GetLayerCollision(9, 9));

    Circle(world, "target", {0, 0}, 0.5f, true, 9);
    Circle(world, "b1", {0, 0}, 0.2f, true, 8);
    Circle(world, "b2", {0.1f, 0}, 0.2f, true, 8);
    GameObject* enemy = Circle(world, "enemy", {0, 0}, 0.5f, true, 10);
    Step();
    // Bullets meet the enemy layer only; bullets never meet each other.
    EXPECT_EQ(Take(), (Trace{"target<-enemy", "enemy<-target", "b1<-enemy", "enemy<-b1", "b2<-enemy", "enemy<-b2"}));

    p.SetLayerCollision(8, 9, true);
    Step();
    EXPECT_EQ(Take(), (Trace{"target<-b1", "b1<-target", "target<-b2", "b2<-target"}))
        << "pairs a changed matrix lets meet enter on the next step";

    p.SetLayerCollision(8, 10, false);
    Step();
    EXPECT_TRUE(Take().empty());
    // The object's layer is read every step.
    enemy->SetLayer(9);
    Step();
    EXPECT_EQ(Take(), (Trace{"b1<-enemy", "enemy<-b1", "b2<-enemy", "enemy<-b2"}));
}

TEST_F(PhysicsTest, PairThatTurnsTriggerEntersAgain) {
    GameObject* a = Circle(world, "a", {0, 0}, 0.5f, false);
    GameObject* b = Circle(world, "b", {0.5f, 0}, 0.5f, false);
    Step();
    EXPECT_EQ(Take(), (Trace{"a=b", "b=a"}));
    a->GetComponent<Collider2D>()->SetIsTrigger(true);
    Step();
    EXPECT_EQ(Take(), (Trace{"a<-b", "b<-a"}));
    // Still a trigger pair through b: nothing changed for the pair.
    b->GetComponent<Collider2D>()->SetIsTrigger(true);
    a->GetComponent<Collider2D>()->SetIsTrigger(false);
    Step();
    EXPECT_TRUE(Take().empty());
    b->GetComponent<Collider2D>()->SetIsTrigger(false);
    Step();
    EXPECT_EQ(Take(), (Trace{"a=b", "b=a"}));
}

TEST_F(PhysicsTest, DestroyedObjectTakesItsContactsAlong) {
    GameObject* t = Circle(world, "t", {0, 0}, 0.5f);
    Circle(world, "b", {0, 0}, 0.5f);
    Step();
    Take();
    world.Destroy(t);
    Step();
    EXPECT_EQ(world.physics().colliderCount(), 1u);
    Circle(world, "t2", {0, 0}, 0.5f);
    Step();
    EXPECT_EQ(Take(), (Trace{"b<-t2", "t2<-b"}));
}

// --- queries ----------------------------------------------------------------------

TEST_F(PhysicsTest, QueriesReturnActiveCollidersTriggersIncludedInIdOrder) {
    GameObject* box = Box(world, "box", {0, 0}, {2, 2}, false);
    GameObject* trig = Circle(world, "trig", {1.5f, 0}, 0.5f, true);
    GameObject* far = Circle(world, "far", {10, 0}, 0.5f, true);
    Circle(world, "other", {0, 0}, 0.5f, true, 5);
    Circle(world, "off", {0, 0}, 0.5f)->SetActive(false);
    Circle(world, "disabled", {0, 0}, 0.5f)->GetComponent<Collider2D>()->SetEnabled(false);
    Step();

    auto names = [](const std::vector<Collider2D*>& hits) {
        std::vector<std::string> n;
        for (Collider2D* c : hits) n.push_back(c->gameObject().name());
        return n;
    };
    std::vector<Collider2D*> hits;
    Physics2D& p = world.physics();
    p.OverlapBox({1, 0}, {1, 1}, Physics2D::kAllLayers, hits);
    EXPECT_EQ(names(hits), (Trace{"box", "trig", "other"}));
    p.OverlapBox({1, 0}, {1, 1}, ~(1u << 5), hits);
    EXPECT_EQ(names(hits), (Trace{"box", "trig"})) << "the mask leaves layer 5 out; out is cleared first";
    p.OverlapPoint({1, 1}, Physics2D::kAllLayers, hits);
    EXPECT_EQ(names(hits), (Trace{"box"})) << "a box's corner is inside";
    p.OverlapPoint({2, 0}, Physics2D::kAllLayers, hits);
    EXPECT_EQ(names(hits), (Trace{"trig"}));
    p.OverlapCircle({9, 0}, 0.5f, Physics2D::kAllLayers, hits);
    EXPECT_EQ(names(hits), (Trace{"far"}));

    // Shapes are read at the time of the call, not at the last step.
    far->transform().SetPosition({0, 0, 0});
    trig->transform().SetPosition({0, 5, 0});
    p.OverlapPoint({0.4f, 0}, Physics2D::kAllLayers, hits);
    EXPECT_EQ(names(hits), (Trace{"box", "far", "other"})) << "never the inactive or disabled ones";
    EXPECT_LT(box->GetComponent<Collider2D>()->id(), far->GetComponent<Collider2D>()->id());
}

TEST_F(PhysicsTest, ShapeFollowsOffsetRotationAndScale) {
    GameObject* o = world.CreateObject("o");
    o->transform().SetPosition({1, 1, 0});
    o->transform().SetEulerAngles({0, 0, 90});
    o->transform().SetLocalScale({2, -3, 1});
    auto* c = o->AddComponent<CircleCollider2D>();
    c->SetRadius(0.5f);
    c->SetOffset({1, 0});
    Shape2D s = c->WorldShape();
    // The offset is scaled (2, 0), then turned a quarter: (0, 2).
    EXPECT_NEAR(s.cx, 1.0f, 1e-5f);
    EXPECT_NEAR(s.cy, 3.0f, 1e-5f);
    EXPECT_EQ(s.radius(), 1.5f) << "the radius scales by the larger of |x| and |y|";

    auto* b = o->AddComponent<BoxCollider2D>();
    b->SetSize({2, 1});
    Shape2D bs = b->WorldShape();
    EXPECT_EQ(bs.hx, 2.0f);
    EXPECT_EQ(bs.hy, 1.5f) << "box sizes scale per axis, by magnitude";
    EXPECT_EQ(bs.cx, 1.0f);
    EXPECT_EQ(bs.cy, 1.0f);
}

// --- bodies -----------------------------------------------------------------------

TEST_F(PhysicsTest, StepMovesKinematicAndDynamicBodiesOnly) {
    auto body = [&](const char* name, RigidbodyType2D type, Vec2 v, float spin) {
        GameObject* o = world.CreateObject(name);
        auto* rb = o->AddComponent<Rigidbody2D>();
        rb->bodyType = type;
        rb->velocity = v;
        rb->angularVelocity = spin;
        rb->gravityScale = 2;
        return rb;
    };
    Rigidbody2D* dyn = body("dynamic", RigidbodyType2D::Dynamic, {1, 0}, 0);
    Rigidbody2D* kin = body("kinematic", RigidbodyType2D::Kinematic, {2, 3}, 90);
    Rigidbody2D* fixed = body("static", RigidbodyType2D::Static, {2, 3}, 90);
    Rigidbody2D* off = body("disabled", RigidbodyType2D::Dynamic, {1, 1}, 0);
    off->SetEnabled(false);

    const float dt = 0.5f;
    world.Frame(dt);
    // Velocity first, then position.
    float vy = -9.81f * (2.0f * dt);
    EXPECT_EQ(dyn->velocity, Vec2(1, vy));
    EXPECT_EQ(dyn->position(), Vec2(1 * dt, vy * dt));
    EXPECT_EQ(kin->velocity, Vec2(2, 3)) << "no gravity on kinematic bodies";
    EXPECT_EQ(kin->position(), Vec2(2 * dt, 3 * dt));
    EXPECT_NEAR(kin->transform().eulerAngles().z, 45.0f, 1e-3f);
    EXPECT_EQ(fixed->position(), Vec2(0, 0));
    EXPECT_EQ(off->position(), Vec2(0, 0));
    EXPECT_EQ(world.physics().bodyCount(), 3u);
}

TEST_F(PhysicsTest, DroppedItemComesToRestOnTheFloorExactly) {
    struct Case {
        const char* name;
        bool box;
        float bounciness;
        float sideways;
    };
    const Case cases[] = {
        {"circle", false, 0, 0},
        {"bouncy circle", false, 0.5f, 0},
        {"sliding circle", false, 0, 2},
        {"box", true, 0, 0},
        {"bouncy sliding box", true, 0.6f, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        Trace local;
        gTrace = &local;
        GameObject* floor = Box(w, "floor", {0, 0}, {20, 1});  // top at y = 0.5
        GameObject* item = c.box ? Box(w, "item", {0, 3}, {0.5f, 0.5f}) : Circle(w, "item", {0, 3}, 0.25f, false);
        item->GetComponent<Collider2D>()->bounciness = c.bounciness;
        auto* rb = item->AddComponent<Rigidbody2D>();
        rb->velocity = {c.sideways, 0};

        for (int i = 0; i < 600; ++i) w.Frame(kDt);
        EXPECT_EQ(rb->velocity.x, 0.0f);
        EXPECT_EQ(rb->velocity.y, 0.0f);
        Vec3 rest = item->transform().position();
        EXPECT_EQ(rest.y, 0.75f) << "it sits on the floor's top edge";
        for (int i = 0; i < 120; ++i) {
            w.Frame(kDt);
            ASSERT_EQ(item->transform().position(), rest) << "frame " << i;
            ASSERT_EQ(rb->velocity, Vec2(0, 0)) << "frame " << i;
        }
        auto* log = item->GetComponent<ContactLog>();
        EXPECT_EQ(log->lastCollision.gameObject, floor->handle());
        EXPECT_EQ(log->lastOther, floor->GetComponent<Collider2D>()->id());
        EXPECT_TRUE(log->ownColliderRight);
        EXPECT_EQ(log->lastCollision.normal, Vec2(0, 1)) << "from the floor towards the item";
        EXPECT_EQ(floor->GetComponent<ContactLog>()->lastCollision.normal, Vec2(0, -1));
        if (c.bounciness == 0) {
            EXPECT_EQ(log->collisions, 1) << "no bounce, one landing";
        } else {
            EXPECT_GT(log->collisions, 1) << "it bounced before resting";
        }
        gTrace = &trace;
    }
}

// --- broadphase -----------------------------------------------------------------

// Every pair the step reports must be a pair the plain queries see, and the
// reverse, for a crowd of mixed sizes on layers with a partial matrix.
TEST_F(PhysicsTest, BroadphaseFindsExactlyThePairsAPlainScanFinds) {
    std::vector<std::pair<uint32_t, uint32_t>> calls;
    PairLog::calls = &calls;

    Physics2D& p = world.physics();
    p.SetLayerCollision(0, 0, false);
    p.SetLayerCollision(0, 2, false);
    p.SetLayerCollision(2, 2, false);
    Random::Seed(1234);
    std::vector<Collider2D*> all;
    for (int i = 0; i < 400; ++i) {
        GameObject* o = world.CreateObject("c" + std::to_string(i));
        o->SetLayer(Random::Range(0, 3));
        o->transform().SetPosition({Random::Range(-20.0f, 20.0f), Random::Range(-20.0f, 20.0f), 0});
        float size = i % 50 == 0 ? Random::Range(5.0f, 30.0f) : Random::Range(0.05f, 2.0f);
        Collider2D* c;
        if (i % 2) {
            auto* circle = o->AddComponent<CircleCollider2D>();
            circle->SetRadius(size * 0.5f);
            c = circle;
        } else {
            auto* box = o->AddComponent<BoxCollider2D>();
            box->SetSize({size, i % 3 ? size * 0.5f : 2.0f});
            c = box;
        }
        c->SetIsTrigger(true);
        o->AddComponent<PairLog>();
        all.push_back(c);
    }
    Step();

    std::set<std::pair<uint32_t, uint32_t>> want;
    std::vector<Collider2D*> hits;
    for (Collider2D* c : all) {
        uint32_t mask = 0;
        for (int l = 0; l < 3; ++l)
            if (p.GetLayerCollision(c->layer(), l)) mask |= 1u << l;
        Shape2D s = c->WorldShape();
        if (s.kind == ShapeKind2D::Circle) p.OverlapCircle(s.centre(), s.radius(), mask, hits);
        else p.OverlapBox(s.centre(), {s.hx * 2, s.hy * 2}, mask, hits);
        for (Collider2D* h : hits)
            if (h != c) want.insert({std::min(c->id(), h->id()), std::max(c->id(), h->id())});
    }
    ASSERT_GT(want.size(), 100u) << "the crowd should be dense enough to mean something";

    ASSERT_EQ(calls.size(), want.size() * 2);
    std::set<std::pair<uint32_t, uint32_t>> got;
    for (size_t k = 0; k < calls.size(); k += 2) {
        // Lower id side first, then the other side of the same pair.
        EXPECT_LT(calls[k].first, calls[k].second);
        EXPECT_EQ(calls[k + 1], std::make_pair(calls[k].second, calls[k].first));
        if (k > 0) {
            EXPECT_LT(calls[k - 2], calls[k]) << "pairs go in id order";
        }
        got.insert(calls[k]);
    }
    EXPECT_EQ(got, want);
}

// --- fast movers ---------------------------------------------------------------

// A bullet that jumps from one side of a thin target to the other in one step
// enters the target when it is continuous, and only then; a path that passes
// beside the target (corners included) enters nothing.
TEST_F(PhysicsTest, ContinuousColliderCannotJumpOverAThinTarget) {
    enum Target { ThinBox, SmallCircle };
    struct Case {
        const char* name;
        bool boxBullet;
        Target target;
        Vec2 from, to;
        bool continuous;
        bool hits;
    };
    const Case cases[] = {
        {"straight through a thin box", false, ThinBox, {0, -1}, {0, 2}, true, true},
        {"the same, tested only where it stands", false, ThinBox, {0, -1}, {0, 2}, false, false},
        {"through a small circle", false, SmallCircle, {0, -1}, {0, 2}, true, true},
        {"diagonally through a small circle", false, SmallCircle, {-1.5f, -1}, {1.5f, 2}, true, true},
        {"a box bullet through a thin box", true, ThinBox, {0.3f, 2}, {0.3f, -1}, true, true},
        {"past the box's side", false, ThinBox, {1.2f, -1}, {1.2f, 2}, true, false},
        {"grazing the box's corner", false, ThinBox, {1.07f, -1}, {1.07f, 2}, true, true},
        {"just missing the corner", false, ThinBox, {1.09f, -1}, {1.09f, 2}, true, false},
        {"beside the circle", false, SmallCircle, {0.5f, -1}, {0.5f, 2}, true, false},
        {"stopping short", false, ThinBox, {0, -1}, {0, -0.2f}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        Trace local;
        gTrace = &local;
        if (c.target == ThinBox) Box(w, "target", {0, 0}, {2.0f, 0.05f}, true);
        else Circle(w, "target", {0, 0.5f}, 0.05f, true);
        GameObject* bullet = c.boxBullet ? Box(w, "bullet", c.from, {0.16f, 0.16f}, true)
                                         : Circle(w, "bullet", c.from, 0.08f, true);
        bullet->GetComponent<Collider2D>()->SetContinuous(c.continuous);
        w.Frame(kDt);
        ASSERT_TRUE(local.empty());
        bullet->transform().SetPosition(Vec3(c.to));
        w.Frame(kDt);
        EXPECT_EQ(local, c.hits ? (Trace{"target<-bullet", "bullet<-target"}) : Trace{});
        // Off to the side, away from the target: the pair is over, nothing enters.
        local.clear();
        bullet->transform().SetPosition(Vec3(c.to + Vec2{10, 0}));
        w.Frame(kDt);
        EXPECT_TRUE(local.empty());
        gTrace = &trace;
    }
}

// The path is the relative one, it starts at the first step after each
// registration, and a pair that goes on across a swept step does not enter
// again.
TEST_F(PhysicsTest, SweptPathsFollowTheEnterRules) {
    GameObject* target = Box(world, "target", {0, 0}, {2.0f, 0.05f}, true);
    GameObject* bullet = Circle(world, "bullet", {0, -1}, 0.08f, true);
    bullet->GetComponent<Collider2D>()->SetContinuous(true);
    target->GetComponent<Collider2D>()->SetContinuous(true);
    Step();

    // Both jump up together, the bullet staying under the target: no contact.
    bullet->transform().SetPosition({0, 2, 0});
    target->transform().SetPosition({0, 3, 0});
    Step();
    EXPECT_EQ(Take(), Trace{});

    // A pooled bullet taken back and handed out on the far side has no path
    // across the target.
    bullet->SetActive(false);
    bullet->transform().SetPosition({0, 4, 0});
    bullet->SetActive(true);
    Step();
    EXPECT_EQ(Take(), Trace{});

    // Back down through the target, ending inside it, then on through: one enter.
    bullet->transform().SetPosition({0, 3, 0});
    Step();
    EXPECT_EQ(Take(), (Trace{"target<-bullet", "bullet<-target"}));
    bullet->transform().SetPosition({0, 1, 0});
    Step();
    EXPECT_EQ(Take(), Trace{});
    bullet->transform().SetPosition({0, 5, 0});
    Step();
    EXPECT_EQ(Take(), (Trace{"target<-bullet", "bullet<-target"}));
}

// A solid that swept into another is tested along its path, but answers the
// contact from its own shape: a circle that ends beside a floor's corner
// gets the corner's slanted normal and, on a dynamic body, is pushed out
// along it; the box around its path would give a flat one. Ahead of the
// floor or after it in id order, on a sliding body or one that stays put.
TEST_F(PhysicsTest, SolidThatSweptAnswersTheContactFromItsOwnShape) {
    struct Case {
        const char* name;
        bool floorFirst;
        bool body;
    };
    const Case cases[] = {
        {"collision normal", false, false},
        {"collision normal, floor first", true, false},
        {"pushed out", false, true},
        {"pushed out, floor first", true, true},
    };
    const Vec2 from{-5, 0.6f}, to{2.1f, 0.6f};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        Trace local;
        gTrace = &local;
        GameObject* floor = c.floorFirst ? Box(w, "floor", {0, 0}, {4, 1}) : nullptr;
        GameObject* ball = Circle(w, "ball", from, 0.25f, false);
        if (!floor) floor = Box(w, "floor", {0, 0}, {4, 1});
        ball->GetComponent<Collider2D>()->SetContinuous(true);
        if (c.body) ball->AddComponent<Rigidbody2D>()->gravityScale = 0;
        w.Frame(kDt);
        ASSERT_TRUE(local.empty());

        ball->transform().SetPosition(Vec3(to));
        Vec2 normal;
        const Vec2 out = PushOut(ball->GetComponent<Collider2D>()->WorldShape(),
                                 floor->GetComponent<Collider2D>()->WorldShape(), normal);
        ASSERT_TRUE(normal.x > 0 && normal.y > 0) << "the case needs a slanted normal";
        w.Frame(kDt);
        ASSERT_EQ(local.size(), 2u);
        auto* log = ball->GetComponent<ContactLog>();
        EXPECT_EQ(log->lastOther, floor->GetComponent<Collider2D>()->id());
        if (c.body) {
            EXPECT_EQ(ball->transform().position(), Vec3(out)) << "pushed out of the corner";
            EXPECT_GT(log->lastCollision.normal.x, 0.5f);
            EXPECT_GT(log->lastCollision.normal.y, 0.5f);
        } else {
            EXPECT_EQ(ball->transform().position(), Vec3(to));
            EXPECT_EQ(log->lastCollision.normal, normal);
            EXPECT_EQ(floor->GetComponent<ContactLog>()->lastCollision.normal, -normal);
        }
        gTrace = &trace;
    }
}

// Quiet colliders (triggers nobody listens to) do not meet each other; every
// other pair, swept ones included, is exactly what a scan of every pair over
// the same shapes and paths finds.
TEST_F(PhysicsTest, BroadphaseWithQuietAndSweptCollidersMatchesAPlainScan) {
    std::vector<std::pair<uint32_t, uint32_t>> calls;
    PairLog::calls = &calls;
    Physics2D& p = world.physics();
    p.SetLayerCollision(1, 1, false);
    Random::Seed(99);
    struct Item {
        Collider2D* c;
        Vec2 from, to;
        bool loud;
    };
    std::vector<Item> items;
    for (int i = 0; i < 300; ++i) {
        GameObject* o = world.CreateObject("c" + std::to_string(i));
        o->SetLayer(Random::Range(0, 3));
        Vec2 from{Random::Range(-8.0f, 8.0f), Random::Range(-8.0f, 8.0f)};
        // A heap of quiet ones on top of each other, like a stacked wave.
        if (i % 3 == 0) from = {Random::Range(-0.2f, 0.2f), Random::Range(-0.2f, 0.2f)};
        o->transform().SetPosition(Vec3(from));
        Collider2D* c;
        if (i % 2) {
            auto* circle = o->AddComponent<CircleCollider2D>();
            circle->SetRadius(Random::Range(0.05f, 0.6f));
            c = circle;
        } else {
            auto* box = o->AddComponent<BoxCollider2D>();
            box->SetSize({Random::Range(0.05f, 1.5f), Random::Range(0.05f, 1.5f)});
            c = box;
        }
        c->SetIsTrigger(i % 7 != 0);
        const bool loud = i % 3 != 0 || !c->isTrigger();
        if (i % 3 != 0) o->AddComponent<PairLog>();
        const bool fast = i % 4 == 1;
        c->SetContinuous(fast);
        Vec2 to = fast ? from + Vec2{Random::Range(-4.0f, 4.0f), Random::Range(-4.0f, 4.0f)} : from;
        items.push_back({c, from, to, loud});
    }
    Step();
    calls.clear();
    // Pairs overlapping where they stand now go on into the next step and
    // do not enter again there.
    std::vector<Shape2D> before;
    for (Item& it : items) before.push_back(it.c->WorldShape());
    for (Item& it : items) it.c->transform().SetPosition(Vec3(it.to));
    Step();

    std::set<std::pair<uint32_t, uint32_t>> want, got;
    for (size_t a = 0; a < items.size(); ++a)
        for (size_t b = 0; b < items.size(); ++b) {
            const Item &x = items[a], &y = items[b];
            if (a == b || !p.GetLayerCollision(x.c->layer(), y.c->layer())) continue;
            if (!x.c->gameObject().GetComponent<PairLog>()) continue;  // who hears it
            if (!x.loud && !y.loud) continue;
            if (!x.c->isTrigger() && !y.c->isTrigger()) continue;  // heard as a collision, not logged here
            auto moved = [](const Item& it, const Shape2D& s) {
                Vec2 d = it.to - it.from;
                return it.c->continuous() && d.SqrMagnitude() > std::min(s.hx, s.hy) * std::min(s.hx, s.hy) ? d
                                                                                                          : Vec2{0, 0};
            };
            Shape2D sx = x.c->WorldShape(), sy = y.c->WorldShape();
            if (SweptOverlap(sx, moved(x, sx), sy, moved(y, sy)) && !ShapesOverlap(before[a], before[b]))
                want.insert({x.c->id(), y.c->id()});
        }
    for (auto& call : calls) got.insert(call);
    EXPECT_EQ(got.size(), calls.size()) << "each side hears a pair once";
    EXPECT_GT(want.size(), 100u);
    EXPECT_EQ(got, want);

    // A listener joining a quiet collider in the heap: its pairs with the
    // other quiet ones enter at the next step, those already heard do not.
    calls.clear();
    Item* quiet = nullptr;
    for (Item& it : items)
        if (!it.loud && it.c->layer() == 0) quiet = &it;
    ASSERT_NE(quiet, nullptr);
    quiet->c->gameObject().AddComponent<PairLog>();
    for (Item& it : items) it.from = it.to;
    Step();
    std::set<uint32_t> heard;
    for (auto& [self, other] : calls) {
        EXPECT_EQ(self, quiet->c->id());
        heard.insert(other);
    }
    std::set<uint32_t> heap;
    for (const Item& it : items)
        if (&it != quiet && !it.loud && p.GetLayerCollision(0, it.c->layer()) &&
            ShapesOverlap(quiet->c->WorldShape(), it.c->WorldShape()))
            heap.insert(it.c->id());
    EXPECT_EQ(heard, heap);
}

using contacttest::EnterLog;

// Many bullets against a few targets, step after step, with the count of
// targets (or of the loud ones among them) going back and forth across the
// point where the step stops using a grid for them: targets come and go,
// objects change layers, colliders are disabled and enabled again, bullets
// jump and sweep. Every step's enters, in order, must be what a scan of every
// pair finds with the enter rules worked out from the outside.
TEST_F(PhysicsTest, ManyAgainstFewMatchesAPlainScanStepByStep) {
    constexpr int kFew = int(Physics2D::kFewTargets);
    struct Case {
        const char* name;
        int bulletLayer, targetLayer;
        bool targetsFirst;  // the targets have the lower ids
        int bullets;
        int loudBulletEvery;   // every n-th bullet hears its contacts (0: none)
        int quietTargetEvery;  // every n-th target is quiet (0: none)
        int targets;           // to begin with; the count then sweeps by up to 3 either way
        bool crosses;          // the count that decides goes across kFewTargets
    };
    const Case cases[] = {
        {"quiet bullets, targets on the higher layer, made first", 3, 5, true, 160, 0, 0, kFew - 1, true},
        {"quiet bullets, targets on the lower layer, made last", 5, 3, false, 160, 0, 0, kFew, true},
        {"listening bullets against quiet and loud targets", 2, 7, true, 160, 1, 3, kFew + 1, true},
        {"mixed bullets, the loud targets around the point", 7, 2, false, 200, 4, 2, 2 * kFew, true},
        {"two sides of about the same size", 6, 4, true, kFew + 2, 2, 4, kFew, true},
        {"a single ship", 1, 0, false, 150, 0, 0, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        std::vector<std::pair<uint32_t, uint32_t>> calls;
        EnterLog::calls = &calls;
        Physics2D& p = w.physics();
        p.SetLayerCollision(c.bulletLayer, c.bulletLayer, false);
        Random::Seed(uint32_t(c.bullets * 31 + c.targets));

        struct Item {
            GameObject* o;
            Collider2D* c;
            bool logs;
            bool read = false;   // took part in the previous step
            bool fresh = true;   // registered since the previous step
            Shape2D last{};      // its shape at the previous step
        };
        std::vector<Item> items;
        int made = 0;
        auto make = [&](bool target) {
            const int index = made++;
            GameObject* o = w.CreateObject((target ? "t" : "b") + std::to_string(index));
            o->SetLayer(target ? c.targetLayer : c.bulletLayer);
            o->transform().SetPosition({Random::Range(-3.0f, 3.0f), Random::Range(-3.0f, 3.0f), 0});
            Collider2D* col;
            if (index % 3 == 0) {
                auto* box = o->AddComponent<BoxCollider2D>();
                box->SetSize(target ? Vec2{Random::Range(0.3f, 1.2f), Random::Range(0.05f, 0.8f)}
                                    : Vec2{Random::Range(0.04f, 0.3f), Random::Range(0.04f, 0.3f)});
                col = box;
            } else {
                auto* circle = o->AddComponent<CircleCollider2D>();
                circle->SetRadius(target ? Random::Range(0.2f, 0.7f) : Random::Range(0.03f, 0.15f));
                col = circle;
            }
            bool logs;
            if (target) {
                const bool quiet = c.quietTargetEvery > 0 && index % c.quietTargetEvery == 0;
                col->SetIsTrigger(quiet || index % 5 != 1);  // a few solid ones
                logs = !quiet;
            } else {
                col->SetIsTrigger(true);
                col->SetContinuous(index % 2 == 0);
                logs = c.loudBulletEvery > 0 && index % c.loudBulletEvery == 0;
            }
            if (logs) o->AddComponent<EnterLog>();
            items.push_back({o, col, logs});
        };
        if (c.targetsFirst)
            for (int i = 0; i < c.targets; ++i) make(true);
        for (int i = 0; i < c.bullets; ++i) make(false);
        if (!c.targetsFirst)
            for (int i = 0; i < c.targets; ++i) make(true);

        auto registered = [](const Item& it) { return it.o->activeInHierarchy() && it.c->enabled(); };
        auto quiet = [](const Item& it) { return it.c->isTrigger() && !it.logs; };
        auto isTarget = [](const Item& it) { return it.o->name()[0] == 't'; };
        // Pairs found at the previous step and still overlapping where they
        // stood: they go on without entering again.
        std::set<std::pair<uint32_t, uint32_t>> carried;
        // The target layer's registered colliders, all and loud ones, at their fewest and most.
        int fewestAll = 1 << 30, mostAll = 0, fewestLoud = 1 << 30, mostLoud = 0;
        for (int step = 0; step < 40; ++step) {
            SCOPED_TRACE("step " + std::to_string(step));
            if (step > 0) {
                for (Item& it : items) {
                    if (isTarget(it) && Random::Range(0, 4) != 0) continue;
                    Vec3 pos = it.o->transform().position();
                    // Most bullets drift; some jump far enough to sweep.
                    const float reach = Random::Range(0, 6) == 0 ? 2.5f : 0.15f;
                    pos.x = Clamp(pos.x + Random::Range(-reach, reach), -3.5f, 3.5f);
                    pos.y = Clamp(pos.y + Random::Range(-reach, reach), -3.5f, 3.5f);
                    it.o->transform().SetPosition(pos);
                }
                // The targets sweep across the point and back.
                const int want = c.targets + std::array<int, 8>{0, 1, 2, 3, 2, 0, -2, -3}[size_t(step % 8)];
                int have = 0;
                for (const Item& it : items) have += isTarget(it) && registered(it);
                for (; have < want; ++have) {
                    // Back from the pool when there is one, else a new one.
                    Item* back = nullptr;
                    for (Item& it : items)
                        if (isTarget(it) && !it.o->activeSelf()) back = &it;
                    if (back && Random::Range(0, 2) == 0) {
                        back->o->SetActive(true);
                        back->fresh = true;
                    } else {
                        make(true);
                    }
                }
                for (Item& it : items) {
                    if (have <= want || want < 1) break;
                    if (!isTarget(it) || !registered(it) || Random::Range(0, 3) != 0) continue;
                    it.o->SetActive(false);
                    --have;
                }
                // Now and then a bullet and a target swap layers; a few
                // colliders go off and on again.
                if (step % 3 == 0) {
                    Item* swap[2] = {nullptr, nullptr};
                    for (Item& it : items) {
                        const int side = it.o->layer() == c.bulletLayer ? 0 : 1;
                        if (registered(it) && (!swap[side] || Random::Range(0, 8) == 0)) swap[side] = &it;
                    }
                    if (swap[0] && swap[1]) {
                        swap[0]->o->SetLayer(c.targetLayer);
                        swap[1]->o->SetLayer(c.bulletLayer);
                    }
                }
                for (Item& it : items)
                    if (Random::Range(0, 60) == 0 && it.o->activeSelf()) {
                        it.c->SetEnabled(!it.c->enabled());
                        if (it.c->enabled()) it.fresh = true;
                    }
            }

            int all = 0, loud = 0;
            for (const Item& it : items)
                if (registered(it) && it.o->layer() == c.targetLayer) {
                    ++all;
                    loud += !quiet(it);
                }
            fewestAll = std::min(fewestAll, all);
            mostAll = std::max(mostAll, all);
            fewestLoud = std::min(fewestLoud, loud);
            mostLoud = std::max(mostLoud, loud);

            // What a scan of every pair says enters.
            struct Enter {
                uint32_t lo, hi;
                const Item *a, *b;
                bool operator<(const Enter& o) const { return std::tie(lo, hi) < std::tie(o.lo, o.hi); }
            };
            std::vector<Enter> enters;
            std::set<std::pair<uint32_t, uint32_t>> still;
            auto moved = [](const Item& it, const Shape2D& s) {
                if (!it.c->continuous() || !it.read || it.fresh) return Vec2{0, 0};
                const Vec2 d = s.centre() - it.last.centre();
                const float reach = std::min(s.hx, s.hy);
                return d.x * d.x + d.y * d.y > reach * reach ? d : Vec2{0, 0};
            };
            for (size_t i = 0; i < items.size(); ++i)
                for (size_t j = 0; j < items.size(); ++j) {
                    const Item &a = items[i], &b = items[j];
                    if (a.c->id() >= b.c->id() || !registered(a) || !registered(b)) continue;
                    if (!p.GetLayerCollision(a.o->layer(), b.o->layer()) || (quiet(a) && quiet(b))) continue;
                    const Shape2D sa = a.c->WorldShape(), sb = b.c->WorldShape();
                    if (!SweptOverlap(sa, moved(a, sa), sb, moved(b, sb))) continue;
                    const std::pair<uint32_t, uint32_t> key{a.c->id(), b.c->id()};
                    if (ShapesOverlap(sa, sb)) still.insert(key);
                    if (carried.count(key) && !a.fresh && !b.fresh) continue;
                    enters.push_back({key.first, key.second, &a, &b});
                }
            std::sort(enters.begin(), enters.end());
            std::vector<std::pair<uint32_t, uint32_t>> want;
            for (const Enter& e : enters) {
                if (e.a->logs) want.push_back({e.lo, e.hi});
                if (e.b->logs) want.push_back({e.hi, e.lo});
            }

            calls.clear();
            w.Frame(kDt);
            ASSERT_EQ(calls, want);
            carried.swap(still);
            for (Item& it : items) {
                it.read = registered(it);
                it.fresh = false;
                if (it.read) it.last = it.c->WorldShape();
            }
        }
        const bool crossed = (fewestAll <= kFew && mostAll > kFew) || (fewestLoud <= kFew && mostLoud > kFew);
        EXPECT_EQ(crossed, c.crosses) << fewestAll << ".." << mostAll << ", loud " << fewestLoud << ".." << mostLoud;
    }
}

// What a plain test of every pair says a step must enter, for the tests of
// bullets against a few targets below.
Collider2D* ColliderOf(Collider2D* c) { return c; }
Collider2D* ColliderOf(GameObject* o) { return o->GetComponent<Collider2D>(); }

// How far a swept bullet's path reaches back from where it is: its move since
// the shape it had the step before, or none when the move is within its
// smaller half extent (a step that short is tested where it stands).
Vec2 SweptMove(const Shape2D& now, const Shape2D& before) {
    const Vec2 d = now.centre() - before.centre();
    const float reach = std::min(now.hx, now.hy);
    return d.x * d.x + d.y * d.y > reach * reach ? d : Vec2{0, 0};
}

// Every bullet jumps about where it is, by up to what `reach()` says for it,
// its shape from before the jump kept in `last` for the swept test.
template <class Reach>
void Jump(const std::vector<Collider2D*>& bullets, std::vector<Shape2D>& last, Reach reach) {
    last.clear();
    for (Collider2D* b : bullets) {
        last.push_back(b->WorldShape());
        Transform& t = b->gameObject().transform();
        const Vec3 at = t.localPosition();
        const float r = reach();
        t.SetLocalPosition({at.x + Random::Range(-r, r), at.y + Random::Range(-r, r), 0});
    }
}

// Every active target against every bullet: `touch(target, k, bullet)` tells
// whether the pair meets this step and whether it is still touching after it.
// The pairs that meet and were not touching before (`carried`, which comes
// out as those touching after the step), sorted.
template <class Targets, class Bullets, class Touch>
std::vector<std::pair<uint32_t, uint32_t>> PlainScanEnters(const Targets& targets, const Bullets& bullets,
                                                           std::set<std::pair<uint32_t, uint32_t>>& carried,
                                                           Touch touch) {
    std::vector<std::pair<uint32_t, uint32_t>> want;
    std::set<std::pair<uint32_t, uint32_t>> still;
    for (const auto& target : targets) {
        const Collider2D* t = ColliderOf(target);
        if (!t->gameObject().activeInHierarchy()) continue;
        const Shape2D st = t->WorldShape();
        for (size_t k = 0; k < bullets.size(); ++k) {
            const Collider2D* b = ColliderOf(bullets[k]);
            const auto [meets, stays] = touch(st, k, b->WorldShape());
            if (!meets) continue;
            const std::pair<uint32_t, uint32_t> key{t->id(), b->id()};
            if (stays) still.insert(key);
            if (!carried.count(key)) want.push_back(key);
        }
    }
    carried.swap(still);
    std::sort(want.begin(), want.end());
    return want;
}

// Long runs of sibling bullets (at the root, under a plain pool, under a
// scaled parent; circles or boxes, some of them scaled unevenly or mirrored,
// continuous or not), broken here and there by a bullet on another layer or
// with other settings, against a few targets, over three steps with jumps
// between (the targets' own at the last): what the targets enter is what a
// plain test of each pair's own shapes and paths finds, whatever the run
// lengths leave over and wherever the targets went. Targets made ahead of the
// bullets are read ahead of them too, so a run can be tested against its one
// target as it is read.
TEST_F(PhysicsTest, RunsOfSiblingBulletsMeetWhatTheirOwnShapesMeet) {
    struct Case {
        const char* name;
        int parent;  // 0: the root, 1: a plain pool, 2: a scaled parent
        bool boxes, continuous;
        int bullets, targets;
        bool targetsFirst = false;
    };
    const Case cases[] = {
        {"circles at the root, one ship", 0, false, false, 203, 1},
        {"boxes under a pool, one ship", 1, true, false, 198, 1},
        {"circles under a pool, three targets", 1, false, false, 161, 3},
        {"boxes at the root, many targets", 0, true, false, 177, 9},
        {"circles under a scaled parent, two targets", 2, false, false, 250, 2},
        {"continuous circles under a pool, one ship", 1, false, true, 190, 1},
        {"continuous boxes at the root, three targets", 0, true, true, 171, 3},
        {"circles under a pool, one ship made first", 1, false, false, 233, 1, true},
        {"boxes under a scaled parent, one ship made first", 2, true, false, 205, 1, true},
        {"continuous circles at the root, one ship made first", 0, false, true, 219, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        std::vector<std::pair<uint32_t, uint32_t>> calls;
        PairLog::calls = &calls;
        Physics2D& p = w.physics();
        p.SetLayerCollision(3, 3, false);
        p.SetLayerCollision(5, 5, false);
        p.SetLayerCollision(3, 5, false);
        p.SetLayerCollision(4, 4, false);
        Random::Seed(uint32_t(c.bullets));
        GameObject* pool = nullptr;
        if (c.parent > 0) {
            pool = w.CreateObject("pool");
            pool->transform().SetPosition({0.75f, -0.5f, 0});
            if (c.parent == 2) pool->transform().SetLocalScale({1.5f, 0.75f, 1});
        }
        std::vector<Collider2D*> bullets, targets;
        auto makeTargets = [&] {
            for (int i = 0; i < c.targets; ++i) {
                GameObject* o = Circle(w, "t" + std::to_string(i),
                                       {Random::Range(-3.0f, 3.0f), Random::Range(-3.0f, 3.0f)},
                                       Random::Range(0.4f, 1.2f), true, 4);
                o->AddComponent<PairLog>();
                targets.push_back(o->GetComponent<Collider2D>());
            }
        };
        if (c.targetsFirst) makeTargets();
        for (int i = 0; i < c.bullets; ++i) {
            GameObject* o = w.CreateObject("b" + std::to_string(i));
            if (pool) o->SetParent(pool, false);
            o->SetLayer(i % 41 == 40 ? 5 : 3);
            o->transform().SetLocalPosition({Random::Range(-3.0f, 3.0f), Random::Range(-3.0f, 3.0f), 0});
            if (i % 7 == 3) o->transform().SetLocalScale({Random::Range(0.5f, 2.0f), Random::Range(-2.0f, -0.5f), 1});
            Collider2D* col;
            if (c.boxes) {
                auto* box = o->AddComponent<BoxCollider2D>();
                box->SetSize({Random::Range(0.05f, 0.4f), Random::Range(0.05f, 0.4f)});
                col = box;
            } else {
                auto* circle = o->AddComponent<CircleCollider2D>();
                circle->SetRadius(Random::Range(0.03f, 0.2f));
                col = circle;
            }
            col->SetIsTrigger(i % 53 != 50);  // a solid one now and then: other settings
            col->SetContinuous(c.continuous);
            bullets.push_back(col);
        }
        if (!c.targetsFirst) makeTargets();

        // The first step finds what overlaps where it stands; each after
        // it, once most bullets jumped, enters what met along the way or
        // where it landed and was not still touching from the step before.
        std::set<std::pair<uint32_t, uint32_t>> carried;
        std::vector<Shape2D> last;
        for (int step = 0; step < 3; ++step) {
            SCOPED_TRACE("step " + std::to_string(step));
            if (step > 0) Jump(bullets, last, [] { return Random::Range(0, 4) == 0 ? 0.01f : 1.5f; });
            // At the last step the targets leap too, well out of where they were.
            if (step == 2)
                for (Collider2D* t : targets) {
                    const Vec3 at = t->gameObject().transform().position();
                    t->gameObject().transform().SetPosition({at.x > 0 ? at.x - 3.0f : at.x + 3.0f, at.y, 0});
                }
            calls.clear();
            w.Frame(kDt);
            // A swept bullet meets what its path crosses, and stays in what it ends in.
            const auto want =
                PlainScanEnters(targets, bullets, carried, [&](const Shape2D& st, size_t k, const Shape2D& sb) {
                    const Vec2 moved = step > 0 && c.continuous ? SweptMove(sb, last[k]) : Vec2{0, 0};
                    return std::pair{SweptOverlap(st, {0, 0}, sb, moved), ShapesOverlap(st, sb)};
                });
            ASSERT_GT(want.size(), step == 0 ? size_t(2 * c.targets) : size_t(0))
                << "the bullets should be dense enough to mean something";
            std::sort(calls.begin(), calls.end());
            EXPECT_EQ(calls, want);
        }
    }
}

// A run of bullets is tested against its one target of the step before as
// it is read. Step after step the ship moves and what the run meets changes
// under it: a second target comes and goes, the ship changes layer, bullets
// leave from inside the run and come back, a swarm of targets comes for a
// step, the ship leaves and comes back the same step (read after the bullets
// from then on, a bullet in its old place), and a far-flying dart that meets
// nothing sweeps a path every step. Every step the targets enter exactly the
// bullets a plain test finds newly touching them.
TEST_F(PhysicsTest, BulletsTestedAgainstTheShipOfTheStepBeforeFollowItsChanges) {
    World w;
    std::vector<std::pair<uint32_t, uint32_t>> calls;
    PairLog::calls = &calls;
    Physics2D& p = w.physics();
    p.SetLayerCollision(3, 3, false);
    p.SetLayerCollision(4, 4, false);
    Random::Seed(11);
    GameObject* ship = Circle(w, "ship", {0, 0}, 0.9f, true, 4);
    ship->AddComponent<PairLog>();
    GameObject* wing = Circle(w, "wing", {1, 1}, 0.7f, true, 4);
    wing->AddComponent<PairLog>();
    wing->SetActive(false);
    GameObject* pool = w.CreateObject("pool");
    pool->transform().SetPosition({0.25f, -0.5f, 0});
    std::vector<GameObject*> bullets;
    for (int i = 0; i < 300; ++i) {
        GameObject* o = w.CreateObject("b" + std::to_string(i));
        o->SetParent(pool, false);
        o->SetLayer(3);
        o->transform().SetLocalPosition({Random::Range(-3.0f, 3.0f), Random::Range(-3.0f, 3.0f), 0});
        auto* c = o->AddComponent<CircleCollider2D>();
        c->SetRadius(0.1f);
        c->SetIsTrigger(true);
        bullets.push_back(o);
    }
    std::vector<GameObject*> targets{ship, wing};
    for (int i = 0; i < 40; ++i) {
        GameObject* o = Circle(w, "s" + std::to_string(i), {Random::Range(-3.0f, 3.0f), Random::Range(-3.0f, 3.0f)},
                               0.3f, true, 4);
        o->AddComponent<PairLog>();
        o->SetActive(false);
        targets.push_back(o);
    }
    GameObject* dart = Circle(w, "dart", {-3, 0}, 0.05f, true, 6);
    dart->GetComponent<Collider2D>()->SetContinuous(true);
    for (int layer = 0; layer < Physics2D::kLayerCount; ++layer) p.SetLayerCollision(6, layer, false);
    std::set<std::pair<uint32_t, uint32_t>> carried;
    for (int step = 0; step < 18; ++step) {
        SCOPED_TRACE("step " + std::to_string(step));
        switch (step) {
            case 3: wing->SetActive(true); break;
            case 4: wing->SetActive(false); break;
            case 6: ship->SetLayer(5); break;
            case 8: ship->SetLayer(4); break;
            case 9:
            case 10:
                for (size_t k = 40; k < 160; k += 3) bullets[k]->SetActive(step == 10);
                break;
            case 11:
            case 12:
                for (size_t k = 2; k < targets.size(); ++k) targets[k]->SetActive(step == 11);
                break;
            case 14:
                ship->SetActive(false);
                ship->SetActive(true);
                for (auto it = carried.begin(); it != carried.end();)  // back as a new collider: its pairs enter again
                    it = it->first == ship->GetComponent<Collider2D>()->id() ? carried.erase(it) : std::next(it);
                break;
            default: break;
        }
        dart->transform().SetPosition({step % 2 ? 3.0f : -3.0f, 0, 0});
        for (GameObject* b : bullets) {
            const Vec3 at = b->transform().localPosition();
            b->transform().SetLocalPosition({at.x + Random::Range(-0.3f, 0.3f), at.y + Random::Range(-0.3f, 0.3f), 0});
        }
        ship->transform().SetPosition({Random::Range(-2.0f, 2.0f), Random::Range(-2.0f, 2.0f), 0});
        calls.clear();
        w.Frame(kDt);
        std::vector<std::pair<uint32_t, uint32_t>> want;
        std::set<std::pair<uint32_t, uint32_t>> still;
        for (GameObject* t : targets) {
            if (!t->activeInHierarchy()) continue;
            const Collider2D* tc = t->GetComponent<Collider2D>();
            for (GameObject* b : bullets) {
                const Collider2D* bc = b->GetComponent<Collider2D>();
                if (!b->activeInHierarchy() || !ShapesOverlap(tc->WorldShape(), bc->WorldShape())) continue;
                const std::pair<uint32_t, uint32_t> key{tc->id(), bc->id()};
                still.insert(key);
                if (!carried.count(key)) want.push_back(key);
            }
        }
        carried.swap(still);
        ASSERT_GT(want.size(), size_t(0)) << "the bullets should be dense enough to mean something";
        std::sort(want.begin(), want.end());
        std::sort(calls.begin(), calls.end());
        EXPECT_EQ(calls, want);
    }
}

// Bullets set to touch a dozen targets exactly at their edges and corners,
// one float step either side, near the origin and far from it (where a float
// step is coarse), and a few with no position at all: the enters are exactly
// the pairs whose bounds and shapes both overlap, whatever shortcut finds the
// candidates. (Right at an edge the two tests can round apart; the bounds
// test decides first, as it always has.)
TEST_F(PhysicsTest, EdgeTouchesOfManyTargetsMatchTheExactTestFarFromTheOrigin) {
    const Vec2 origins[] = {{0, 0}, {1000.25f, -3.5f}, {-65536.5f, 40000.0f}, {3.0e6f, -3.0e6f}};
    for (const Vec2 origin : origins) {
        SCOPED_TRACE(std::to_string(origin.x) + ", " + std::to_string(origin.y));
        World w;
        std::vector<std::pair<uint32_t, uint32_t>> calls;
        PairLog::calls = &calls;
        Physics2D& p = w.physics();
        p.SetLayerCollision(2, 2, false);
        std::vector<Collider2D*> targets, bullets;
        for (int k = 0; k < 12; ++k) {
            GameObject* o = w.CreateObject("t" + std::to_string(k));
            o->SetLayer(1);
            o->transform().SetPosition({origin.x + 2.5f * float(k % 4), origin.y + 1.7f * float(k / 4), 0});
            Collider2D* c;
            if (k % 2) {
                auto* box = o->AddComponent<BoxCollider2D>();
                box->SetSize({0.3f + 0.2f * float(k % 3), 0.6f});
                c = box;
            } else {
                auto* circle = o->AddComponent<CircleCollider2D>();
                circle->SetRadius(0.2f + 0.1f * float(k % 3));
                c = circle;
            }
            c->SetIsTrigger(k % 3 != 0);
            targets.push_back(c);
        }
        auto bullet = [&](Vec2 at, float size, bool box) {
            GameObject* o = w.CreateObject("b");
            o->SetLayer(2);
            o->transform().SetPosition({at.x, at.y, 0});
            Collider2D* c;
            if (box) {
                auto* b = o->AddComponent<BoxCollider2D>();
                b->SetSize({2 * size, size});
                c = b;
            } else {
                auto* b = o->AddComponent<CircleCollider2D>();
                b->SetRadius(size);
                c = b;
            }
            c->SetIsTrigger(true);
            o->AddComponent<PairLog>();
            bullets.push_back(c);
        };
        auto nudged = [](float v, int step) {
            return step == 0 ? v : std::nextafter(v, step > 0 ? INFINITY : -INFINITY);
        };
        for (Collider2D* t : targets) {
            const Shape2D s = t->WorldShape();
            for (const float size : {0.05f, 0.1f}) {
                for (const bool box : {false, true}) {
                    const float reachX = s.hx + (box ? 2 * size : size), reachY = s.hy + size;
                    const Vec2 touches[] = {{s.cx + reachX, s.cy},
                                            {s.cx - reachX, s.cy + 0.5f * s.hy},
                                            {s.cx, s.cy + reachY},
                                            {s.cx - 0.3f * s.hx, s.cy - reachY},
                                            {s.cx + s.hx + 0.70710678f * size, s.cy + s.hy + 0.70710678f * size}};
                    for (const Vec2 at : touches)
                        for (int step = -1; step <= 1; ++step) bullet({nudged(at.x, step), nudged(at.y, -step)}, size, box);
                }
            }
        }
        bullet({NAN, origin.y}, 0.1f, false);
        bullet({origin.x, INFINITY}, 0.1f, false);
        bullet({-INFINITY, NAN}, 0.1f, true);

        std::vector<std::tuple<uint32_t, uint32_t, uint32_t, uint32_t>> want;  // lower id, higher id, then the call
        for (Collider2D* b : bullets)
            for (Collider2D* t : targets)
                if (const Shape2D sb = b->WorldShape(), st = t->WorldShape();
                    BoundsOverlap(sb, st) && ShapesOverlap(sb, st))
                    want.push_back({std::min(b->id(), t->id()), std::max(b->id(), t->id()), b->id(), t->id()});
        std::sort(want.begin(), want.end());
        std::vector<std::pair<uint32_t, uint32_t>> expected;
        for (const auto& [lo, hi, self, other] : want) expected.push_back({self, other});
        ASSERT_GT(expected.size(), targets.size());
        ASSERT_LT(expected.size(), bullets.size());

        w.Frame(kDt);
        EXPECT_EQ(calls, expected);
    }
}

// Runs of sibling bullets whose positions and scales hold what arithmetic
// treats apart (no number, infinities, a negative zero, huge values, an
// exact touch of the ship), each one among plain neighbours at every place
// of a block of four: step after step, moved or swept, tested as they are
// read against the ship of the step before or not, they enter exactly the
// pairs their own shapes say, as the plain one-by-one test finds them.
TEST_F(PhysicsTest, SiblingRunsWithOddValuesMeetWhatTheirShapesMeet) {
    struct Case {
        const char* name;
        bool pool, boxes, continuous, boxShip;
        int ships;
    };
    const Case cases[] = {
        {"circles under a pool, one ship", true, false, false, false, 1},
        {"boxes at the root, one box ship", false, true, false, true, 1},
        {"continuous circles under a pool, one box ship", true, false, true, true, 1},
        {"continuous boxes under a pool, one ship", true, true, true, false, 1},
        {"circles at the root, three ships", false, false, false, false, 3},
        {"boxes under a pool, six ships", true, true, false, false, 6},
    };
    const float odd[] = {NAN, INFINITY, -INFINITY, -0.0f, 0.0f, 1.0e30f, -1.0e-30f, 3.4e38f};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        std::vector<std::pair<uint32_t, uint32_t>> calls;
        PairLog::calls = &calls;
        Physics2D& p = w.physics();
        p.SetLayerCollision(3, 3, false);
        p.SetLayerCollision(4, 4, false);
        Random::Seed(7);
        std::vector<Collider2D*> ships, bullets;
        for (int k = 0; k < c.ships; ++k) {
            GameObject* o = c.boxShip ? Box(w, "ship", {0.5f * float(k), 0}, {1.5f, 1.0f}, true, 4)
                                      : Circle(w, "ship", {0.5f * float(k), 0}, 0.75f, true, 4);
            o->AddComponent<PairLog>();
            ships.push_back(o->GetComponent<Collider2D>());
        }
        GameObject* pool = nullptr;
        if (c.pool) {
            pool = w.CreateObject("pool");
            pool->transform().SetPosition({-0.0f, 0.25f, 0});
        }
        // Odd value k goes to bullet 40 + 9k, to its x, y or scale by turns;
        // the rest stand in a square around the ship.
        for (int i = 0; i < 160; ++i) {
            GameObject* o = w.CreateObject("b");
            if (pool) o->SetParent(pool, false);
            o->SetLayer(3);
            Vec3 at{Random::Range(-2.0f, 2.0f), Random::Range(-2.0f, 2.0f), 0};
            Vec3 scale{1, 1, 1};
            const int k = (i - 40) / 9;
            if (i >= 40 && (i - 40) % 9 == 0 && k < 3 * int(std::size(odd))) {
                const float v = odd[k % std::size(odd)];
                if (k / int(std::size(odd)) == 0) at.x = v;
                else if (k / int(std::size(odd)) == 1) at.y = v;
                else scale = {v, i % 2 ? -0.0f : 1.0f, 1};
            }
            if (i == 120) at = {0.85f, pool ? -0.25f : 0.0f, 0};  // touches the first ship
            o->transform().SetLocalPosition(at);
            o->transform().SetLocalScale(scale);
            Collider2D* col;
            if (c.boxes) {
                auto* box = o->AddComponent<BoxCollider2D>();
                box->SetSize({0.2f, 0.2f});
                col = box;
            } else {
                auto* circle = o->AddComponent<CircleCollider2D>();
                circle->SetRadius(0.1f);
                col = circle;
            }
            col->SetIsTrigger(true);
            col->SetContinuous(c.continuous);
            bullets.push_back(col);
        }

        std::set<std::pair<uint32_t, uint32_t>> carried;
        std::vector<Shape2D> last;
        for (int step = 0; step < 4; ++step) {
            SCOPED_TRACE("step " + std::to_string(step));
            // Every other step all stay but the odd ones, which a move cannot
            // change; else most jump.
            if (step > 0)
                Jump(bullets, last, [&] { return step == 2 ? 0.0f : Random::Range(0, 3) == 0 ? 0.01f : 1.0f; });
            calls.clear();
            w.Frame(kDt);
            const auto want =
                PlainScanEnters(ships, bullets, carried, [&](const Shape2D& st, size_t k, const Shape2D& sb) {
                    const Vec2 moved = step > 0 && c.continuous ? SweptMove(sb, last[k]) : Vec2{0, 0};
                    const bool meets = moved.x != 0 || moved.y != 0 ? SweptOverlap(st, {0, 0}, sb, moved)
                                                                    : BoundsOverlap(sb, st) && ShapesOverlap(sb, st);
                    return std::pair{meets, ShapesOverlap(st, sb)};
                });
            if (step == 0) {
                ASSERT_GT(want.size(), size_t(4)) << "the bullets should be dense enough to mean something";
            }
            std::sort(calls.begin(), calls.end());
            EXPECT_EQ(calls, want);
        }
    }
}

// Bullets among a handful of targets, one of them a boss that many of them
// sit in: the boss is tested apart from the others once it met many the
// step before. Step after step it moves, leaves and comes back as a new
// collider, shrinks so another target takes over, and some bullets are too
// large for the targets' cells or sweep a path; every step each target
// enters exactly the bullets a plain test finds newly touching it.
// A boss box and seven small targets on layer 4, each logging its pairs,
// for bullets on layer 3; neither layer meets itself. The boss comes first.
std::vector<GameObject*> BossAmongTargets(World& w, Vec2 bossAt, Vec2 bossSize) {
    w.physics().SetLayerCollision(3, 3, false);
    w.physics().SetLayerCollision(4, 4, false);
    GameObject* boss = Box(w, "boss", bossAt, bossSize, true, 4);
    boss->AddComponent<PairLog>();
    std::vector<GameObject*> targets{boss};
    for (int k = 0; k < 7; ++k) {
        GameObject* o = Circle(w, "t", {Random::Range(-3.0f, 3.0f), Random::Range(-3.0f, 3.0f)}, 0.2f, true, 4);
        o->AddComponent<PairLog>();
        targets.push_back(o);
    }
    return targets;
}

// A run of trigger bullets on layer 3 under one plain parent, scattered over
// the field; `settle` gives bullet i its collider's other settings.
template <class Settle>
std::vector<GameObject*> BulletRun(World& w, int count, Settle settle) {
    GameObject* pool = w.CreateObject("pool");
    std::vector<GameObject*> bullets;
    for (int i = 0; i < count; ++i) {
        GameObject* o = w.CreateObject("b");
        o->SetParent(pool, false);
        o->SetLayer(3);
        o->transform().SetLocalPosition({Random::Range(-3.0f, 3.0f), Random::Range(-3.0f, 3.0f), 0});
        auto* c = o->AddComponent<CircleCollider2D>();
        settle(i, *c);
        c->SetIsTrigger(true);
        bullets.push_back(o);
    }
    return bullets;
}

TEST_F(PhysicsTest, ABossThatManyBulletsSitInMeetsWhatAPlainScanFinds) {
    World w;
    std::vector<std::pair<uint32_t, uint32_t>> calls;
    PairLog::calls = &calls;
    Random::Seed(23);
    std::vector<GameObject*> targets = BossAmongTargets(w, {0, 1}, {3.5f, 2.0f});
    GameObject* boss = targets[0];
    const std::vector<GameObject*> bullets = BulletRun(w, 400, [](int i, CircleCollider2D& c) {
        c.SetRadius(i % 97 == 5 ? 1.5f : 0.08f);  // now and then one too large for the cells
        c.SetContinuous(i % 31 == 7);
    });
    std::set<std::pair<uint32_t, uint32_t>> carried;
    std::vector<Shape2D> last(bullets.size());
    for (int step = 0; step < 16; ++step) {
        SCOPED_TRACE("step " + std::to_string(step));
        switch (step) {
            case 5:
                boss->SetActive(false);
                boss->SetActive(true);
                for (auto it = carried.begin(); it != carried.end();)  // back as a new collider: its pairs enter again
                    it = it->first == boss->GetComponent<Collider2D>()->id() ? carried.erase(it) : std::next(it);
                break;
            case 8: boss->SetActive(false); break;
            case 10: boss->SetActive(true); break;
            case 12:
                boss->GetComponent<BoxCollider2D>()->SetSize({0.1f, 0.1f});
                targets[1]->GetComponent<CircleCollider2D>()->SetRadius(2.0f);
                break;
            default: break;
        }
        for (size_t k = 0; k < bullets.size(); ++k) {
            last[k] = bullets[k]->GetComponent<Collider2D>()->WorldShape();
            const Vec3 at = bullets[k]->transform().localPosition();
            const float reach = k % 31 == 7 ? 2.0f : 0.3f;
            bullets[k]->transform().SetLocalPosition(
                {std::clamp(at.x + Random::Range(-reach, reach), -3.5f, 3.5f),
                 std::clamp(at.y + Random::Range(-reach, reach), -3.5f, 3.5f), 0});
        }
        boss->transform().SetPosition({Random::Range(-1.0f, 1.0f), Random::Range(0.0f, 1.5f), 0});
        calls.clear();
        w.Frame(kDt);
        // A swept bullet meets what its path crosses, and stays in what it ends in.
        const auto want =
            PlainScanEnters(targets, bullets, carried, [&](const Shape2D& st, size_t k, const Shape2D& sb) {
                const bool swept = step > 0 && ColliderOf(bullets[k])->continuous();
                const Vec2 moved = swept ? SweptMove(sb, last[k]) : Vec2{0, 0};
                return std::pair{SweptOverlap(st, {0, 0}, sb, moved), ShapesOverlap(st, sb)};
            });
        std::sort(calls.begin(), calls.end());
        EXPECT_EQ(calls, want);
    }
}

// A boss wading in a run of bullets among small targets, one bullet of the
// run holding what arithmetic treats apart (no number, infinities, a
// negative zero, a value too large for the cells, a graze of the
// boss's edge) at every place of a block of eight: over two steps, the
// second with the boss tested apart, each target enters exactly the bullets
// a plain test finds newly touching it.
TEST_F(PhysicsTest, OddBulletsAtEveryPlaceOfABlockMeetWhatAPlainScanFinds) {
    const float bossEdge = 0.0f + 2.0f;  // the boss's right side: centre 0, half width 2
    const struct Case {
        const char* name;
        Vec2 at;
    } cases[] = {{"no x", {NAN, 0.5f}},
                 {"no y", {0.5f, NAN}},
                 {"far right", {INFINITY, 0.5f}},
                 {"far down", {0.5f, -INFINITY}},
                 {"negative zero", {-0.0f, -0.0f}},
                 {"huge", {3.0e38f, -3.0e38f}},
                 {"touching the edge", {bossEdge + 0.08f, 0.25f}}};
    for (const Case& c : cases) {
        for (int place = 0; place < 8; ++place) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(place));
            World w;
            std::vector<std::pair<uint32_t, uint32_t>> calls;
            PairLog::calls = &calls;
            Random::Seed(31);
            const std::vector<GameObject*> targets = BossAmongTargets(w, {0, 0.5f}, {4.0f, 2.0f});
            const std::vector<GameObject*> bullets =
                BulletRun(w, 67, [](int, CircleCollider2D& b) { b.SetRadius(0.08f); });
            std::set<std::pair<uint32_t, uint32_t>> carried;
            for (int step = 0; step < 2; ++step) {
                SCOPED_TRACE("step " + std::to_string(step));
                for (size_t k = 0; k < bullets.size(); ++k) {
                    // Odd ones at this place of the first blocks of eight, and
                    // once more near the run's end.
                    const bool odd = k % 8 == size_t(place) && (k < 24 || k >= 56);
                    const Vec3 at = bullets[k]->transform().localPosition();
                    bullets[k]->transform().SetLocalPosition(
                        odd ? Vec3{c.at.x, c.at.y, 0}
                            : Vec3{std::clamp(at.x + Random::Range(-0.3f, 0.3f), -3.5f, 3.5f),
                                   std::clamp(at.y + Random::Range(-0.3f, 0.3f), -3.5f, 3.5f), 0});
                }
                calls.clear();
                w.Frame(kDt);
                const auto want =
                    PlainScanEnters(targets, bullets, carried, [](const Shape2D& st, size_t, const Shape2D& sb) {
                        const bool touching = BoundsOverlap(st, sb) && ShapesOverlap(st, sb);
                        return std::pair{touching, touching};
                    });
                std::sort(calls.begin(), calls.end());
                EXPECT_EQ(calls, want);
            }
        }
    }
}

TEST_F(PhysicsTest, SettingsAreDeclaredUnderTheirDataKeys) {
    auto keys = [](const ComponentType& t) {
        std::vector<std::string> k;
        for (const auto& f : t.schema->fields()) k.push_back(f.key);
        return k;
    };
    EXPECT_EQ(keys(TypeOf<CircleCollider2D>()), (Trace{"isTrigger", "continuous", "offset", "friction", "bounciness", "radius"}));
    EXPECT_EQ(keys(TypeOf<BoxCollider2D>()), (Trace{"isTrigger", "continuous", "offset", "friction", "bounciness", "size"}));
    EXPECT_EQ(keys(TypeOf<Rigidbody2D>()), (Trace{"bodyType", "velocity", "angularVelocity", "gravityScale", "mass"}));
    EXPECT_EQ(SettingTraits<RigidbodyType2D>::Write(RigidbodyType2D::Kinematic), Json("Kinematic"));
}

}  // namespace
