// The batch must give exactly what one move routine per bullet gives. The
// reference below is that routine, written plainly against the transform
// API (and the store, for a rotation kept as computed); each case flies a batch bullet and a reference twin side by
// side and compares their poses bit for bit every frame.
#include "bullets/qev_bullet_system.h"

#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "bullet_test_support.h"
#include "bullets/shots/qev_linear_shot.h"

using namespace game;
using bullettest::BulletWorld;
using engine::Quat;
using engine::Vec3;

namespace {

class QevBulletSystemTest : public BulletWorld {};

float Wrap360(float a) { return (a >= 0.0f && a < 360.0f) ? a : engine::WrapDegrees(a); }

struct RefBullet : engine::Component {
    static constexpr const char* kTypeName = "RefBullet";

    engine::Routine Fly(QevBulletSystem::Launch l) {
        engine::Transform& t = transform();
        const bool ground = l.moveAxis == MoveAxis::X_AND_Z;
        const Vec3 along = ground ? Vec3{0, 0, 1} : Vec3{0, 1, 0};
        Vec3 e = t.eulerAngles();
        float e0 = e.x, e1 = ground ? e.z : e.y;
        float facing = 0, age = 0, frames = 0, stored = l.angle, speed = l.speed;
        Vec3 dir{};
        // Whether the parent leaves world poses equal to local ones.
        auto worldIsLocal = [&] {
            const engine::Transform* p = t.parent();
            return !p || (!p->parent() && p->localPosition() == Vec3{} && p->localRotation() == Quat::Identity() &&
                          p->localScale() == Vec3{1, 1, 1});
        };
        auto set = [&](float a) {
            facing = a;
            if (e0 == 0 && e1 == 0) {
                // Turned about one axis: sin and cos of the half angle once,
                // the rotation as they come (not re-normalised), the direction
                // by the double-angle formulas.
                float s, w;
                engine::SinCosDegrees((ground ? -a : a) * 0.5f, s, w);
                Quat q = ground ? Quat{0, s, 0, w} : Quat{0, 0, s, w};
                if (worldIsLocal())
                    gameObject().world().transforms().LocalRotation(t.slot()) = q;
                else
                    t.SetRotation(q);
                dir = ground ? Vec3{(s * 2.0f) * w, 0, 1.0f + -(s * (s * 2.0f))}
                             : Vec3{(-s * 2.0f) * w, 1.0f + s * (-s * 2.0f), 0};
                return;
            }
            Quat q = ground ? Quat::Euler(e0, -a, e1) : Quat::Euler(e0, e1, a);
            t.SetRotation(q);
            dir = (q.Normalized() * along).Normalized();
        };
        auto read = [&] { return ground ? -Wrap360(-facing) : Wrap360(facing); };
        auto move = [&] {
            float dt = QevTimer::Instance().DeltaTime();
            Vec3 pos = t.position();
            if (l.homing) {
                engine::GameObject* target = l.homingTarget.Get();
                if (target && l.homingAngleSpeed > 0) {
                    float goal = QevUtil::AngleBetween(pos, target->transform().position(), l.moveAxis);
                    float current = read();
                    float diff = goal - current;
                    while (diff > 180.0f) diff -= 360.0f;
                    while (diff <= -180.0f) diff += 360.0f;
                    float step = dt * l.homingAngleSpeed;
                    set(std::fabs(diff) <= step ? goal : current + (diff > 0 ? step : -step));
                }
            } else if (l.wave) {
                stored += l.accelerationTurn * dt;
                if (l.waveSpeed > 0 && l.waveRangeSize > 0)
                    set(stored + l.waveRangeSize * 0.5f * engine::Sin(l.waveSpeed * frames / 100.0f));
                frames += 1.0f;
            } else {
                float turn = l.accelerationTurn * dt;
                if (turn != 0) set(read() + turn);
            }
            speed += l.accelerationSpeed * dt;
            t.SetPosition(pos + dir * speed * dt);
        };
        set(l.angle);
        move();
        co_await engine::NextFrame{};
        for (;;) {
            age += QevTimer::Instance().DeltaTime();
            bool window = l.pauseAndResume && l.pauseTime >= 0 && l.resumeTime > l.pauseTime;
            if (!(window && l.pauseTime <= age && age < l.resumeTime)) move();
            co_await engine::NextFrame{};
        }
    }
};

// Circles about the origin, so homing bullets keep turning.
struct Circler : engine::Component {
    static constexpr const char* kTypeName = "Circler";
    float phase = 0;
    void Update() override {
        phase += 0.05f;
        transform().SetPosition({3 * std::cos(phase), 3 * std::sin(phase), 1.5f * std::sin(phase)});
    }
};

struct Case {
    const char* name;
    QevBulletSystem::Launch launch;
    int parent;  // 0 none, 1 an identity parent, 2 a moved, turned and scaled parent
    Vec3 euler;  // the bullet's rotation when fired
};

QevBulletSystem::Launch L(float speed, float angle, float accel, float turn) {
    QevBulletSystem::Launch l;
    l.speed = speed;
    l.angle = angle;
    l.accelerationSpeed = accel;
    l.accelerationTurn = turn;
    return l;
}

std::vector<Case> Cases() {
    std::vector<Case> cases;
    cases.push_back({"plain", L(2, 180, 0, 0), 1, {}});
    cases.push_back({"accelerating and turning", L(1.5f, -37, 2.5f, 90), 1, {}});
    cases.push_back({"turning the other way past zero", L(1, 5, -1, -200), 0, {}});
    cases.push_back({"under a moved parent", L(2, 30, 1, 45), 2, {}});
    auto paused = L(3, 200, 1, 10);
    paused.pauseAndResume = true;
    paused.pauseTime = 0.3f;
    paused.resumeTime = 0.7f;
    cases.push_back({"pause window", paused, 1, {}});
    auto wave = L(2, 180, 0.5f, 20);
    wave.wave = true;
    wave.waveSpeed = 40;
    wave.waveRangeSize = 60;
    cases.push_back({"waving", wave, 1, {}});
    auto homing = L(2.5f, 0, 0, 0);
    homing.homing = true;
    homing.homingAngleSpeed = 120;
    cases.push_back({"homing", homing, 1, {}});
    auto ground = L(2, 90, 1, 30);
    ground.moveAxis = MoveAxis::X_AND_Z;
    cases.push_back({"ground plane", ground, 0, {}});
    auto groundHoming = homing;
    groundHoming.moveAxis = MoveAxis::X_AND_Z;
    cases.push_back({"ground plane homing", groundHoming, 2, {}});
    cases.push_back({"tilted", L(2, 60, 0, 25), 1, {20, 10, 0}});
    // Facings a batch reads back the slow way: fired turns out either side.
    cases.push_back({"fired three turns on", L(2, 1000, 0, 30), 0, {}});
    cases.push_back({"fired a turn back", L(1, -400, 0.5f, -15), 1, {}});
    // Headings on the quarter and eighth turns, in a batch long enough that
    // flights fill every lane of the vector pass.
    for (float angle : {0.0f, 45.0f, 90.0f, 135.0f, 180.0f, 225.0f, 270.0f, 315.0f, 359.99f})
        cases.push_back({"on a quarter or an eighth", L(1.25f, angle, 0.3f, angle > 180 ? 7.5f : -7.5f), 0, {}});
    return cases;
}

void FireOn(Case c, engine::GameObject* target, engine::GameObject* a, engine::GameObject* b, Vec3 position);

// One case fired from the same pose twice: by the batch on the first object,
// by the per-bullet reference on the second.
std::pair<engine::GameObject*, engine::GameObject*> FirePair(engine::World& world, Case c, engine::GameObject* target,
                                                             engine::GameObject* identity, engine::GameObject* moved,
                                                             Vec3 position) {
    engine::GameObject* parent = c.parent == 1 ? identity : (c.parent == 2 ? moved : nullptr);
    engine::GameObject* a = world.CreateObject("A", parent);
    engine::GameObject* b = world.CreateObject("B", parent);
    FireOn(c, target, a, b, position);
    return {a, b};
}

// The same on objects made beforehand, so that a test can lay out the slots.
void FireOn(Case c, engine::GameObject* target, engine::GameObject* a, engine::GameObject* b, Vec3 position) {
    if (c.launch.homing) c.launch.homingTarget = target->handle();
    for (auto* o : {a, b}) {
        o->transform().SetPosition(position);
        o->transform().SetEulerAngles(c.euler);
    }
    const auto& l = c.launch;
    a->AddComponent<QevBullet>()->Shot(l.speed, l.angle, l.accelerationSpeed, l.accelerationTurn, l.homing,
                                       l.homingTarget, l.homingAngleSpeed, l.wave, l.waveSpeed, l.waveRangeSize,
                                       l.pauseAndResume, l.pauseTime, l.resumeTime, l.moveAxis);
    auto* ref = b->AddComponent<RefBullet>();
    ref->StartRoutine(ref->Fly(l));
}

TEST_F(QevBulletSystemTest, MatchesOneRoutinePerBulletExactly) {
    dt = 1.0f / 60.0f;
    engine::GameObject* target = world.CreateObject("Target");
    target->AddComponent<Circler>();
    engine::GameObject* identity = world.CreateObject("Identity");
    engine::GameObject* moved = world.CreateObject("Moved");
    moved->transform().SetPosition({1, -2, 0.5f});
    moved->transform().SetEulerAngles({0, 0, 33});
    moved->transform().SetLocalScale({1.5f, 0.75f, 1});
    Step();

    struct Pair {
        std::string name;
        engine::GameObject* batch;
        engine::GameObject* ref;
    };
    std::vector<Pair> pairs;
    // Enough copies of every case that the batch spans more than one chunk
    // of its columns, and a flight removed from the first is filled from the last.
    constexpr int kCopies = 50;
    for (int copy = 0; copy < kCopies; ++copy)
        for (const Case& c : Cases()) {
            auto [a, b] = FirePair(world, c, target, identity, moved, {0.5f, 0.25f, 0});
            pairs.push_back({c.name, a, b});
        }

    auto compare = [&](int frameNo) {
        for (const Pair& p : pairs) {
            const auto& ta = p.batch->transform();
            const auto& tb = p.ref->transform();
            ASSERT_EQ(ta.localPosition(), tb.localPosition()) << p.name << " at frame " << frameNo;
            ASSERT_EQ(ta.localRotation(), tb.localRotation()) << p.name << " at frame " << frameNo;
        }
    };
    compare(0);
    for (int i = 1; i <= 150; ++i) {
        if (i == 40) {
            for (size_t k = 0; k < pairs.size(); k += 7) {
                pairs[k].batch->SetActive(false);
                pairs[k].ref->SetActive(false);
            }
            std::erase_if(pairs, [](const Pair& p) { return !p.batch->activeSelf(); });
        }
        if (i == 60) timer->Pause();
        if (i == 70) timer->Resume();
        if (i == 90) world.time().SetTimeScale(0.5f);
        Step();
        compare(i);
    }
}

// Fires from inside a frame, ahead of the batch's step in it.
struct Launcher : engine::Component {
    static constexpr const char* kTypeName = "Launcher";
    std::function<void()> fire;
    void Update() override {
        if (fire) fire();
    }
};

// Flights begun while others fly, some between frames and some inside one
// ahead of the batch's step, so that frames with and without a new flight
// both come round with a full batch.
TEST_F(QevBulletSystemTest, FlightsBegunAmongOthersMatchExactly) {
    dt = 1.0f / 60.0f;
    engine::GameObject* target = world.CreateObject("Target");
    target->AddComponent<Circler>();
    engine::GameObject* identity = world.CreateObject("Identity");
    engine::GameObject* moved = world.CreateObject("Moved");
    moved->transform().SetPosition({-1, 2, 0});
    moved->transform().SetEulerAngles({0, 0, -50});
    auto* launcher = world.CreateObject("Launcher")->AddComponent<Launcher>();
    Step();

    std::vector<std::pair<engine::GameObject*, engine::GameObject*>> pairs;
    std::vector<std::string> names;
    auto fireAll = [&] {
        for (const Case& c : Cases()) {
            pairs.push_back(FirePair(world, c, target, identity, moved, {-0.5f, 0.75f, 0}));
            names.push_back(c.name);
        }
    };
    for (int i = 1; i <= 90; ++i) {
        if (i % 7 == 0) fireAll();
        launcher->fire = i % 5 == 0 ? std::function<void()>(fireAll) : nullptr;
        Step();
        for (size_t k = 0; k < pairs.size(); ++k) {
            ASSERT_EQ(pairs[k].first->transform().localPosition(), pairs[k].second->transform().localPosition())
                << names[k] << " at frame " << i;
            ASSERT_EQ(pairs[k].first->transform().localRotation(), pairs[k].second->transform().localRotation())
                << names[k] << " at frame " << i;
        }
    }
    EXPECT_GT(system().flyingCount(), 100u);
}

// A parent that leaves world poses equal to local ones, and one moved and turned.
std::pair<engine::GameObject*, engine::GameObject*> MakeParents(engine::World& world) {
    engine::GameObject* identity = world.CreateObject("Identity");
    engine::GameObject* moved = world.CreateObject("Moved");
    moved->transform().SetPosition({2, 1, 0});
    moved->transform().SetEulerAngles({0, 0, 20});
    return {identity, moved};
}

// Runs of like flights fired back to back, so that the pose pass meets four
// in a row moved alike under every kind of parent, turning or not, with the
// runs' ends at every place in a group of four, and some flights ended on
// the way so that others move in among them.
TEST_F(QevBulletSystemTest, RunsOfLikeFlightsMatchExactlyUnderEveryParent) {
    dt = 1.0f / 60.0f;
    auto [identity, moved] = MakeParents(world);
    Step();
    struct Run {
        const char* name;
        QevBulletSystem::Launch launch;
        int parent;
        int length;
    };
    std::vector<Run> runs;
    for (int parent : {0, 1, 2})
        for (int length : {1, 3, 4, 5, 8, 9}) {
            runs.push_back({"turning", L(2, 30, 1, 45), parent, length});
            runs.push_back({"not turning", L(1.5f, 120, 0.5f, 0), parent, length});
        }
    struct Pair {
        std::string name;
        engine::GameObject* batch;
        engine::GameObject* ref;
    };
    std::vector<Pair> pairs;
    for (const Run& run : runs)
        for (int k = 0; k < run.length; ++k) {
            auto [a, b] = FirePair(world, {run.name, run.launch, run.parent, {}}, nullptr, identity, moved,
                                   {0.25f * float(k), -0.5f, 0});
            pairs.push_back({std::string(run.name) + " under parent " + std::to_string(run.parent), a, b});
        }
    for (int i = 1; i <= 40; ++i) {
        if (i == 10) {
            for (size_t k = 0; k < pairs.size(); k += 5) {
                pairs[k].batch->SetActive(false);
                pairs[k].ref->SetActive(false);
            }
            std::erase_if(pairs, [](const Pair& p) { return !p.batch->activeSelf(); });
        }
        Step();
        for (const Pair& p : pairs) {
            ASSERT_EQ(p.batch->transform().localPosition(), p.ref->transform().localPosition())
                << p.name << " at frame " << i;
            ASSERT_EQ(p.batch->transform().localRotation(), p.ref->transform().localRotation())
                << p.name << " at frame " << i;
        }
    }
}

// As above, with the batch's bullets in slots that follow one another, as
// copies the pool made one after another sit: runs of every length about a
// block of eight, broken by a flight paused, by one ending, or by mixed
// parents.
TEST_F(QevBulletSystemTest, RunsInFollowingSlotsMatchExactly) {
    dt = 1.0f / 60.0f;
    auto [identity, moved] = MakeParents(world);
    Step();
    auto paused = L(2, 30, 1, 45);
    paused.pauseAndResume = true;
    paused.pauseTime = 0.1f;
    paused.resumeTime = 0.3f;
    std::vector<Case> flights;  // in slot order
    for (int parent : {0, 1, 2})
        for (int length : {7, 8, 9, 16, 19}) {
            for (int k = 0; k < length; ++k)
                flights.push_back(
                    {"turning", L(2 + 0.1f * float(k), 30 + 7.0f * float(k), 1, 45 - 4.0f * float(k)), parent, {}});
            for (int k = 0; k < length; ++k)
                flights.push_back(
                    {"not turning", L(1.5f - 0.05f * float(k), 120 + 11.0f * float(k), 0.5f, 0), parent, {}});
        }
    for (int k = 0; k < 20; ++k)
        flights.push_back(
            {k == 11 ? "paused" : "beside a paused one", k == 11 ? paused : L(2, 9.0f * float(k), 1, 45), 1, {}});
    for (int k = 0; k < 24; ++k)
        flights.push_back({"mixed parents", L(2, 13.0f * float(k), 1, 20 + float(k)), k % 3 == 1 ? 1 : 0, {}});
    // Flights under a moved parent among flights at the root: one in every
    // thirteen, one to three places before or after an idle one (from place
    // 3 on, every thirteenth goes idle below), never twice at the same
    // distance. A flight neither idle nor free to go must stop a run
    // wherever it and the idle ones stand.
    for (int k = 0; k < 13 * 12; ++k) {
        const int sinceIdle = int(flights.size()) - 3;
        const int underMoved = std::array{10, 11, 12, 1, 2, 3}[size_t((sinceIdle / 13) % 6)];
        flights.push_back({"among idle ones", L(2, 7.0f * float(k), 1, 25), sinceIdle % 13 == underMoved ? 2 : 0, {}});
    }

    auto parentOf = [&](const Case& c) { return c.parent == 1 ? identity : (c.parent == 2 ? moved : nullptr); };
    std::vector<engine::GameObject*> batch, refs;
    for (const Case& c : flights) batch.push_back(world.CreateObject("A", parentOf(c)));
    for (const Case& c : flights) refs.push_back(world.CreateObject("B", parentOf(c)));
    for (size_t k = 0; k < flights.size(); ++k)
        FireOn(flights[k], nullptr, batch[k], refs[k], {0.1f * float(k % 50), -0.5f + 0.05f * float(k / 50), 0});
    std::vector<bool> flying(flights.size(), true);
    // Idle places sit among the flights from frame 10 on; their bullets must
    // stay where they were left. At frame 20 they fly again, fired inside
    // the frame ahead of the batch's step, so that in that step flights just
    // begun sit among flights moving.
    std::vector<std::pair<Vec3, Quat>> left(flights.size());
    auto* launcher = world.CreateObject("Launcher")->AddComponent<Launcher>();
    auto refire = [&] {
        for (size_t k = 3; k < flights.size(); k += 13) {
            batch[k]->SetActive(true);
            refs[k]->SetActive(true);
            const Vec3 from{0.5f, 0.1f * float(k % 20), 0};
            const auto& l = flights[k].launch;
            for (auto* o : {batch[k], refs[k]}) {
                o->transform().SetPosition(from);
                o->transform().SetEulerAngles({});
            }
            QevBullet::Find(*batch[k])->Shot(l.speed, l.angle + 90, l.accelerationSpeed, l.accelerationTurn, false, {},
                                             0, false, 0, 0, l.pauseAndResume, l.pauseTime, l.resumeTime,
                                             l.moveAxis);
            QevBulletSystem::Launch turned = l;
            turned.angle += 90;
            auto* ref = refs[k]->GetComponent<RefBullet>();
            ref->StartRoutine(ref->Fly(turned));
            flying[k] = true;
        }
    };
    for (int i = 1; i <= 40; ++i) {
        if (i == 10)
            for (size_t k = 3; k < flights.size(); k += 13) {
                batch[k]->SetActive(false);
                refs[k]->SetActive(false);
                flying[k] = false;
                left[k] = {batch[k]->transform().localPosition(), batch[k]->transform().localRotation()};
            }
        launcher->fire = i == 20 ? std::function<void()>(refire) : nullptr;
        Step();
        for (size_t k = 0; k < flights.size(); ++k) {
            if (!flying[k]) {
                ASSERT_EQ(batch[k]->transform().localPosition(), left[k].first) << "idle " << k << " at frame " << i;
                ASSERT_EQ(batch[k]->transform().localRotation(), left[k].second) << "idle " << k << " at frame " << i;
                continue;
            }
            ASSERT_EQ(batch[k]->transform().localPosition(), refs[k]->transform().localPosition())
                << flights[k].name << " under parent " << flights[k].parent << ", flight " << k << " at frame " << i;
            ASSERT_EQ(batch[k]->transform().localRotation(), refs[k]->transform().localRotation())
                << flights[k].name << " under parent " << flights[k].parent << ", flight " << k << " at frame " << i;
        }
    }
}

// A bullet keeps its place in the batch while it lives, flying or not; the
// place of one that goes away is handed to a bullet fired later, which must
// start from nothing the last one left there (its release, its flight).
TEST_F(QevBulletSystemTest, PlacesOfBulletsThatWentAwayAreTakenAgain) {
    dt = 1.0f / 60.0f;
    engine::GameObject* identity = world.CreateObject("Identity");
    Step();
    auto* shot = world.CreateObject("Shot")->AddComponent<QevLinearShot>();
    shot->AutoReleaseTime = 0.05f;
    std::vector<std::pair<engine::GameObject*, engine::GameObject*>> pairs;
    for (int k = 0; k < 12; ++k) {
        // Waving, so that a place taken again with the last flight's frame
        // count would wave out of step.
        auto wave = L(1, 10.0f * float(k), 0.5f, 30);
        wave.wave = true;
        wave.waveSpeed = 40;
        wave.waveRangeSize = 60;
        pairs.push_back(FirePair(world, {"first", wave, 1, {}}, nullptr, identity, nullptr, {0.2f * float(k), 0, 0}));
    }
    Step();
    // Bound a frame after they began, so that their places hold lagging
    // releases, soon due, when their bullets go.
    for (const auto& p : pairs) ASSERT_TRUE(system().AttachRelease(*QevBullet::Find(*p.first), *shot));
    Step();
    std::vector<std::pair<engine::GameObject*, engine::GameObject*>> kept;
    for (size_t k = 0; k < pairs.size(); ++k) {
        if (k % 2) {
            kept.push_back(pairs[k]);
            continue;
        }
        world.DestroyImmediate(pairs[k].first);
        world.DestroyImmediate(pairs[k].second);
    }
    pairs = kept;
    for (int k = 0; k < 9; ++k) {
        auto launch = L(1.5f, 7.0f * float(k), 0, -20);
        launch.wave = k % 2 == 0;
        launch.waveSpeed = 25;
        launch.waveRangeSize = 40;
        pairs.push_back(FirePair(world, {"second", launch, 1, {}}, nullptr, identity, nullptr, {-0.2f * float(k), 1, 0}));
    }
    EXPECT_EQ(system().flyingCount(), pairs.size());
    for (int i = 1; i <= 30; ++i) {
        Step();
        for (size_t k = 6; k < pairs.size(); ++k) {
            ASSERT_TRUE(pairs[k].first->activeSelf()) << "flight " << k << " released at frame " << i;
            ASSERT_EQ(pairs[k].first->transform().localPosition(), pairs[k].second->transform().localPosition())
                << "flight " << k << " at frame " << i;
        }
    }
}

// Logs every copy's activations and deactivations, in the order they come.
struct Recorder : engine::Component {
    static constexpr const char* kTypeName = "Recorder";
    static inline std::vector<std::pair<bool, engine::GameObject*>>* log = nullptr;
    void OnEnable() override {
        if (log) log->push_back({true, &gameObject()});
    }
    void OnDisable() override {
        if (log) log->push_back({false, &gameObject()});
    }
};

// However the batch keeps its flights, the releases due in a step reach the
// pool in the order the flights would have if they were only ever removed by
// moving the last one into the gap, which a plain array models here: which
// copy the next shot gets, and the order of the copies' disable hooks, hang
// on it. Flights begin and end in a mixed order, with releases bound with the
// shot, frames later, or never, while flights are ended from outside between
// steps, over more than one chunk of the batch's columns. Every flight left
// flying still reads back its own age, and every ended one is gone from the
// batch.
TEST_F(QevBulletSystemTest, ReleasesReachThePoolInTheOrderOfASwapRemovalArray) {
    dt = 1.0f / 60.0f;
    bulletTemplate->AddComponent<Recorder>();
    std::vector<std::pair<bool, engine::GameObject*>> log;
    Recorder::log = &log;
    // Also when an assertion ends the test early, before the world goes.
    struct Unhook {
        ~Unhook() { Recorder::log = nullptr; }
    } unhook;
    struct Row {
        float time;
        int bindAfter;  // frames after the shot (0: with it), or -1: never
    };
    const std::vector<Row> rows = {{0.15f, 0}, {0.4f, 0}, {0.3f, 3}, {0.6f, 0}, {0.2f, 12}, {0.0f, -1},
                                   {0.5f, 1},  {0.25f, 0}, {0.9f, 30}};
    std::vector<QevLinearShot*> shots;
    for (const Row& row : rows) {
        auto* s = world.CreateObject("Shot")->AddComponent<QevLinearShot>();
        s->BulletPrefab = bulletTemplate->handle();
        s->BulletNum = 1;
        s->BulletSpeed = 1;
        s->AccelerationTurn = 15;
        s->AutoReleaseTime = row.time;
        shots.push_back(s);
    }
    Step();

    struct Flight {
        engine::GameObject* object;
        size_t row;
        int bindAt;  // the frame its release is bound after, or -1
        float age = 0;
    };
    std::vector<Flight> model;  // in swap-removal order
    auto index = [&](engine::GameObject* o) {
        for (size_t k = 0; k < model.size(); ++k)
            if (model[k].object == o) return k;
        ADD_FAILURE() << "not in the model";
        return size_t(0);
    };
    auto removeFromModel = [&](engine::GameObject* o) {
        const size_t k = index(o);
        model[k] = model.back();
        model.pop_back();
    };
    // Applies what the log saw since the last call: a shot's copy joins at
    // the end, an ended flight leaves by a swap.
    auto follow = [&](size_t row, int frameNo) {
        for (auto [enabled, o] : log) {
            if (enabled)
                model.push_back({o, row, rows[row].bindAfter < 0 ? -1 : frameNo + rows[row].bindAfter});
            else
                removeFromModel(o);
        }
        log.clear();
    };
    auto bind = [&](int frameNo) {
        for (const Flight& f : model)
            if (f.bindAt == frameNo) {
                ASSERT_TRUE(system().AttachRelease(*QevBullet::Find(*f.object), *shots[f.row]));
            }
    };

    uint32_t seed = 12345;
    auto next = [&](uint32_t range) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % range;
    };
    int releasesChecked = 0;
    for (int i = 1; i <= 150; ++i) {
        // Many begun early, to fill more than a chunk; fewer later, with some
        // ended from outside before each step.
        const int fire = i <= 30 ? 60 : int(next(12));
        for (int k = 0; k < fire; ++k) {
            const size_t row = next(uint32_t(rows.size()));
            shots[row]->Shot();
            follow(row, i - 1);
        }
        bind(i - 1);
        for (int k = int(next(6)); k > 0 && !model.empty(); --k) {
            model[next(uint32_t(model.size()))].object->SetActive(false);
            follow(0, i - 1);
        }
        ASSERT_EQ(system().flyingCount(), model.size()) << "before frame " << i;

        const std::vector<Flight> before = model;
        Step();
        // Nothing begins inside the step, so the log holds its releases alone.
        size_t last = 0;
        for (size_t r = 0; r < log.size(); ++r) {
            ASSERT_FALSE(log[r].first) << "at frame " << i;
            size_t k = 0;
            while (k < before.size() && before[k].object != log[r].second) ++k;
            ASSERT_LT(k, before.size()) << "at frame " << i;
            if (r > 0) {
                ASSERT_GT(k, last) << "release " << r << " at frame " << i << " out of order";
            }
            last = k;
        }
        releasesChecked += int(log.size());
        follow(0, i);
        for (Flight& f : model) f.age += dt;
        ASSERT_EQ(system().flyingCount(), model.size()) << "at frame " << i;
        for (const Flight& f : model) {
            QevBulletSystem::FlightView view;
            ASSERT_TRUE(system().View(*QevBullet::Find(*f.object), view)) << "at frame " << i;
            ASSERT_EQ(view.age, f.age) << "at frame " << i;
        }
    }
    EXPECT_GT(releasesChecked, 1000);
}

}  // namespace

// A flight that never turns keeps the direction it was fired in, whatever its
// facing, also one the vector pass would read back the slow way were it turning.
TEST_F(QevBulletSystemTest, FlightsThatNeverTurnMatchExactlyAtAnyFacing) {
    dt = 1.0f / 60.0f;
    engine::GameObject* identity = world.CreateObject("Identity");
    Step();
    std::vector<std::pair<engine::GameObject*, engine::GameObject*>> pairs;
    for (int copy = 0; copy < 20; ++copy)
        for (float angle : {1000.0f, -400.0f, 719.75f, -359.9f, 1.0e6f, 3.0e9f, -7.5e8f})
            pairs.push_back(FirePair(world, {"never turning", L(1.5f, angle, 0.25f, 0), copy % 2, {}}, nullptr,
                                     identity, nullptr, {0.25f, -0.5f, 0}));
    for (int i = 1; i <= 40; ++i) {
        Step();
        for (auto& [a, b] : pairs) {
            ASSERT_EQ(a->transform().localPosition(), b->transform().localPosition()) << "at frame " << i;
            ASSERT_EQ(a->transform().localRotation(), b->transform().localRotation()) << "at frame " << i;
        }
    }
}

// Auto releases bound with the flight, frames after it (between frames and
// inside one, ahead of the batch's step), or never, to shot times changed in
// flight, also to times no age reaches (NaN, infinity) and back. Flights are
// ended early along the way, so that others move between chunks of the
// columns, some from a chunk where no release was bound late into one where
// one was. Each release falls in the frame a plain count of the deltas since
// it was bound gives, against the shot's time of that frame.
TEST_F(QevBulletSystemTest, ReleasesFallWhenTheDeltasSinceTheyWereBoundReachTheShotsTime) {
    dt = 1.0f / 60.0f;
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    struct Row {
        const char* name;
        int bindAt;  // the frame bound after (0: with the shot), minus for inside that frame; kNever: not bound
        float time;
        int changeAt;  // before that frame's step the shot's time becomes changedTo (0: unchanged)
        float changedTo;
        bool falls;  // by the last frame
    };
    constexpr int kNever = 1000;
    const std::vector<Row> rows = {
        {"bound with the shot", 0, 0.5f, 0, 0, true},
        {"bound frames later", 10, 0.4f, 0, 0, true},
        {"bound inside a later frame", -12, 0.3f, 0, 0, true},
        {"bound long after ageing unbound", 40, 0.25f, 0, 0, true},
        {"never bound", kNever, 0, 0, 0, false},
        {"bound to a time that is not a number", 0, nan, 0, 0, false},
        {"bound to infinity", 3, inf, 0, 0, false},
        {"changed to not a number in flight", 0, 0.6f, 10, nan, false},
        {"not a number changed to a time long passed", 4, nan, 30, 0.2f, true},
        {"changed to minus infinity", 6, 5.0f, 15, -inf, true},
        {"changed to infinity", -14, 0.35f, 18, inf, false},
    };
    auto makeShot = [&](const char* name, engine::GameObject* bullet, float time) {
        auto* s = world.CreateObject(name)->AddComponent<QevLinearShot>();
        s->BulletPrefab = bullet->handle();
        s->BulletNum = 1;
        s->BulletSpeed = 1;
        s->AccelerationTurn = 20;
        s->AutoReleaseTime = time;
        return s;
    };
    std::vector<QevLinearShot*> shots;
    for (const Row& row : rows) {
        shots.push_back(makeShot(row.name, bulletTemplate, row.time));
        shots.back()->UseAutoRelease = false;  // bound by hand below
    }
    // Fired inside frame 2 and bound as it fires, its time then set to zero
    // at once: due in the frame after, not in the frame it began.
    engine::GameObject* zeroedBullet = world.CreateTemplateObject("Zeroed");
    zeroedBullet->AddComponent<QevBullet>();
    QevLinearShot* zeroed = makeShot("zeroed", zeroedBullet, 1.0f);
    zeroed->UseAutoRelease = true;
    zeroed->BulletNum = 5;
    zeroed->BetweenDelay = 0;
    auto* binder = world.CreateObject("Binder")->AddComponent<Launcher>();
    Step();

    // Rows interleaved, so that every chunk mixes them, then a tail of
    // flights bound with their shot alone, in chunks of their own.
    constexpr int kRounds = 190, kTail = 1600;
    for (int round = 0; round < kRounds; ++round)
        for (QevLinearShot* s : shots) s->Shot();
    for (int k = 0; k < kTail; ++k) {
        shots[0]->Shot();
        ASSERT_TRUE(system().AttachRelease(*QevBullet::Find(*Pooled().back()), *shots[0]));
    }
    const std::vector<engine::GameObject*> objects = Pooled();
    ASSERT_EQ(objects.size(), rows.size() * kRounds + kTail);
    struct Expect {
        engine::GameObject* object;
        size_t row;
        bool bound = false, released = false, ended = false;
        float age = 0;
    };
    std::vector<Expect> expect;
    for (size_t k = 0; k < objects.size(); ++k) {
        const size_t row = k < rows.size() * kRounds ? k % rows.size() : 0;
        expect.push_back({objects[k], row, k >= rows.size() * kRounds});
    }
    auto bind = [&](int at) {
        for (Expect& e : expect)
            if (!e.ended && !e.bound && rows[e.row].bindAt == at) {
                ASSERT_TRUE(system().AttachRelease(*QevBullet::Find(*e.object), *shots[e.row])) << rows[e.row].name;
                e.bound = true;
            }
    };
    bind(0);

    for (int i = 1; i <= 90; ++i) {
        for (size_t r = 0; r < rows.size(); ++r)
            if (rows[r].changeAt == i) shots[r]->AutoReleaseTime = rows[r].changedTo;
        if (i == 5 || i == 20)
            for (size_t k = size_t(i); k < expect.size(); k += 7)
                if (!expect[k].ended && !expect[k].released) {
                    expect[k].object->SetActive(false);
                    expect[k].ended = true;
                }
        binder->fire = [&, i] {
            bind(-i);
            if (i == 2) {
                zeroed->Shot();
                zeroed->AutoReleaseTime = 0;
            }
        };
        Step();
        binder->fire = nullptr;
        for (Expect& e : expect) {
            if (e.ended || e.released || !e.bound) continue;
            // Bound inside this frame: it ages from the next.
            if (rows[e.row].bindAt == -i) continue;
            e.age += dt;
            if (e.age >= shots[e.row]->AutoReleaseTime) e.released = true;
        }
        for (const Expect& e : expect) {
            if (e.ended) continue;
            ASSERT_EQ(e.object->activeSelf(), !e.released) << rows[e.row].name << " at frame " << i;
        }
        if (i == 2 || i == 3) {
            ASSERT_EQ(Pooled().size(), objects.size());
            const auto copies = pool().PooledObjects(*zeroedBullet);
            ASSERT_EQ(copies.size(), 5u);
            for (auto* o : copies) EXPECT_EQ(o->activeSelf(), i == 2) << "zeroed at frame " << i;
        }
        bind(i);
    }
    for (const Expect& e : expect) {
        if (e.ended) continue;
        EXPECT_EQ(e.released, rows[e.row].falls) << rows[e.row].name;
    }
}
