/*
 * Start fills the bullet pool, hides the listed patterns and selects the first. From then on OnGUI
 * draws the label and buttons, and a press goes to ChangeShot, which swaps the active object and
 * starts a delayed routine that fires it. The selection lives in nowIndex_, which ChangeShot moves
 * and the routine reads again after its wait, so each switch must cancel the routine before it.
 */
#include "bullets/showcase/qev_showcase_ctrl.h"

#include <algorithm>
#include <cmath>

#include "bullets/qev_bullet.h"
#include "bullets/qev_object_pool.h"
#include "bullets/qev_shot_ctrl.h"
#include "bullets/qev_timer.h"
#include "engine/game_object.h"
#include "engine/gui.h"
#include "engine/input.h"
#include "engine/world.h"

namespace game {

void QevShowcaseCtrl::Describe(engine::Schema& s) {
    s.Field("_InitialPoolBulletTemplate", &QevShowcaseCtrl::InitialPoolBulletTemplate)
        .Field("_InitialPoolCount", &QevShowcaseCtrl::InitialPoolCount)
        .Field("_GoShotCtrlList", &QevShowcaseCtrl::GoShotCtrlList);
}

void QevShowcaseCtrl::Start() {
    engine::GameObject* bulletTemplate = InitialPoolBulletTemplate.Get();
    if (!bulletTemplate) return;
    QevObjectPool& pool = QevObjectPool::Instance();
    made_.clear();
    for (int32_t i = 0; i < InitialPoolCount; ++i) {
        // Forcing instantiation makes each pass create a new copy, so the pool really grows by the
        // requested count.
        engine::GameObject* copy =
            pool.GetGameObject(bulletTemplate, {0, 0, 0}, engine::Quat::Identity(), /*forceInstantiate=*/true);
        if (!copy) continue;
        if (!copy->GetComponent<QevBullet>()) copy->AddComponent<QevBullet>();
        made_.push_back(copy->handle());
    }
    // Copies go back only after the loop has made them all. Each handle is resolved again, so a
    // copy that has gone meanwhile is skipped.
    for (const engine::ObjectHandle& h : made_)
        if (engine::GameObject* o = h.Get()) pool.ReleaseGameObject(o, false);
    made_.clear();
    made_.shrink_to_fit();
    for (const engine::ObjectHandle& h : GoShotCtrlList)
        if (engine::GameObject* o = h.Get()) o->SetActive(false);
    // One before the first entry, so the step forward below lands on index 0.
    nowIndex_ = -1;
    SetLabel();
    ChangeShot(true);
}

void QevShowcaseCtrl::ChangeShot(bool next) {
    // An empty list is as good as none: nothing to show or start.
    if (GoShotCtrlList.empty()) return;
    // Cancels a start still waiting from the last switch; otherwise pressing NEXT twice within a
    // second would leave two routines, both starting the newest pattern.
    StopAllRoutines();
    const auto count = int32_t(GoShotCtrlList.size());
    if (nowIndex_ >= 0 && nowIndex_ < count)
        if (engine::GameObject* o = GoShotCtrlList[size_t(nowIndex_)].Get()) o->SetActive(false);
    if (next) {
        // Wraps at the end: with three entries, index 2 goes to 3 and then to 0. Stepping back
        // from 0 goes to -1 and then to 2.
        nowIndex_ = int32_t(std::fmod(float(nowIndex_ + 1), float(count)));
    } else {
        nowIndex_ = nowIndex_ - 1;
        if (nowIndex_ < 0) nowIndex_ = count - 1;
    }
    if (nowIndex_ < 0 || nowIndex_ >= count) return;
    engine::GameObject* shown = GoShotCtrlList[size_t(nowIndex_)].Get();
    // A listed object that is gone is still counted, named by nothing.
    if (shown) shown->SetActive(true);
    nowShotName_ = shown ? shown->name() : std::string();
    SetLabel();
    StartRoutine(StartShotAfterDelay());
}

engine::Routine QevShowcaseCtrl::StartShotAfterDelay() {
    float elapsed = 0;
    while (elapsed < 1.0f) {
        // Counts pattern time, not a wall clock: at 0.25 seconds a frame the loop takes four
        // frames, and one more follows before the shot. If the timer stands still, so does the
        // wait.
        elapsed += QevTimer::Instance().DeltaTime();
        co_await engine::NextFrame{};
    }
    co_await engine::NextFrame{};
    if (nowIndex_ < 0 || nowIndex_ >= int32_t(GoShotCtrlList.size())) co_return;
    if (engine::GameObject* o = GoShotCtrlList[size_t(nowIndex_)].Get())
        if (QevShotCtrl* ctrl = o->GetComponent<QevShotCtrl>()) ctrl->StartShotRoutine();
}

// The number shown counts from one, while nowIndex_ counts from zero.
void QevShowcaseCtrl::SetLabel() { label_ = "No." + std::to_string(nowIndex_ + 1) + " : " + nowShotName_; }

// On a 1200 x 900 screen the scale is 2, so the font is 44 and the label 135 high. The buttons are
// 300 wide and a space is 150: PREV starts at 150 and NEXT at 750, with two spaces between them
// and one at each edge.
QevShowcaseCtrl::Layout QevShowcaseCtrl::LayoutFor(float w, float h) {
    // The demo layout's base screen is 600 x 450.
    const float scale = h < w ? h / 450.0f : w / 600.0f;
    Layout l;
    l.fontSize = int(22.0f * scale);
    l.label = {0, 0, w, 0.15f * h};
    // Two buttons a quarter wide on a row of four equal flexible spaces.
    const float bw = 0.25f * w, bh = 0.1f * h, space = (w - 2 * bw) / 4;
    const float y = l.label.height + engine::Gui::kSpacing;
    l.prev = {space, y, bw, bh};
    l.next = {3 * space + bw, y, bw, bh};
    return l;
}

void QevShowcaseCtrl::OnGUI() {
    const engine::Input& in = gameObject().world().input();
    const float w = float(in.screenWidth()), h = float(in.screenHeight());
    areaRect_ = {0, 0, w, h};
    const Layout l = LayoutFor(w, h);

    engine::GuiStyle plain;
    plain.padding = 0;
    engine::GuiStyle labelStyle = plain;
    labelStyle.fontSize = l.fontSize;
    labelStyle.textColor = {1, 1, 1, 1};
    labelStyle.alignment = engine::TextAlign::MiddleCenter;

    engine::Gui::BeginArea(l.label, plain);
    // Half the height left over goes above the text to centre it; the floor of zero covers text
    // taller than its area.
    engine::Gui::Space(std::max(0.0f, (l.label.height - engine::Gui::LineHeight(l.fontSize)) * 0.5f));
    engine::Gui::Label(label_, labelStyle);
    engine::Gui::EndArea();

    // The default button look, padded out to the button's height.
    engine::GuiStyle button = engine::Gui::defaultButtonStyle();
    button.padding = std::max(0.0f, (l.prev.height - engine::Gui::LineHeight(button.fontSize)) * 0.5f);
    bool prev = false, next = false;
    engine::Gui::BeginArea(l.prev, plain);
    prev = engine::Gui::Button("<< PREV", button);
    engine::Gui::EndArea();
    engine::Gui::BeginArea(l.next, plain);
    next = engine::Gui::Button("NEXT >>", button);
    engine::Gui::EndArea();
    // Presses are acted on only after both areas are closed, so a switch never happens in the
    // middle of a GUI group.
    if (prev) ChangeShot(false);
    if (next) ChangeShot(true);
}

}  // namespace game
