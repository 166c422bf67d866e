#pragma once
// The advertising stand-in. Loads succeed or fail by a script (what a load
// gives by default, and a number of loads that fail first); a shown
// interstitial or rewarded video is a full-screen panel over the game with a
// short countdown on the real clock and a close button, and a loaded banner
// is a strip at the bottom of the screen. Tapping the advert itself is the
// player leaving the game through it, which the game counts as a click.
//
// The panel's objects are "AdvertScreen" (with "AdvertVisit", the advert
// body, "AdvertCountdown" and "AdvertClose") and "AdvertBanner", so a
// scripted run clicks them by name like any button.
#include <array>
#include <map>
#include <memory>
#include <string>

#include "engine/handle.h"
#include "platform/ads_sdk.h"

namespace engine {
class GameObject;
class UiButton;
class UiText;
class World;
}  // namespace engine

namespace platform {

enum class AdKind : uint8_t { Banner, Interstitial, Video };

class StandInAds final : public AdsSdk {
public:
    static constexpr float kCountdownSeconds = 3;
    static constexpr int kSortingOrder = 30000;

    explicit StandInAds(engine::World& world);
    ~StandInAds() override;
    StandInAds(const StandInAds&) = delete;
    StandInAds& operator=(const StandInAds&) = delete;

    // --- the script ---------------------------------------------------------
    // What a load of this kind gives once the failures below are used up
    // (at first: nothing loads).
    void SetLoadsSucceed(AdKind kind, bool succeed) { succeed_[size_t(kind)] = succeed; }
    // The next `count` loads of this kind fail, whatever the default.
    void FailNextLoads(AdKind kind, int count) { failNext_[size_t(kind)] = count < 0 ? 0 : count; }
    void SetCountdownSeconds(float seconds) { countdown_ = seconds < 0 ? 0 : seconds; }

    // --- what happened -------------------------------------------------------
    int loadsAsked(AdKind kind) const { return loadsAsked_[size_t(kind)]; }
    int shown(AdKind kind) const { return shown_[size_t(kind)]; }
    const std::string& applicationId() const { return applicationId_; }
    bool bannerVisible() const;
    // The kind on screen full-size, if any.
    bool advertOnScreen() const { return showing_ != Showing::None; }

    // --- the player, on the advert (the panel's buttons call these) ----------
    void TapAdvert();
    void CloseAdvert();
    void TapBanner();

    // --- AdsSdk ---------------------------------------------------------------
    void Initialize(const std::string& applicationId) override { applicationId_ = applicationId; }
    AdId CreateBanner(const std::string& adUnit, AdSize size, AdEvents events) override;
    void LoadBanner(AdId banner, const AdRequest& request) override;
    void ShowBanner(AdId banner) override;
    void HideBanner(AdId banner) override;
    void DestroyBanner(AdId banner) override;
    AdId CreateInterstitial(const std::string& adUnit, AdEvents events) override;
    void LoadInterstitial(AdId interstitial, const AdRequest& request) override;
    bool IsInterstitialLoaded(AdId interstitial) const override;
    void ShowInterstitial(AdId interstitial) override;
    void DestroyInterstitial(AdId interstitial) override;
    AdId RewardedVideo() override { return kVideoId; }
    void SetRewardedVideoEvents(AdEvents events) override { video_.events = std::move(events); }
    void LoadRewardedVideo(const AdRequest& request, const std::string& adUnit) override;
    bool IsRewardedVideoLoaded() const override { return video_.loaded; }
    void ShowRewardedVideo() override;

private:
    static constexpr AdId kVideoId = 1;
    enum class Showing : uint8_t { None, Interstitial, Video };
    struct Advert {
        std::string unit;
        AdEvents events;
        bool loaded = false;
        bool hidden = false;
        bool destroyed = false;
    };

    bool NextLoadSucceeds(AdKind kind);
    // Runs `fn` at the start of a frame unless this stand-in is gone by then.
    void Post(std::function<void()> fn);
    void Deliver(const std::function<void()>& handler);
    void Load(AdKind kind, AdId id);
    Advert* Find(std::map<AdId, Advert>& in, AdId id);
    void BeginShow(Showing what);
    void Tick();
    void Refresh();
    void BuildOverlay();

    engine::World& world_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    std::array<bool, 3> succeed_{};
    std::array<int, 3> failNext_{};
    std::array<int, 3> loadsAsked_{};
    std::array<int, 3> shown_{};
    float countdown_ = kCountdownSeconds;
    std::string applicationId_;
    AdId nextId_ = kVideoId + 1;
    std::map<AdId, Advert> banners_;
    std::map<AdId, Advert> interstitials_;
    Advert video_;
    AdId latestBanner_ = 0;

    Showing showing_ = Showing::None;
    AdId showingId_ = 0;
    double showStarted_ = 0;
    bool rewardGiven_ = false;

    engine::Handle<engine::GameObject> overlay_;
    engine::Handle<engine::GameObject> screen_;
    engine::Handle<engine::GameObject> banner_;
    engine::Handle<engine::UiText> countdownText_;
    engine::Handle<engine::UiButton> closeButton_;
};

}  // namespace platform
