/*
 * Asks for a rating and keeps the answer in the preferences under RATE_US. Show reads that mark
 * before it opens the popup and ClickRate sets it, so after one press on the rate button Show
 * returns without opening; ClickLater leaves the mark alone.
 */
#include "ui/rate_us.h"

#include "engine/game_object.h"
#include "engine/preferences.h"
#include "engine/ui_button.h"
#include "engine/world.h"
#include "services/api.h"

namespace game {

void RateUs::Describe(engine::Schema& s) {
    PopupBase::Describe(s);
    s.Field("btnRate", &RateUs::btnRate).Field("btnLater", &RateUs::btnLater);
}

void RateUs::Start() {
    if (bound_) return;
    bound_ = true;
    engine::Handle<RateUs> self = HandleAs<RateUs>();
    if (engine::UiButton* b = btnRate.Get())
        listenerRate_ = b->AddListener([self](engine::UiButton&) {
            if (RateUs* r = self.Get()) r->ClickRate();
        });
    if (engine::UiButton* b = btnLater.Get())
        listenerLater_ = b->AddListener([self](engine::UiButton&) {
            if (RateUs* r = self.Get()) r->ClickLater();
        });
}

void RateUs::OnDestroy() {
    if (!bound_) return;
    if (engine::UiButton* b = btnRate.Get()) b->RemoveListener(listenerRate_);
    if (engine::UiButton* b = btnLater.Get()) b->RemoveListener(listenerLater_);
}

void RateUs::Show() {
    engine::Preferences* prefs = gameObject().world().preferences();
    // With no preferences the mark can't be read, and the popup opens each time.
    if (prefs && prefs->GetInt(RATE_US, 0) != 0) return;
    gameObject().SetActive(true);
}

std::string RateUs::StorePage() {
    return std::string(API::kStoreAddress) + kStoreDetailsPath + "?id=" + API::kApplicationId;
}

void RateUs::ClickRate() {
    if (!isActiveAndEnabled()) return;
    gameObject().SetActive(false);
    // The press itself counts as the rating: the mark is set before the page opens, whatever the
    // player does there.
    if (engine::Preferences* prefs = gameObject().world().preferences()) prefs->SetInt(RATE_US, 1);
    API::Ins().OpenURL(StorePage());
}

void RateUs::ClickLater() { gameObject().SetActive(false); }

}  // namespace game
