#pragma once
// A panel for trying the facade's advert flows by hand: four buttons show and
// hide the banner, show an interstitial and show a rewarded video, and
// markers light up when the facade reports back. Markers are only ever
// switched on.
#include <vector>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/game_object.h"
#include "engine/schema.h"
#include "engine/ui_button.h"

namespace game {

class TestAds : public engine::Component {
public:
    static constexpr const char* kTypeName = "TestAds";
    static void Describe(engine::Schema& s) {
        s.Field("btnShowBanner", &TestAds::btnShowBanner)
            .Field("btnHideBanner", &TestAds::btnHideBanner)
            .Field("btnShowFull", &TestAds::btnShowFull)
            .Field("btnShowVideo", &TestAds::btnShowVideo)
            .Field("completeFull", &TestAds::completeFull)
            .Field("completeVideo", &TestAds::completeVideo);
    }

    engine::Handle<engine::UiButton> btnShowBanner;
    engine::Handle<engine::UiButton> btnHideBanner;
    engine::Handle<engine::UiButton> btnShowFull;
    engine::Handle<engine::UiButton> btnShowVideo;
    engine::Handle<engine::GameObject> completeFull;
    std::vector<engine::Handle<engine::GameObject>> completeVideo;  // [0] rewarded, [1] closed without

    void LoadShowFull();
    void Start() override;

private:
    void Mark(size_t videoIndex) const;
};

}  // namespace game
