/*
 * Turns the popup's two buttons into calls and pays for a watched video. Start puts a listener on
 * each button, ClickYes passes OnVideoResult to the API as a callback and hides the popup, and
 * OnDestroy takes the listeners off again.
 */
#include "ui/popup_video.h"

#include "engine/game_object.h"
#include "engine/ui_button.h"
#include "services/api.h"
#include "shell/game_manager.h"

namespace game {

void PopupVideo::Describe(engine::Schema& s) {
    PopupBase::Describe(s);
    s.Field("btnYes", &PopupVideo::btnYes).Field("btnNo", &PopupVideo::btnNo);
}

void PopupVideo::Start() {
    // A second Start would add the listeners twice and overwrite the ids that OnDestroy needs to
    // remove the first ones.
    if (bound_) return;
    bound_ = true;
    // The listeners hold a handle instead of this, so a click that finds the popup gone does
    // nothing.
    engine::Handle<PopupVideo> self = HandleAs<PopupVideo>();
    if (engine::UiButton* b = btnYes.Get())
        listenerYes_ = b->AddListener([self](engine::UiButton&) {
            if (PopupVideo* p = self.Get()) p->ClickYes();
        });
    if (engine::UiButton* b = btnNo.Get())
        listenerNo_ = b->AddListener([self](engine::UiButton&) {
            if (PopupVideo* p = self.Get()) p->ClickNo();
        });
}

void PopupVideo::OnDestroy() {
    if (!bound_) return;
    if (engine::UiButton* b = btnYes.Get()) b->RemoveListener(listenerYes_);
    if (engine::UiButton* b = btnNo.Get()) b->RemoveListener(listenerNo_);
}

void PopupVideo::ClickYes() {
    if (!isActiveAndEnabled()) return;
    // The reward is exempt from the "only while open" rule of panel buttons:
    // it can only arrive after the popup has closed.
    API::Ins().ShowRewardedVideo(&PopupVideo::OnVideoResult);
    gameObject().SetActive(false);
}

void PopupVideo::ClickNo() { gameObject().SetActive(false); }

void PopupVideo::OnVideoResult(bool rewarded) {
    if (rewarded) GameManager::Instance().ChangeCoin(kRewardCoins);
}

}  // namespace game
