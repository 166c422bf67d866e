#pragma once
// The adverts facade. No advert network is wired in yet: no banner is ever
// made and no rewarded video is ever loaded, unless a test (or a tool) says a
// video is ready.
#include "engine/component.h"

namespace game {

class API : public engine::Component {
public:
    static constexpr const char* kTypeName = "API";
    static constexpr const char* kObjectName = "API";

    // The live facade, made on an object of its own when there is none.
    static API& Ins();

    // Whether a rewarded video is loaded and can be shown.
    bool IsRewardVideoAvailable() const { return rewardVideoReady_; }
    void SetRewardVideoReady(bool ready) { rewardVideoReady_ = ready; }
    // Hides the banner when one exists; there is none to hide yet.
    void HideBanner() {}

    void Awake() override;

private:
    bool rewardVideoReady_ = false;
};

}  // namespace game
