#pragma once
// The adverts and analytics facade: the one component through which the game
// shows banners, interstitials and rewarded videos and logs analytics events.
// Every advert action sits behind a few rules: interstitials are spaced on
// the game clock, each kind of advert stops being requested after a daily
// number of clicks on it, and the game's callbacks always run one frame after
// the advert event, from the facade's own routines, never inside it.
//
// It talks to the platform's advert, analytics, remote-settings and date
// services (platform/); when the app or a test installed none, the facade
// makes its own stand-ins, which load no advert until told to.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/routine.h"
#include "engine/schema.h"
#include "platform/ads_sdk.h"
#include "platform/analytics_sdk.h"
#include "services/api_info.h"

namespace platform {
class FileAnalytics;
class RemoteSettings;
class StandInAds;
}  // namespace platform

namespace game {

class API : public engine::Component {
public:
    static constexpr const char* kTypeName = "API";
    static constexpr const char* kObjectName = "API";
    // The game's identifier in the application store, and the store's address.
    static constexpr const char* kApplicationId = "org.zarnoth.game";
    static constexpr const char* kStoreAddress = "https://store.zarnoth.org";
    static constexpr const char* kClickCountBannerKey = "APIcountClickBanner";
    static constexpr const char* kClickCountInterstitialKey = "APIcountClickInterstitial";
    static constexpr const char* kClickCountVideoKey = "APIcountClickVideo";
    static constexpr const char* kResetClickAdsKey = "ResetClickAds";
    static constexpr const char* kNeverReset = "aaa";
    static constexpr const char* kGiftCodeKeyPrefix = "MyAPIGiftCode";

    static void Describe(engine::Schema& s);

    // --- settings (from the scene) --------------------------------------------
    bool isStartBanner = false;
    bool isAutoLoadInterstitial = true;
    APIInfo apiAndroidInfo;
    bool isUsingEngineRemoteSettings = false;
    bool isUsingSdkRemoteConfig = false;
    std::string KeyAndroid = "APIInfo_android";
    std::string URL_MORE_ANDROID = std::string(kStoreAddress) + "/developer?id=";

    // --- run-time state --------------------------------------------------------
    std::optional<APIInfo> apiInfo;  // none until the component starts
    platform::AdId bannerView = 0;
    platform::AdId interstitial = 0;
    platform::AdId rewardBasedVideo = 0;
    std::function<void()> onInterstitialDone;
    std::function<void(bool)> onRewardResult;
    float lastInterstitialTime = 0;
    bool isWaitingReward = false;
    bool isBannerLoaded = false;
    bool isBannerOpened = false;
    bool isInterstitialOpened = false;
    bool isVideoOpened = false;
    int maxVideoLoadRetry = 1;
    int videoLoadRetry = 0;
    // The gift-code table as JSON text; nothing in the game fills it.
    std::optional<std::string> giftCodeJson;

    // Whether a facade that makes its own advert stand-in lets it load
    // rewarded videos, and banners and interstitials (the command line).
    static inline bool standInVideoReady = false;
    static inline bool standInAdvertsReady = false;

    // The live facade, made on an object of its own when there is none.
    static API& Ins();

    // --- start-up ---------------------------------------------------------------
    void LoadRemoteSettings();
    void InitAds();
    void ResetClickCountsDaily();

    // --- the daily click caps ------------------------------------------------------
    int32_t GetClickCountBanner() const;
    void SetClickCountBanner(int32_t count);
    int32_t GetClickCountInterstitial() const;
    void SetClickCountInterstitial(int32_t count);
    int32_t GetClickCountVideo() const;
    void SetClickCountVideo(int32_t count);
    bool CanRequestBanner() const;
    bool CanRequestInterstitial() const;
    bool CanRequestVideo() const;

    // --- adverts ---------------------------------------------------------------------
    // Shows a loaded interstitial when the spacing allows; onDone (may be none)
    // runs after it closes, or one frame later when none was shown. A second
    // call before then replaces the first callback.
    void ShowInterstitial(std::function<void()> onDone);
    void RequestInterstitial();
    bool CanShowFull() const;
    void ShowBanner();
    void HideBanner();
    void RequestBanner();
    // Shows the rewarded video when one is loaded; onResult learns whether the
    // reward was granted, one frame after the advert said so. Nothing is
    // reported when no video is loaded.
    void ShowRewardedVideo(std::function<void(bool)> onResult);
    bool IsRewardVideoAvailable() const;
    void RequestRewardBasedVideo();

    // --- what the advert service reports ------------------------------------------------
    void HandleBannerLoaded();
    void HandleBannerFailedToLoad();
    void HandleBannerOpened();
    void HandleBannerLeftApplication();
    void HandleBannerClosed();
    void HandleInterstitialOpened();
    void HandleInterstitialClosed();
    void HandleInterstitialLeftApplication();
    void HandleRewardBasedVideoLoaded();
    void HandleRewardBasedVideoFailedToLoad();
    void HandleRewardBasedVideoRewarded();
    void HandleRewardBasedVideoClosed();
    void HandleRewardBasedVideoLeftApplication();
    void HandleRewardBasedVideoOpened();

    // --- analytics ---------------------------------------------------------------------
    void LogEvent(std::string_view name);
    void LogEvent(std::string_view name, std::string_view param, std::string_view value);

    // --- links -----------------------------------------------------------------------
    // Links go to the platform's URL opener (the desktop's in a window run, a
    // recording stand-in headless), logged "[Links] open <url>". Only http,
    // https and market links are accepted.
    void OpenURL(std::string_view url);
    void MoreGame();
    void RateApp();

    // --- gift codes --------------------------------------------------------------------
    // Exactly one of the two runs, one frame after the call: onSuccess with the
    // JSON of the first table entry whose key is exactly `code`, when that code
    // was not claimed on this device before (it is claimed now); else onFail.
    void CheckGiftCode(std::string code, std::function<void(std::string)> onSuccess, std::function<void()> onFail);
    std::string GetExampleGiftCode() const;
    bool MarkGiftCodeUsed(const std::string& code);
    // CheckGiftCode, then pays the entry's coins; the claim and the coins
    // reach the preferences file in one transaction, at once. onDone (may be
    // none) learns whether anything was paid.
    void RedeemGiftCode(std::string code, std::function<void(bool)> onDone);

    // --- sharing and the platform ------------------------------------------------------
    // On the desktop there is no share sheet: the game's store link goes on
    // the clipboard, and the log says so.
    void ShareApp();
    // The desktop build is neither phone platform.
    static bool IsAndroid() { return false; }
    static bool IsIOS() { return false; }
    // Whether the screen is taller than wide.
    bool IsPortrail() const;
    // The store's web page of the game.
    static std::string StoreWebLink();

    // Calls of ShowInterstitial so far (a test's view of the facade).
    int interstitialRequests() const { return interstitialRequests_; }
    // The advert stand-in this facade made for itself, if it did.
    platform::StandInAds* standInAds() const { return ownAds_.get(); }

    API();
    ~API() override;
    void Awake() override;
    void Start() override;

private:
    static engine::Routine InvokeInterstitialDone(engine::Handle<API> self);
    static engine::Routine InvokeRewardResult(engine::Handle<API> self, bool value);
    static engine::Routine CheckGiftCodeRoutine(engine::Handle<API> self, std::string code,
                                                std::function<void(std::string)> onSuccess, std::function<void()> onFail);
    void StartCallbackRoutine(engine::Routine routine);
    platform::AdsSdk& ads();
    platform::AdEvents Events(void (API::*loaded)(), void (API::*failed)(), void (API::*opening)(),
                              void (API::*closed)(), void (API::*left)(), void (API::*rewarded)());
    int32_t ReadCount(const char* key) const;
    void WriteCount(const char* key, int32_t count);
    float GameClock() const;

    std::unique_ptr<platform::StandInAds> ownAds_;
    std::unique_ptr<platform::FileAnalytics> ownAnalytics_;
    bool woken_ = false;
    int interstitialRequests_ = 0;
};

}  // namespace game
