// Which pairs go on from step to step and which enter, against a plain scan
// of every pair with the enter rules worked out from the outside: hundreds of
// bullets sitting in one trigger, pairs leaving and coming back, pairs that
// meet only along a path, triggers turning solid and back, colliders going
// away and coming back, and the count of pairs that go on swelling and
// shrinking.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <deque>
#include <functional>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/physics2d.h"
#include "engine/random.h"
#include "engine/world.h"
#include "enter_log.h"

using namespace engine;

namespace {

constexpr float kDt = 1.0f / 60.0f;

using contacttest::EnterLog;

// Plain pointers into objects made by the scene's world; an Item frees neither. The last shape
// means something only while read is true, because a step taken unregistered leaves it as it was.
struct Item {
    GameObject* o;
    Collider2D* c;
    bool logs;
    bool read = false;  // took part in the previous step
    bool fresh = true;  // registered since the previous step
    Shape2D last{};     // its shape at the previous step
};

// A world with its items and the reference's memory of the previous step.
class Scene {
public:
    // Seeding comes before any object is made, since the cases draw their positions from Random
    // and must lay out the same scene on each run. The log's shared pointer is aimed at this
    // scene's own list, so one scene at a time can listen.
    explicit Scene(uint32_t seed) {
        Random::Seed(seed);
        EnterLog::calls = &calls_;
        world.physics().SetLayerCollision(kBullets, kBullets, false);
    }
    static constexpr int kBullets = 8, kTargets = 0;

    // A box takes size as its full width and height; a circle takes size.x as its radius and
    // ignores size.y. The reference returned survives later calls, as appending to a deque moves
    // no element.
    Item& Make(const std::string& name, int layer, Vec2 at, bool box, Vec2 size, bool trigger, bool logs,
               bool continuous = false) {
        GameObject* o = world.CreateObject(name);
        o->SetLayer(layer);
        o->transform().SetPosition(Vec3(at));
        Collider2D* c;
        if (box) {
            auto* b = o->AddComponent<BoxCollider2D>();
            b->SetSize(size);
            c = b;
        } else {
            auto* circle = o->AddComponent<CircleCollider2D>();
            circle->SetRadius(size.x);
            c = circle;
        }
        c->SetIsTrigger(trigger);
        c->SetContinuous(continuous);
        if (logs) o->AddComponent<EnterLog>();
        items.push_back({o, c, logs});
        return items.back();
    }
    static void MoveTo(Item& it, Vec2 at) { it.o->transform().SetPosition(Vec3(at)); }
    // Off and on again before the step: it registers anew.
    static void Reregister(Item& it) {
        it.c->SetEnabled(false);
        it.c->SetEnabled(true);
        it.fresh = true;
    }
    // The state has to be read before it is changed: only going from off to on registers the
    // collider anew, while switching on an object that is already on leaves its pairs alone.
    static void SetActive(Item& it, bool on) {
        if (on && !it.o->activeSelf()) it.fresh = true;
        it.o->SetActive(on);
    }

    // One step, checked against the scan; false when they differ. `heard`
    // counts the enters.
    bool StepAndCheck(size_t& heard) {
        // Worked out before the frame, from the shapes as they now stand and the pairs kept from
        // the step before. Expected() also replaces that memory, so it must run exactly once per
        // step.
        const std::vector<std::pair<uint32_t, uint32_t>> want = Expected();
        calls_.clear();
        world.Frame(kDt);
        // Compares whole lists, so the order of the calls and any repeats count as well as which
        // pairs enter.
        EXPECT_EQ(calls_, want);
        heard += calls_.size();
        for (Item& it : items) {
            it.read = Registered(it);
            it.fresh = false;
            if (it.read) it.last = it.c->WorldShape();
        }
        return calls_ == want;
    }

    World world;
    std::deque<Item> items;

private:
    static bool Registered(const Item& it) { return it.o->activeInHierarchy() && it.c->enabled(); }
    // A solid collider is not quiet even when nothing on it logs. Two quiet ones make no pair at
    // all, which is why bullets carry a log while the boss's trigger does not.
    static bool Quiet(const Item& it) { return it.c->isTrigger() && !it.logs; }

    // Gives the enters due this step, each as the id of the collider that logs followed by the id
    // of the other, and brings carried_ up to date on the way.
    std::vector<std::pair<uint32_t, uint32_t>> Expected() {
        struct Enter {
            uint32_t lo, hi;
            const Item *a, *b;
            bool operator<(const Enter& o) const { return std::tie(lo, hi) < std::tie(o.lo, o.hi); }
        };
        // The path since the previous step, or zero when the collider is not continuous, was not
        // in that step or has registered since. The move must also be longer than the smaller half
        // extent: with hx 0.1 and hy 0.15, a move of 0.2 is swept (0.04 > 0.01) and one of 0.05 is
        // not.
        auto moved = [](const Item& it, const Shape2D& s) {
            if (!it.c->continuous() || !it.read || it.fresh) return Vec2{0, 0};
            const Vec2 d = s.centre() - it.last.centre();
            const float reach = std::min(s.hx, s.hy);
            return d.x * d.x + d.y * d.y > reach * reach ? d : Vec2{0, 0};
        };
        std::vector<Enter> enters;
        std::set<std::tuple<uint32_t, uint32_t, bool>> still;
        const Physics2D& p = world.physics();
        for (const Item& a : items)
            for (const Item& b : items) {
                // Taking only the lower id first visits each pair once and skips a collider
                // against itself.
                if (a.c->id() >= b.c->id() || !Registered(a) || !Registered(b)) continue;
                if (!p.GetLayerCollision(a.o->layer(), b.o->layer()) || (Quiet(a) && Quiet(b))) continue;
                const Shape2D sa = a.c->WorldShape(), sb = b.c->WorldShape();
                if (!SweptOverlap(sa, moved(a, sa), sb, moved(b, sb))) continue;
                // A pair that turns trigger or solid is another pair.
                const std::tuple<uint32_t, uint32_t, bool> key{a.c->id(), b.c->id(), a.c->isTrigger() || b.c->isTrigger()};
                // Only an overlap where the shapes end up is remembered. A pair that met just
                // along its path is left out, so it enters again if it meets on the next step.
                if (ShapesOverlap(sa, sb)) still.insert(key);
                // A pair goes on silently only if neither side registered since the last step. The
                // overlap was stored above first, so a pair that goes on is still known next time.
                if (carried_.count(key) && !a.fresh && !b.fresh) continue;
                enters.push_back({a.c->id(), b.c->id(), &a, &b});
            }
        // Swapped only after the scan, which reads the old set throughout. Pairs not seen apart
        // from the new set are forgotten, so one that parts and returns enters again.
        carried_.swap(still);
        std::sort(enters.begin(), enters.end());
        std::vector<std::pair<uint32_t, uint32_t>> want;
        // When both sides log, one enter yields two entries, the lower id's call first.
        for (const Enter& e : enters) {
            if (e.a->logs) want.push_back({e.lo, e.hi});
            if (e.b->logs) want.push_back({e.hi, e.lo});
        }
        return want;
    }

    std::vector<std::pair<uint32_t, uint32_t>> calls_;
    // Pairs overlapping at the end of the previous step: lower id, higher id, and whether either
    // was a trigger.
    std::set<std::tuple<uint32_t, uint32_t, bool>> carried_;
};

// A uniform point in the box of the given half extents. The braces fix the order of the draws, x
// before y, so a seed gives the same points everywhere.
Vec2 Inside(Vec2 centre, Vec2 half) {
    return {centre.x + Random::Range(-half.x, half.x), centre.y + Random::Range(-half.y, half.y)};
}

TEST(PhysicsPairs, PairsGoOnOrEnterAsAPlainScanSays) {
    constexpr int B = Scene::kBullets, T = Scene::kTargets;
    // The boss's trigger spans x from -1.3 to 1.3 and y from 1.25 to 2.75; a bullet whose centre
    // is inside it is sure to overlap.
    const Vec2 hitAt{0, 2}, hitHalf{1.3f, 0.75f};
    struct Case {
        const char* name;
        int steps;
        std::function<void(Scene&)> make;
        std::function<void(Scene&, int)> before;  // before step n (not the first)
        size_t fewestHeard;                       // enters heard over all the steps, at least
    };
    // Bullets sit in the boss's quiet trigger, a ship and its shots around.
    auto boss = [&](Scene& s, int bullets, bool bossFirst) {
        if (bossFirst) s.Make("hit", T, hitAt, true, hitHalf * 2.0f, true, false);
        for (int i = 0; i < 6; ++i) s.Make("shot" + std::to_string(i), T, {Random::Range(-2.0f, 2.0f), 0}, true,
                                           {0.1f, 0.3f}, true, true);
        s.Make("ship", T, {0, -3}, false, {0.2f, 0}, true, true);
        for (int i = 0; i < bullets; ++i)
            s.Make("b" + std::to_string(i), B, Inside(hitAt, hitHalf), false, {0.08f, 0}, true, true, i % 2 == 0);
        if (!bossFirst) s.Make("hit", T, hitAt, true, hitHalf * 2.0f, true, false);
    };
    // Bullets are told apart by the first letter of their name, so nothing else in a scene may be
    // given a name starting with b.
    auto bullets = [](Scene& s, auto each) {
        for (Item& it : s.items)
            if (it.o->name()[0] == 'b') each(it);
    };
    auto find = [](Scene& s, const std::string& name) -> Item& {
        for (Item& it : s.items)
            if (it.o->name() == name) return it;
        ADD_FAILURE() << name;
        return s.items.front();
    };
    // The last number of each case keeps it from passing with nothing happening. In the first, all
    // 400 bullets start inside the trigger and log, so the first step alone reaches 400.
    const Case cases[] = {
        {"hundreds of bullets sit in a trigger, the boss made first", 6, [&](Scene& s) { boss(s, 400, true); },
         [&](Scene& s, int) { bullets(s, [&](Item& b) { Scene::MoveTo(b, Inside(hitAt, hitHalf)); }); }, 400},
        {"and the boss made last, so it holds the higher id", 6, [&](Scene& s) { boss(s, 400, false); },
         [&](Scene& s, int) { bullets(s, [&](Item& b) { Scene::MoveTo(b, Inside(hitAt, hitHalf)); }); }, 400},
        {"bullets leave and come back", 10, [&](Scene& s) { boss(s, 200, true); },
         [&](Scene& s, int) {
             bullets(s, [&](Item& b) {
                 // The wider box reaches y from 0.8 to 3.2, beyond the trigger's 1.25 to 2.75, so
                 // some moves take a bullet out and others bring it back.
                 if (Random::Range(0, 3) == 0) Scene::MoveTo(b, Inside(hitAt, hitHalf * 1.6f));
             });
         },
         250},
        {"bullets fly through the trigger within a step, and back", 6,
         [&](Scene& s) {
             boss(s, 0, true);
             for (int i = 0; i < 50; ++i)
                 s.Make("b" + std::to_string(i), B, {-3.0f + 0.12f * float(i), 4.5f}, false, {0.05f, 0}, true, true,
                        i % 3 != 0);
         },
         [&](Scene& s, int step) {
             // Over and under the trigger at every step: only the continuous
             // ones meet it, along their paths, and each time anew.
             bullets(s, [&](Item& b) {
                 Vec3 at = b.o->transform().position();
                 Scene::MoveTo(b, {at.x, step % 2 == 1 ? -0.5f : 4.5f});
             });
         },
         100},
        {"triggers turn solid and back", 8, [&](Scene& s) { boss(s, 120, true); },
         [&](Scene& s, int step) {
             Item& hit = find(s, "hit");
             // Flips at steps 1, 4 and 7. A pair counts as a trigger pair while either side is
             // one, so this alone makes a new pair only with bullets that are solid at the time.
             if (step % 3 == 1) hit.c->SetIsTrigger(!hit.c->isTrigger());
             bullets(s, [&](Item& b) {
                 if (Random::Range(0, 10) == 0) b.c->SetIsTrigger(!b.c->isTrigger());
             });
         },
         200},
        {"colliders go away and come back, some within the same step", 12, [&](Scene& s) { boss(s, 150, true); },
         [&](Scene& s, int step) {
             Item& hit = find(s, "hit");
             // Gone for steps 3 and 4, back at 5. At step 8 it goes and returns between two steps,
             // so bullets that never left it must enter again.
             if (step == 3) Scene::SetActive(hit, false);
             if (step == 5) Scene::SetActive(hit, true);
             if (step == 8) Scene::Reregister(hit);
             bullets(s, [&](Item& b) {
                 const int roll = Random::Range(0, 12);
                 if (roll == 0) Scene::SetActive(b, !b.o->activeSelf());
                 if (roll == 1 && b.o->activeSelf()) Scene::Reregister(b);
             });
         },
         350},
        {"the pairs that go on swell and shrink", 12,
         [&](Scene& s) {
             boss(s, 0, true);
             for (int i = 0; i < 700; ++i)
                 s.Make("b" + std::to_string(i), B, {0, -8}, false, {0.08f, 0}, true, true, false);
         },
         [&](Scene& s, int step) {
             // Indexed by step, so it needs an entry for each; the first goes unused because
             // nothing moves before step 0. The first so many bullets sit inside, so only growth
             // is heard: 1 + 699 + 40 + 1 + 259 + 648 = 1648, just over the 1600 asked for.
             const int in = std::array<int, 12>{0, 1, 700, 3, 0, 40, 41, 300, 2, 650, 17, 0}[size_t(step)];
             int k = 0;
             bullets(s, [&](Item& b) { Scene::MoveTo(b, k++ < in ? Inside(hitAt, hitHalf) : Vec2{0, -8}); });
         },
         1600},
        {"many targets, some solid, through the grid", 8,
         [&](Scene& s) {
             for (int i = 0; i < 48; ++i)
                 s.Make("t" + std::to_string(i), T, Inside({0, 0}, {2.5f, 2.5f}), i % 2 == 0, {0.4f, 0.3f}, i % 5 != 0,
                        i % 3 == 0);
             for (int i = 0; i < 300; ++i)
                 s.Make("b" + std::to_string(i), B, Inside({0, 0}, {3, 3}), i % 4 == 0, {0.1f, 0.1f}, i % 7 != 0,
                        true, i % 2 == 0);
         },
         [&](Scene& s, int) {
             for (Item& it : s.items) {
                 if (Random::Range(0, 4) != 0) continue;
                 const Vec3 at = it.o->transform().position();
                 // Mostly small shifts that keep pairs going, with an occasional long jump that
                 // gives the continuous colliders a path to sweep.
                 const float reach = Random::Range(0, 8) == 0 ? 2.0f : 0.1f;
                 Scene::MoveTo(it, {at.x + Random::Range(-reach, reach), at.y + Random::Range(-reach, reach)});
             }
         },
         400},
    };
    uint32_t seed = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new world and seed for each case, so the draws of one do not disturb the next. Seeds
        // follow the order of the table, so inserting a case changes the layouts after it.
        Scene s(seed++);
        c.make(s);
        size_t heard = 0;
        for (int step = 0; step < c.steps; ++step) {
            SCOPED_TRACE("step " + std::to_string(step));
            if (step > 0) c.before(s, step);
            // After a mismatch the two sides may remember different pairs, and later steps would
            // only repeat the same failure.
            if (!s.StepAndCheck(heard)) break;
        }
        // The scene does what the case says it does.
        EXPECT_GE(heard, c.fewestHeard);
    }
}

}  // namespace
