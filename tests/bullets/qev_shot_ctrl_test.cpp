/*
 * Runs a shot controller over lists of marker shots and checks which fire, in what order and on
 * which frame. Each marker writes its label and the current frame into a shared list, so a whole
 * run can be compared as text such as "A@1". Frames last 0.5 and the fixture runs one before each
 * test, so a run started at once fires its first shot on frame 1, and a delay of 1 puts the next
 * shot two frames later. The controller fires an entry and then waits that entry's delay, also
 * after the last one.
 */
#include "bullets/qev_shot_ctrl.h"

#include <string>
#include <vector>

#include "bullet_test_support.h"
#include "bullets/qev_base_shot.h"
#include "engine/random.h"

using namespace game;
using bullettest::BulletWorld;

namespace {

// A shot that only notes when it is fired.
struct Marker : QevBaseShot {
    static constexpr const char* kTypeName = "Marker";
    std::string label;
    std::vector<std::string>* fired = nullptr;
    QevShotCtrl* seenCtrl = nullptr;
    void Shot() override {
        // The frame number shows the timing, not just the order; Labels cuts it off again where
        // only the order matters.
        fired->push_back(label + "@" + std::to_string(engine::World::Current().time().frameCount()));
        seenCtrl = FindShotCtrl();
    }
};

class QevShotCtrlTest : public BulletWorld {
protected:
    QevShotCtrlTest() {
        dt = 0.5f;
        enemy = world.CreateObject("Enemy");
        ctrl = enemy->AddComponent<QevShotCtrl>();
        // Switched off before the first frame, so that nothing fires until a test calls
        // StartShotRoutine.
        ctrl->StartOnAwake = false;
        Step();
    }
    // The marker is made as a child of the enemy that carries the controller. Its delay is the
    // wait after it fires, not before.
    Marker* AddMarker(const std::string& label, float delay) {
        auto* m = world.CreateObject(label, enemy)->AddComponent<Marker>();
        m->label = label;
        m->fired = &fired;
        ctrl->AddShot(m, delay);
        return m;
    }
    // Labels fired, without frames.
    std::vector<std::string> Labels() const {
        std::vector<std::string> out;
        for (const auto& f : fired) out.push_back(f.substr(0, f.find('@')));
        return out;
    }
    engine::GameObject* enemy;
    QevShotCtrl* ctrl;
    std::vector<std::string> fired;
};

TEST_F(QevShotCtrlTest, InOrderLoopingFiresZeroDelayEntriesTogether) {
    AddMarker("A", 0);
    AddMarker("B", 1.5f);
    ctrl->StartShotRoutine();
    Step(6);
    // A waits 0, so B fires in the same frame. B's 1.5 is three frames of 0.5, which puts the
    // passes on frames 1, 4 and 7.
    EXPECT_EQ(fired, (std::vector<std::string>{"A@1", "B@1", "A@4", "B@4", "A@7", "B@7"}));
    EXPECT_TRUE(ctrl->shooting());
}

TEST_F(QevShotCtrlTest, InOrderOnceEndsAfterTheLastDelay) {
    AddMarker("A", 1);
    AddMarker("B", 1);
    AddMarker("C", 1);
    ctrl->Loop = false;
    ctrl->StartShotRoutine();
    Step(5);
    EXPECT_EQ(fired, (std::vector<std::string>{"A@1", "B@3", "C@5"}));
    // C fired on frame 5 and its delay runs to frame 7, so on frame 6 the run still counts as
    // shooting.
    EXPECT_TRUE(ctrl->shooting());
    Step(2);
    EXPECT_FALSE(ctrl->shooting());
    EXPECT_EQ(fired.size(), 3u);
}

TEST_F(QevShotCtrlTest, RandomOnceFiresEveryEntryOnceInADrawnOrder) {
    engine::Random::Seed(11);
    for (const char* l : {"A", "B", "C"}) AddMarker(l, 0.5f);
    ctrl->AtRandom = true;
    ctrl->Loop = false;
    ctrl->StartShotRoutine();
    Step(10);
    std::vector<std::string> labels = Labels();
    ASSERT_EQ(labels.size(), 3u);
    std::vector<std::string> sorted = labels;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_FALSE(ctrl->shooting());

    // The same seed draws the same order.
    engine::Random::Seed(11);
    fired.clear();
    ctrl->StartShotRoutine();
    Step(10);
    EXPECT_EQ(Labels(), labels);
}

TEST_F(QevShotCtrlTest, RandomLoopingFiresEachEntryOncePerPass) {
    engine::Random::Seed(3);
    for (const char* l : {"A", "B", "C", "D"}) AddMarker(l, 0.5f);
    ctrl->AtRandom = true;
    ctrl->StartShotRoutine();
    Step(40);
    std::vector<std::string> labels = Labels();
    ASSERT_GE(labels.size(), 16u);
    std::vector<std::vector<std::string>> passes;
    // Only whole passes of four are checked; a part pass at the end is left out.
    for (size_t p = 0; p + 4 <= labels.size(); p += 4) {
        std::vector<std::string> pass(labels.begin() + long(p), labels.begin() + long(p) + 4);
        // Kept before sorting, since the drawn order is what the comparison of passes below needs.
        passes.push_back(pass);
        std::sort(pass.begin(), pass.end());
        EXPECT_EQ(pass, (std::vector<std::string>{"A", "B", "C", "D"}));
    }
    bool someDiffer = false;
    for (size_t i = 1; i < passes.size(); ++i) someDiffer |= passes[i] != passes[0];
    EXPECT_TRUE(someDiffer);
}

TEST_F(QevShotCtrlTest, AnEntryWithoutAShotStillWaits) {
    AddMarker("A", 1);
    ctrl->AddShot(nullptr, 1);
    AddMarker("C", 1);
    ctrl->Loop = false;
    ctrl->StartShotRoutine();
    Step(8);
    // The empty entry takes its turn on frame 3 and waits its two frames, which moves C to frame
    // 5.
    EXPECT_EQ(fired, (std::vector<std::string>{"A@1", "C@5"}));
}

TEST_F(QevShotCtrlTest, TheControllerHandsItselfToEachShot) {
    Marker* a = AddMarker("A", 1);
    ctrl->StartShotRoutine();
    // No step is needed, because the first shot fires inside StartShotRoutine.
    EXPECT_EQ(a->seenCtrl, ctrl);
}

TEST_F(QevShotCtrlTest, ASecondStartIsIgnoredAndStopThenStartBeginsAgain) {
    AddMarker("A", 1);
    AddMarker("B", 1);
    ctrl->StartShotRoutine();
    ctrl->StartShotRoutine();
    EXPECT_EQ(fired.size(), 1u);
    Step(2);  // B fired
    ctrl->StopShotRoutine();
    EXPECT_FALSE(ctrl->shooting());
    ctrl->StartShotRoutine();
    // The new run begins at the first entry, not where the stopped one left off.
    EXPECT_EQ(Labels(), (std::vector<std::string>{"A", "B", "A"}));
}

TEST_F(QevShotCtrlTest, StartOnAwakeWaitsItsDelayInPatternTime) {
    engine::GameObject* other = world.CreateObject("Boss");
    // Inactive while it is set up, so that the delay and the shot are in place before the
    // controller wakes.
    other->SetActive(false);
    auto* auto_ = other->AddComponent<QevShotCtrl>();
    auto* m = world.CreateObject("M", other)->AddComponent<Marker>();
    m->label = "M";
    m->fired = &fired;
    // The wait of 5 lasts ten frames, so a looping run cannot fire a second time within this test.
    auto_->AddShot(m, 5);
    auto_->StartOnAwakeDelay = 1.0f;
    timer->Pause();
    other->SetActive(true);
    Step(10);
    EXPECT_TRUE(fired.empty());
    timer->Resume();
    Step(1);  // start-up begins counting
    // Two frames of 0.5 make up the delay of 1; the ten frames spent paused count for nothing.
    Step(2);
    EXPECT_EQ(fired.size(), 1u);
}

TEST_F(QevShotCtrlTest, StopDuringTheStartUpDelayCancelsItForGood) {
    engine::GameObject* other = world.CreateObject("Boss");
    auto* auto_ = other->AddComponent<QevShotCtrl>();
    auto* m = world.CreateObject("M", other)->AddComponent<Marker>();
    m->label = "M";
    m->fired = &fired;
    auto_->AddShot(m, 5);
    Step();
    auto_->StopShotRoutine();
    Step(10);
    EXPECT_TRUE(fired.empty());
    other->SetActive(false);
    auto_->StartShotRoutine();  // inactive: nothing starts
    other->SetActive(true);
    // Switching the object on again neither repeats the start-up delay nor carries out the start
    // asked for while it was inactive.
    Step(2);
    EXPECT_TRUE(fired.empty());
}

TEST_F(QevShotCtrlTest, BadListsWarnEveryTime) {
    const std::string noList = "Cannot shot because ShotList is not set.";
    const std::string noShot = "Cannot shot because all ShotObj of ShotList is not set.";
    const std::string noDelay = "Cannot shot because all AfterDelay of ShotList is zero.";
    struct {
        int shots, delays;
        // The messages are listed in the order they are logged; an entry with neither shot nor
        // delay gives both.
        std::vector<std::string> expected;
    } cases[] = {{0, 0, {noShot, noDelay}}, {0, 1, {noShot}}, {1, 0, {noDelay}}};

    ctrl->StartShotRoutine();
    ctrl->StartShotRoutine();
    // A refused start does not leave the controller shooting, so the second call is checked and
    // warned about again.
    EXPECT_EQ(bullettest::CountText(log, noList), 2);
    for (auto& c : cases) {
        ctrl->ShotList.clear();
        log.Clear();
        if (c.shots)
            AddMarker("A", c.delays ? 1.0f : 0.0f);
        else
            ctrl->AddShot(nullptr, c.delays ? 1.0f : 0.0f);
        ctrl->StartShotRoutine();
        std::vector<std::string> seen;
        for (const auto& m : log.messages()) seen.push_back(m.message);
        EXPECT_EQ(seen, c.expected);
        EXPECT_FALSE(ctrl->shooting());
    }
}

TEST_F(QevShotCtrlTest, ALoopThatStopsWaitingEndsWithAWarning) {
    AddMarker("A", 0);
    ShotInfo& b = ctrl->AddShot(nullptr, 1);
    ctrl->StartShotRoutine();
    // With both delays at 0 a looping run would never wait again, so it has to notice this during
    // the run and end; the check at the start passed while the delay was still 1.
    b.AfterDelay = 0;  // the run shares its entries
    Step(3);
    EXPECT_FALSE(ctrl->shooting());
    EXPECT_EQ(bullettest::CountText(log, "Cannot shot because all AfterDelay of ShotList is zero."), 1);
}

TEST_F(QevShotCtrlTest, ARandomRunEndsWhenItsListEmpties) {
    AddMarker("A", 1);
    ctrl->AtRandom = true;
    ctrl->StartShotRoutine();
    // The run is inside A's delay of two frames at this point and meets the empty list when it
    // goes on.
    ctrl->ShotList.clear();
    Step(4);
    EXPECT_FALSE(ctrl->shooting());
    EXPECT_EQ(fired.size(), 1u);
}

}  // namespace
