#pragma once
// The adverts and analytics facade. No advert network is wired in yet: a
// small stand-in inside the facade loads no interstitial and no banner, and
// a rewarded video only when a test or the command line says one is ready
// (see SetRewardVideoReady and standInVideoReady). The game's callbacks
// always run one frame after the advert event, from the facade's routines,
// so a caller's continuation never runs inside the call that asked for it.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/routine.h"

namespace game {

class API : public engine::Component {
public:
    static constexpr const char* kTypeName = "API";
    static constexpr const char* kObjectName = "API";
    // The game's identifier in the application store, and the store's address.
    static constexpr const char* kApplicationId = "org.zarnoth.game";
    static constexpr const char* kStoreAddress = "https://store.zarnoth.org";

    // What a shown stand-in video delivers at the start of the next frame.
    enum class VideoOutcome : uint8_t {
        Rewarded,  // reward, then close
        Closed,    // closed before the reward
        Manual,    // nothing: the test delivers the advert events itself
    };

    // Whether a facade made from now on starts with a rewarded video ready
    // (the command line's switch; tests set it per facade instead).
    static inline bool standInVideoReady = false;

    // The live facade, made on an object of its own when there is none.
    static API& Ins();

    // Whether a rewarded video is loaded and can be shown.
    bool IsRewardVideoAvailable() const { return rewardVideoReady_ && !videoShowing_; }
    void SetRewardVideoReady(bool ready) { rewardVideoReady_ = ready; }
    void SetRewardVideoOutcome(VideoOutcome outcome) { videoOutcome_ = outcome; }

    // Shows an interstitial when one is loaded (the stand-in never has one);
    // onDone runs after it closes, or one frame later when none was shown.
    // A second call before then replaces the first callback.
    void ShowInterstitial(std::function<void()> onDone);
    // Shows the rewarded video when one is loaded; onResult learns whether
    // the reward was granted, one frame after the advert said so. Nothing is
    // reported when no video is loaded.
    void ShowRewardedVideo(std::function<void(bool)> onResult);
    // The banner: the stand-in has none to show or hide.
    void ShowBanner() {}
    void HideBanner() {}

    // Advert events, as the advert network reports them.
    void HandleRewardBasedVideoRewarded();
    void HandleRewardBasedVideoClosed();

    // Analytics: the event goes to the engine's log as
    // "[Analytics] <name>" or "[Analytics] <name> <param>=<value>".
    void LogEvent(std::string_view name);
    void LogEvent(std::string_view name, std::string_view param, std::string_view value);

    // Links: the stand-in opens nothing and logs "[Links] open <url>". Only
    // http, https and market links are accepted.
    void OpenURL(std::string_view url);

    // Interstitials and videos shown so far (a test's view of the stand-in).
    int interstitialRequests() const { return interstitialRequests_; }
    int videosShown() const { return videosShown_; }

    void Awake() override;

private:
    static engine::Routine InvokeInterstitialDone(engine::Handle<API> self);
    static engine::Routine InvokeRewardResult(engine::Handle<API> self, bool value);
    void StartCallbackRoutine(engine::Routine routine);

    std::function<void()> onInterstitialDone_;
    std::function<void(bool)> onRewardResult_;
    bool isWaitingReward_ = false;
    bool rewardVideoReady_ = false;
    bool videoShowing_ = false;
    VideoOutcome videoOutcome_ = VideoOutcome::Rewarded;
    int interstitialRequests_ = 0;
    int videosShown_ = 0;
};

}  // namespace game
