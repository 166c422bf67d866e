/*
 * Keeps a boss in a loop of moving and pausing, with one shot pattern for each. StartFight fires
 * the opening pattern and schedules Move; Move switches to the moving pattern and starts a tween,
 * whose completion calls OnArrived; that switches to the standing pattern and schedules the next
 * Move. Each step first checks that the boss is alive and active, so the loop ends by itself once
 * a step finds it is not. Pattern changes pass through Shoot, which stops the recorded controller
 * before starting another.
 */
#include "enemies/pattern_boss.h"

#include <string>

#include "bullets/qev_shot_ctrl.h"
#include "enemies/boss_base.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/random.h"
#include "engine/schema.h"
#include "engine/tween.h"
#include "engine/world.h"

namespace game {

namespace {
constexpr int kMovingPattern = 0;
constexpr int kStandingPattern = 1;
}  // namespace

template <class Base>
void PatternBoss<Base>::DescribePattern(engine::Schema& s) {
    BossCommon<Base>::DescribeCommon(s);
    s.Field("goShotList", &PatternBoss::goShotList)
        .Message("StartFight", &PatternBoss::StartFight)
        .Message("Move", &PatternBoss::Move);
}

template <class Base>
void PatternBoss<Base>::CheckTemplate() const {
    BossCommon<Base>::CheckTemplate();
    // Each index is checked by itself: with a single entry in the list, index 0 is still examined
    // and only index 1 is reported missing. Nothing is stopped here, as Shoot skips such entries.
    for (int k : {kMovingPattern, kStandingPattern}) {
        const char* what = k == kMovingPattern ? "moving" : "standing";
        if (size_t(k) >= goShotList.size()) {
            this->ReportTemplateError("goShotList has " + std::to_string(goShotList.size()) + " entries; the " + what +
                                      " pattern (index " + std::to_string(k) + ") is missing and will not fire");
            continue;
        }
        const engine::GameObject* o = goShotList[size_t(k)].Get();
        if (!o || !o->GetComponent<QevShotCtrl>())
            this->ReportTemplateError("goShotList[" + std::to_string(k) + "] carries no QevShotCtrl; the " + what +
                                      " pattern will not fire");
    }
}

template <class Base>
void PatternBoss<Base>::Shoot(int k) {
    if (!this->Alive()) return;
    if (QevShotCtrl* running = currentShot.Get()) running->StopShotRoutine();
    // Cleared before the new entry is looked up, so a bad index or an entry without a controller
    // leaves the boss silent rather than on its old pattern.
    currentShot = {};
    if (k < 0 || size_t(k) >= goShotList.size()) return;
    engine::GameObject* pattern = goShotList[size_t(k)].Get();
    QevShotCtrl* ctrl = pattern ? pattern->GetComponent<QevShotCtrl>() : nullptr;
    if (!ctrl) return;
    currentShot = ctrl->template HandleAs<QevShotCtrl>();
    ctrl->StartShotRoutine();
}

template <class Base>
void PatternBoss<Base>::StartFight() {
    this->id = -1;
    Shoot(this->Traits().openingPattern);
    this->SetBar(this->MaxHealth > 0 ? 1.0f : 0.0f);
    ScheduleMove(engine::Random::Range(2.0f, 5.0f));
}

template <class Base>
void PatternBoss<Base>::ScheduleMove(float delay) {
    engine::Handle<PatternBoss> self = this->template HandleAs<PatternBoss>();
    // The delayed call holds a handle and resolves it when it fires, so a boss that is gone by
    // then is skipped.
    this->Invoke("Move", [self] {
        if (PatternBoss* b = self.Get()) b->Move();
    }, delay);
}

template <class Base>
void PatternBoss<Base>::Move() {
    // A call still pending when the boss died starts nothing.
    if (!this->Alive() || !this->gameObject().activeInHierarchy()) return;
    // Switched before the tween is set up, so the moving pattern already fires during the start
    // delay.
    Shoot(kMovingPattern);
    const BossTraits& t = this->Traits();
    const float x = engine::Random::Range(-BossCommon<Base>::kMoveXRange, BossCommon<Base>::kMoveXRange);
    const float y = engine::Random::Range(t.moveYMin, BossCommon<Base>::kMoveYMax);
    // The duration is drawn separately from the target, so a short hop can take as long as a long
    // one.
    const float seconds = engine::Random::Range(t.moveSecondsMin, t.moveSecondsMax);
    engine::Handle<PatternBoss> self = this->template HandleAs<PatternBoss>();
    this->gameObject()
        .world()
        .tweens()
        .Move(&this->gameObject(), {x, y, 0}, seconds)
        .SetDelay(BossCommon<Base>::kMoveStartDelay)
        .OnComplete([self] {
            if (PatternBoss* b = self.Get()) b->OnArrived();
        });
}

template <class Base>
void PatternBoss<Base>::OnArrived() {
    // The boss may have died or been switched off while the tween ran; arriving then must not
    // start a new pattern.
    if (!this->Alive() || !this->gameObject().activeInHierarchy()) return;
    Shoot(kStandingPattern);
    const BossTraits& t = this->Traits();
    ScheduleMove(engine::Random::Range(t.pauseMin, t.pauseMax));
}

template <class Base>
void PatternBoss<Base>::StopAttacks() {
    // Stops both controllers, not just the recorded one. A pending Move is not cancelled here; its
    // own check on Alive deals with it.
    for (int k : {kMovingPattern, kStandingPattern})
        if (size_t(k) < goShotList.size())
            if (engine::GameObject* o = goShotList[size_t(k)].Get())
                if (QevShotCtrl* ctrl = o->GetComponent<QevShotCtrl>()) ctrl->StopShotRoutine();
    currentShot = {};
}

template <class Base>
void PatternBoss<Base>::Update() {
    if (!KeySwitch()) return;
    const engine::Input& input = this->gameObject().world().input();
    if (input.GetKeyDown(engine::Key::Alpha1)) Shoot(kMovingPattern);
    if (input.GetKeyDown(engine::Key::Alpha2)) Shoot(kStandingPattern);
}

// The member bodies are visible only in this source, so another Base needs its own line here or
// its users will not link.
template class PatternBoss<engine::Component>;
template class PatternBoss<BossBase>;

}  // namespace game
