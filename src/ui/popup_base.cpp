/*
 * Plays the unfolding of a popup and numbers its openings. OnEnable raises the number and clears
 * the leaving mark, which the callbacks built in the header compare against when they run.
 */
#include "ui/popup_base.h"

#include "engine/ease.h"
#include "engine/game_object.h"
#include "engine/ui_button.h"
#include "engine/world.h"
#include "services/api.h"

namespace game {

engine::GameObject* PopupBase::OpenTarget() const {
    if (engine::GameObject* c = content.Get()) return c;
    return gameObject().childCount() > 0 ? gameObject().GetChild(0) : nullptr;
}

void PopupBase::OnEnable() {
    // Done before the early return, so a popup with nothing to unfold is counted too. A callback
    // made in opening 4 finds 5 here after a reopening and does nothing.
    ++opening_;
    leaving_ = false;
    engine::GameObject* target = OpenTarget();
    if (!target) return;
    // A panel shown again mid-opening starts over rather than finishing the old unfold.
    opening_tween_.Kill();
    target->transform().SetLocalScale({0, 1, 0});
    opening_tween_ =
        gameObject().world().tweens().ScaleX(target, 1, kOpenSeconds).SetEase(engine::Ease::OutElastic).SetUpdate(true);
}

void PopupBase::AskInterstitial(std::function<void()> then) { API::Ins().ShowInterstitial(std::move(then)); }

void PopupBase::BindListener(const engine::Handle<engine::UiButton>& button, std::function<void(engine::UiButton*)> fn) {
    engine::UiButton* b = button.Get();
    // An unset button is skipped, so a panel may lack some of its buttons.
    if (!b) return;
    b->AddListener([fn = std::move(fn)](engine::UiButton& tapped) { fn(&tapped); });
}

}  // namespace game
