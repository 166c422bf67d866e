#pragma once
// What the game asks of an advertising service: a banner view at the bottom
// of the screen, interstitials, and one shared rewarded-video object. Every
// event is delivered through the world's callback queue at the start of a
// frame, never inside the call that caused it. Calls on an advert that was
// destroyed, or on an id that was never made, do nothing. Main thread only.
#include <cstdint>
#include <functional>
#include <string>

namespace platform {

using AdId = uint32_t;  // 0 is none

enum class AdSize : uint8_t {
    Standard,           // the service's standard banner
    FullWidthAdaptive,  // full width, height adapted to the screen
};

// The handlers an advert reports to; any may be empty.
struct AdEvents {
    std::function<void()> loaded;
    std::function<void()> failedToLoad;
    std::function<void()> opening;
    std::function<void()> closed;
    std::function<void()> leftApplication;
    std::function<void()> rewarded;  // rewarded video only
};

// The targeting of a load; the game only ever sends the default one.
struct AdRequest {};

class AdsSdk {
public:
    virtual ~AdsSdk() = default;

    virtual void Initialize(const std::string& applicationId) = 0;

    // The banner always sits at the bottom of the screen.
    virtual AdId CreateBanner(const std::string& adUnit, AdSize size, AdEvents events) = 0;
    virtual void LoadBanner(AdId banner, const AdRequest& request) = 0;
    virtual void ShowBanner(AdId banner) = 0;
    virtual void HideBanner(AdId banner) = 0;
    virtual void DestroyBanner(AdId banner) = 0;

    virtual AdId CreateInterstitial(const std::string& adUnit, AdEvents events) = 0;
    virtual void LoadInterstitial(AdId interstitial, const AdRequest& request) = 0;
    virtual bool IsInterstitialLoaded(AdId interstitial) const = 0;
    virtual void ShowInterstitial(AdId interstitial) = 0;
    virtual void DestroyInterstitial(AdId interstitial) = 0;

    // The one rewarded-video object of the service; its handlers are set once.
    virtual AdId RewardedVideo() = 0;
    virtual void SetRewardedVideoEvents(AdEvents events) = 0;
    virtual void LoadRewardedVideo(const AdRequest& request, const std::string& adUnit) = 0;
    virtual bool IsRewardedVideoLoaded() const = 0;
    virtual void ShowRewardedVideo() = 0;
};

}  // namespace platform
