// Every lock-on shot, and the homing shot, against targets on the screen
// plane, on the ground plane, at the shot's own position, and missing.
#include "bullets/shots/qev_hole_circle_lock_on_shot.h"
#include "bullets/shots/qev_homing_shot.h"
#include "bullets/shots/qev_linear_lock_on_shot.h"
#include "bullets/shots/qev_nway_lock_on_shot.h"
#include "bullets/shots/qev_over_take_nway_lock_on_shot.h"
#include "bullets/shots/qev_paint_lock_on_shot.h"
#include "bullets/shots/qev_random_lock_on_shot.h"
#include "bullets/shots/qev_sin_wave_bullet_nway_lock_on_shot.h"
#include "bullets/shots/qev_spread_nway_lock_on_shot.h"
#include "bullets/shots/qev_waving_nway_lock_on_shot.h"
#include "bullets/bullet_components.h"
#include "engine/component_registry.h"
#include "engine/resources.h"
#include "shot_test_support.h"

using namespace game;

namespace {

const char* kNoTarget = "Cannot shot because TargetTransform is not set.";

// How a lock-on behaves while its previous firing still runs.
enum class Kind {
    ReAims,        // refuses without aiming; _Aiming follows the target
    ReAimsAtOnce,  // the spread: fires everything inside Shot
    AimsOnce,      // the over-take: re-aims, the running shot turns
    Ring,          // the hole circle: every Shot a whole ring
};

// One lock-on under test, reached through functions because the shots keep their angle under
// different names. aimed reads that angle, and setAiming stays empty for a shot without an Aiming
// member, so test it before calling.
struct LockOn {
    std::string name;
    Kind kind;
    std::function<QevBaseShot*(bullettest::FamilyWorld&)> make;  // a shot that fires over several frames
    std::function<float(QevBaseShot*)> aimed;
    std::function<void(QevBaseShot*, bool)> setAiming;  // none for the aim-once kind
};

// Builds a table row for shot type S. The member pointer may name a field of S's base, since such
// a pointer converts to one of the derived class; S is therefore written out at each call and not
// deduced.
template <class S>
LockOn Row(std::string name, Kind kind, float S::*angle, std::function<void(S*)> configure = {}) {
    LockOn r{name, kind, nullptr, [angle](QevBaseShot* s) { return static_cast<S*>(s)->*angle; }, nullptr};
    // configure is copied into the function because make is called after Row has returned. It runs
    // after the bullet count is set, so a row may override it.
    r.make = [configure](bullettest::FamilyWorld& w) {
        S* s = w.Add<S>();
        s->BulletNum = 20;
        if (configure) configure(s);
        return s;
    };
    // Checked while compiling: for a type without Aiming the assignment is dropped altogether,
    // where an ordinary if would fail to compile.
    if constexpr (requires(S s) { s.Aiming; })
        r.setAiming = [](QevBaseShot* s, bool on) { static_cast<S*>(s)->Aiming = on; };
    return r;
}

std::vector<LockOn> AllLockOns() {
    // The waving row gets a range of 0, so its fan does not swing off the aimed angle. The paint
    // row names picture data, which the fixture's resources must provide.
    return {
        Row<QevLinearLockOnShot>("linear", Kind::ReAims, &QevLinearShot::Angle),
        Row<QevNwayLockOnShot>("n-way", Kind::ReAims, &QevNwayShot::CenterAngle),
        Row<QevWavingNwayLockOnShot>("waving", Kind::ReAims, &QevWavingNwayShot::WaveCenterAngle,
                                     [](QevWavingNwayLockOnShot* s) { s->WaveRangeSize = 0; }),
        Row<QevSpreadNwayLockOnShot>("spread", Kind::ReAimsAtOnce, &QevSpreadNwayShot::CenterAngle),
        Row<QevSinWaveBulletNwayLockOnShot>("sine-wave", Kind::ReAims, &QevSinWaveBulletNwayShot::CenterAngle),
        Row<QevRandomLockOnShot>("random", Kind::ReAims, &QevRandomShot::RandomCenterAngle),
        Row<QevOverTakeNwayLockOnShot>("over-take", Kind::AimsOnce, &QevOverTakeNwayShot::CenterAngle),
        Row<QevHoleCircleLockOnShot>("hole circle", Kind::Ring, &QevHoleCircleShot::HoleCenterAngle),
        // Refuses while its picture is being fired, without aiming.
        Row<QevPaintLockOnShot>("paint", Kind::ReAims, &QevPaintShot::PaintCenterAngle,
                                [](QevPaintLockOnShot* s) { s->PaintDataText = "Paint/Worked"; }),
    };
}

class LockOnShots : public bullettest::FamilyWorld {
protected:
    LockOnShots() {
        world.SetResources(&resources);
        Step();
        ship = world.CreateObject("Ship");
        // The shots look for this tag unless told otherwise, so the test that wants no target
        // destroys the ship.
        ship->SetTag("Player");
    }
    engine::Resources resources{ZARNOTH_TEST_DATA_DIR "/assets"};
    engine::GameObject* ship;
};

TEST_F(LockOnShots, EachAimsItsAngleAtTheTarget) {
    // Each target is an offset from the enemy, with the angle it must give: up is 0, right -90,
    // down -180 and left -270. On the ground, {0, -5, -2} gives -180 through its z alone.
    struct {
        MoveAxis axis;
        engine::Vec3 target;
        float angle;
    } places[] = {
        {MoveAxis::X_AND_Y, {0, -4, 0}, -180},
        {MoveAxis::X_AND_Y, {0, 4, 0}, 0},
        {MoveAxis::X_AND_Y, {3, 0, 0}, -90},
        {MoveAxis::X_AND_Y, {-3, 0, 0}, -270},
        {MoveAxis::X_AND_Y, {0, 0, 0}, 0},  // at the shot's own position
        // The ground plane takes x and z; y plays no part.
        {MoveAxis::X_AND_Z, {2, 7, 0}, -90},
        {MoveAxis::X_AND_Z, {0, -5, -2}, -180},
        {MoveAxis::X_AND_Z, {0, 9, 0}, 0},
    };
    // Away from the origin, a shot that aimed by the target's own coordinates instead of the
    // difference would be caught: offset {3, 0, 0} puts the ship at {4, 1, 1}, which must still
    // give -90.
    enemy->transform().SetPosition({1, 1, 1});
    for (const LockOn& l : AllLockOns()) {
        for (auto& p : places) {
            ctrl->AxisMove = p.axis;
            ship->transform().SetPosition(engine::Vec3{1, 1, 1} + p.target);
            QevBaseShot* s = l.make(*this);
            s->Shot();
            // The ring keeps its gap centre within one turn.
            const float want = l.kind == Kind::Ring ? QevUtil::WrapAngle360(p.angle) : p.angle;
            // For the ring, -90 becomes 270 and -270 becomes 90; the others keep the negative
            // angle as computed.
            EXPECT_FLOAT_EQ(l.aimed(s), want) << l.name << " at " << p.target.x << "," << p.target.y << ","
                                                  << p.target.z;
            EXPECT_FALSE(Flying().empty()) << l.name;
            // Many of these shots still have bullets to fire; switching the object off ends them
            // before the next one is made.
            s->gameObject().SetActive(false);
        }
    }
    EXPECT_TRUE(log.messages().empty());
}

TEST_F(LockOnShots, WithoutATargetEachWarnsAndFiresNothing) {
    world.Destroy(ship);
    world.FlushDestroys();
    for (const LockOn& l : AllLockOns()) {
        log.Clear();
        QevBaseShot* s = l.make(*this);
        const float before = l.aimed(s);
        s->Shot();
        // A refused shot must not count as firing, or this second call would return silently and
        // leave one warning.
        s->Shot();
        EXPECT_EQ(bullettest::CountText(log, kNoTarget), 2) << l.name;
        EXPECT_EQ(log.messages().size(), 2u) << l.name;
        EXPECT_EQ(l.aimed(s), before) << l.name;
        EXPECT_FALSE(s->shooting()) << l.name;
        EXPECT_TRUE(Pooled().empty()) << l.name;
    }
    EXPECT_EQ(receiver->finished, 0);

    // An empty tag finds nothing either; a target set in data needs no tag.
    engine::GameObject* marker = world.CreateObject("Marker");
    marker->transform().SetPosition({5, 0, 0});
    for (const LockOn& l : AllLockOns()) {
        log.Clear();
        auto* s = l.make(*this);
        auto* overTake = dynamic_cast<QevOverTakeNwayLockOnShot*>(s);
        if (!overTake) continue;
        overTake->TargetTagName = "";
        s->Shot();
        EXPECT_EQ(bullettest::CountText(log, kNoTarget), 1);
        overTake->SetTargetFromTag = false;
        overTake->TargetTransform = marker->handle();
        // The refusal before left the shot idle, so the same object may fire once its target is
        // set directly.
        s->Shot();
        EXPECT_FLOAT_EQ(overTake->CenterAngle, -90.0f);
    }
}

// No frame passes between the two shots, so a shot that fires line by line is still busy when the
// target moves from below to the right. The aimed angle then tells whether the second call aimed,
// and the bullet count whether it fired.
TEST_F(LockOnShots, AShotWhileFiringReAimsOnlyWhereThePatternSaysSo) {
    for (const LockOn& l : AllLockOns()) {
        ship->transform().SetPosition({0, -4, 0});
        QevBaseShot* s = l.make(*this);
        s->Shot();
        Collect();
        const size_t first = fired.size();
        ship->transform().SetPosition({4, 0, 0});
        s->Shot();
        Collect();
        switch (l.kind) {
            case Kind::ReAims:
                EXPECT_TRUE(s->shooting()) << l.name;
                EXPECT_FLOAT_EQ(l.aimed(s), -180.0f) << l.name << " refuses without aiming";
                EXPECT_EQ(fired.size(), first) << l.name;
                break;
            case Kind::ReAimsAtOnce:
                EXPECT_FLOAT_EQ(l.aimed(s), -90.0f) << l.name << " had finished: a new spread";
                EXPECT_EQ(fired.size(), 2 * first) << l.name;
                break;
            case Kind::AimsOnce: {
                EXPECT_FLOAT_EQ(l.aimed(s), -90.0f) << l.name << " re-aims";
                EXPECT_EQ(fired.size(), first) << l.name << " but the running shot goes on alone";
                // The second call wrote the angle but sent nothing; only the line still waiting
                // can show that the running shot reads it. -90 - 5 gives -95.
                Step(20);
                Collect();
                // The next line leaves about the new angle (way 0 of an even
                // fan sits half a step clockwise of the centre).
                EXPECT_FLOAT_EQ(fired.at(first).facing, -95.0f) << l.name;
                break;
            }
            case Kind::Ring:
                EXPECT_FLOAT_EQ(l.aimed(s), 270.0f) << l.name << " re-aims, wrapped by the ring";
                EXPECT_EQ(fired.size(), 2 * first) << l.name << " and fires a whole ring again";
                break;
        }
        s->gameObject().SetActive(false);
    }
}

TEST_F(LockOnShots, AimingFollowsAMovingTargetLineByLine) {
    dt = 0.05f;
    Step();
    for (const LockOn& l : AllLockOns()) {
        if (!l.setAiming) continue;
        for (bool aiming : {true, false}) {
            ship->transform().SetPosition({0, -4, 0});
            QevBaseShot* s = l.make(*this);
            l.setAiming(s, aiming);
            s->Shot();
            ship->transform().SetPosition({4, 0, 0});
            Step(10);
            // The spread has already sent all its lines inside Shot, so Aiming has no later line
            // to follow and the angle stays at -180 in both passes.
            if (l.kind == Kind::ReAimsAtOnce || !aiming)
                EXPECT_FLOAT_EQ(l.aimed(s), -180.0f) << l.name << (aiming ? " aiming" : "");
            else
                EXPECT_FLOAT_EQ(l.aimed(s), -90.0f) << l.name << " aiming";
            s->gameObject().SetActive(false);
        }
    }
}

// Scenes and templates name the settings: the aim-once kind has no _Aiming
// to name, the re-aiming kind has, and every lock-on keeps its base's settings.
TEST(LockOnSettings, OnlyTheReAimingKindTakesAiming) {
    // Looks the settings up by their text keys, so renaming a key breaks this test even where the
    // C++ member keeps its name.
    engine::ComponentRegistry registry;
    RegisterBulletComponents(registry);
    struct {
        const char* type;
        bool aiming;
        const char* aimedSetting;
    } rows[] = {
        {"QevLinearLockOnShot", true, "_Angle"},
        {"QevNwayLockOnShot", true, "_CenterAngle"},
        {"QevWavingNwayLockOnShot", true, "_WaveCenterAngle"},
        {"QevSpreadNwayLockOnShot", true, "_CenterAngle"},
        {"QevSinWaveBulletNwayLockOnShot", true, "_CenterAngle"},
        {"QevRandomLockOnShot", true, "_RandomCenterAngle"},
        {"QevOverTakeNwayLockOnShot", false, "_CenterAngle"},
        {"QevHoleCircleLockOnShot", false, "_HoleCenterAngle"},
        {"QevPaintLockOnShot", false, "_PaintCenterAngle"},
    };
    for (auto& r : rows) {
        const engine::ComponentType* t = registry.Find(r.type);
        // Stops here on an unknown type, as the next line reads through t.
        ASSERT_NE(t, nullptr) << r.type;
        EXPECT_EQ(t->schema->FindField("_Aiming") != nullptr, r.aiming) << r.type;
        for (const char* key : {"_SetTargetFromTag", "_TargetTagName", "_TargetTransform", r.aimedSetting, "_BulletNum"})
            EXPECT_NE(t->schema->FindField(key), nullptr) << r.type << " " << key;
    }
}

class HomingShot : public bullettest::ShotWorld<QevHomingShot> {
protected:
    HomingShot() {
        dt = 0.05f;
        Step();
    }
};

// Three bullets leave k frames apart and the target moves after the first, so the run checks both
// the launch angle and the steering of a bullet already in flight.
TEST_F(HomingShot, EachBulletLeavesAimedAtTheTargetAndSteers) {
    engine::GameObject* ship = world.CreateObject("Ship");
    ship->SetTag("Player");
    ship->transform().SetPosition({0, -5, 0});
    shot->BulletNum = 3;
    const uint64_t at = frame();
    shot->Shot();
    Collect();
    ship->transform().SetPosition({5, 0, 0});
    for (int i = 0; i < 20; ++i) {
        Step();
        Collect();
    }
    const int k = bullettest::WaitFrames(0.1f, dt);
    EXPECT_EQ(Volleys(at), (std::vector<std::pair<int, int>>{{0, 1}, {k, 1}, {2 * k, 1}}));
    EXPECT_FLOAT_EQ(fired[0].facing, -180.0f);
    EXPECT_FLOAT_EQ(fired[1].facing, -90.0f) << "aimed where the target is when it leaves";
    EXPECT_EQ(shot->TargetTransform.Get(), ship);
    // The first bullet has turned toward the target's new place, at 20
    // degrees a second at most.
    const float turned = QevUtil::WrapAngle360(FacingOf(Flying()[0]) + 180.0f);
    // turned is measured from the launch angle: -180 + 180 = 0, growing as the bullet swings
    // toward -90. A turn the wrong way would wrap to nearly 360 and break the upper limit, which
    // is 20 * 0.05 * 21 = 21 degrees, one frame more than was stepped.
    EXPECT_GT(turned, 1.0f);
    EXPECT_LE(turned, 20.0f * dt * 21 + 1e-3f);
}

TEST_F(HomingShot, WithoutATargetBulletsFlyUpAndPickALateTargetUp) {
    shot->BulletNum = 2;
    // The first bullet leaves now, before the ship exists, with angle 0; the second looks for the
    // tag again and finds it.
    shot->Shot();
    Collect();
    EXPECT_TRUE(log.messages().empty()) << "no warning without a target";
    engine::GameObject* ship = world.CreateObject("Ship");
    ship->SetTag("Player");
    ship->transform().SetPosition({-3, 0, 0});
    Step(5);
    Collect();
    ASSERT_EQ(fired.size(), 2u);
    EXPECT_FLOAT_EQ(fired[0].facing, 0.0f);
    EXPECT_FLOAT_EQ(fired[1].facing, -270.0f);
    EXPECT_EQ(receiver->finished, 1);

    // A target lost mid-run: the next bullet looks again and, failing, flies up.
    ClearFired();
    shot->HomingAngleSpeed = 0;
    shot->Shot();
    world.Destroy(ship);
    world.FlushDestroys();
    Step(5);
    Collect();
    ASSERT_EQ(fired.size(), 2u);
    EXPECT_FLOAT_EQ(fired[1].facing, 0.0f);
}

TEST_F(HomingShot, GroundPlaneAndBadCounts) {
    ctrl->AxisMove = MoveAxis::X_AND_Z;
    engine::GameObject* ship = world.CreateObject("Ship");
    ship->SetTag("Player");
    // Height 8 is ignored on this plane; z of -3 alone gives -180.
    ship->transform().SetPosition({0, 8, -3});
    shot->BulletNum = 1;
    shot->Shot();
    Collect();
    EXPECT_FLOAT_EQ(fired.at(0).facing, -180.0f);
    shot->BulletNum = 0;
    shot->Shot();
    EXPECT_EQ(bullettest::CountText(log, "Cannot shot because BulletNum or BulletSpeed is not set."), 1);
    // Still 1 from the first run: the refused shot adds no finish.
    EXPECT_EQ(receiver->finished, 1);
    // A second Shot during a run does nothing.
    shot->BulletNum = 5;
    shot->Shot();
    shot->Shot();
    Collect();
    // One bullet from the first run and one from the run now going; the repeated call added none.
    EXPECT_EQ(fired.size(), 2u);
}

}  // namespace
