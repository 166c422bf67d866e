/*
 * Wires the panel's buttons to the advert facade and lights markers from its callbacks. Start adds
 * the listeners, and a button that isn't set is skipped.
 */
#include "services/test_ads.h"

#include "engine/game_object.h"
#include "engine/ui_button.h"
#include "services/api.h"

namespace game {

void TestAds::LoadShowFull() { API::Ins().RequestInterstitial(); }

// An index past the end of the list or a marker that no longer exists is ignored, so a scene may
// leave markers out.
void TestAds::Mark(size_t videoIndex) const {
    if (videoIndex < completeVideo.size())
        if (engine::GameObject* marker = completeVideo[videoIndex].Get()) marker->SetActive(true);
}

void TestAds::Start() {
    // The advert callbacks can arrive after the panel is destroyed, so they hold this handle and
    // check it before touching a marker.
    const engine::Handle<TestAds> self = HandleAs<TestAds>();
    if (engine::UiButton* b = btnShowBanner.Get()) b->AddListener([](engine::UiButton&) { API::Ins().ShowBanner(); });
    if (engine::UiButton* b = btnHideBanner.Get()) b->AddListener([](engine::UiButton&) { API::Ins().HideBanner(); });
    if (engine::UiButton* b = btnShowFull.Get())
        b->AddListener([self](engine::UiButton&) {
            API::Ins().ShowInterstitial([self] {
                if (TestAds* panel = self.Get())
                    if (engine::GameObject* marker = panel->completeFull.Get()) marker->SetActive(true);
            });
        });
    if (engine::UiButton* b = btnShowVideo.Get())
        b->AddListener([self](engine::UiButton&) {
            API::Ins().ShowRewardedVideo([self](bool rewarded) {
                if (TestAds* panel = self.Get()) panel->Mark(rewarded ? 0 : 1);
            });
        });
}

}  // namespace game
