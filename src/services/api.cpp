/*
 * Runs the adverts, analytics, store links and gift codes behind one component that lives for the
 * whole run. Start picks the settings and InitAds puts them to use; until apiInfo is filled, the
 * CanRequest checks refuse and no advert is requested. The advert service reports back through the
 * Handle methods, which update the open and loaded flags, count clicks and request the next
 * advert. Results for the game go through routines that wait a frame and then take the stored
 * callback out, so each callback runs at most once. Click counts, the day they belong to and
 * claimed gift codes are kept in the preferences.
 */
#include "services/api.h"

#include <limits>
#include <string>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/preferences.h"
#include "engine/routine_host.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "platform/date_provider.h"
#include "platform/file_analytics.h"
#include "platform/platform_services.h"
#include "platform/remote_settings.h"
#include "platform/stand_in_ads.h"
#include "services/gift_codes.h"
#include "shell/game_manager.h"
#include "platform/system_links.h"
#include "shell/scene_singleton.h"
#include "shell/text_util.h"

namespace game {

namespace {
// A local static is built on first use, so it is ready whichever caller comes first.
SceneSingleton<API>& Current() {
    static SceneSingleton<API> current;
    return current;
}
}  // namespace

void API::Describe(engine::Schema& s) {
    s.Field("isStartBanner", &API::isStartBanner)
        .Field("isAutoLoadInterstitial", &API::isAutoLoadInterstitial)
        .Field("apiAndroidInfo", &API::apiAndroidInfo)
        .Field("isUsingEngineRemoteSettings", &API::isUsingEngineRemoteSettings)
        .Field("isUsingSdkRemoteConfig", &API::isUsingSdkRemoteConfig)
        .Field("KeyAndroid", &API::KeyAndroid)
        .Field("URL_MORE_ANDROID", &API::URL_MORE_ANDROID);
}

// Constructor and destructor are defined here because the header only forward-declares the types
// its unique_ptr members own; destroying them needs the full types included above.
API::API() = default;
API::~API() = default;

// Goes through the same holder that Awake claims, so callers and the scene's own component agree
// on one facade.
API& API::Ins() { return Current().GetOrMake(kObjectName); }

// One facade for the whole run: its counters and loaded adverts outlive the
// scene that brought it.
void API::Awake() { woken_ = Current().ClaimForTheRun(this); }

void API::Start() {
    // A component whose claim in Awake was turned down takes no settings and starts no adverts.
    if (!woken_) return;
    if (isUsingEngineRemoteSettings) {
        LoadRemoteSettings();
        InitAds();
    } else if (isUsingSdkRemoteConfig) {
        // Settings would come from the advert service's own remote config,
        // which nothing here fetches: the facade stays without settings.
        return;
    } else {
        apiInfo = apiAndroidInfo;
        InitAds();
    }
}

platform::AdsSdk& API::ads() {
    if (platform::AdsSdk* installed = platform::PlatformServices::Current().ads) return *installed;
    if (!ownAds_) {
        ownAds_ = std::make_unique<platform::StandInAds>(gameObject().world());
        ownAds_->SetLoadsSucceed(platform::AdKind::Video, standInVideoReady);
        ownAds_->SetLoadsSucceed(platform::AdKind::Banner, standInAdvertsReady);
        ownAds_->SetLoadsSucceed(platform::AdKind::Interstitial, standInAdvertsReady);
    }
    return *ownAds_;
}

float API::GameClock() const { return gameObject().world().time().time(); }

// --- start-up ----------------------------------------------------------------------

void API::LoadRemoteSettings() {
    // Remote text that is present but unreadable throws before apiInfo is assigned, so a bad text
    // never leaves half-read settings behind. Without a remote service the text is empty and the
    // built-in settings are taken without a warning.
    const platform::RemoteSettings* remote = platform::PlatformServices::Current().remoteSettings;
    const std::string text = remote ? remote->GetString(KeyAndroid) : std::string();
    if (!text.empty()) {
        try {
            apiInfo = APIInfo::FromJson(text, remote->source(), KeyAndroid);
        } catch (const engine::LoadError& e) {
            engine::Log::Warning(std::string("remote settings: ") + e.what() + "; using the built-in advert settings");
        }
    } else if (remote && remote->fileTaken()) {
        engine::Log::Warning("remote settings: " + remote->source() + ": /" + KeyAndroid +
                             ": missing; using the built-in advert settings");
    }
    // The failure cases above all end here with apiInfo still empty and fall back to the scene's
    // settings.
    if (!apiInfo) apiInfo = apiAndroidInfo;
}

// The order matters: the daily reset comes before the requests because they check the click
// counts, and the video's id and events are set before its first load, so that the request is not
// turned away and its outcome reaches the handlers.
void API::InitAds() {
    if (!apiInfo) return;
    ResetClickCountsDaily();
    // Backdates the last showing by one full interval so the first interstitial need not wait.
    // With the clock at 5 and an interval of 60 this stores -55, and CanShowFull then finds 5 -
    // (-55) = 60, which is enough.
    lastInterstitialTime = GameClock() - float(apiInfo->timeInterstitial);
    platform::AdsSdk& sdk = ads();
    if (!apiInfo->ID_APP.empty()) sdk.Initialize(apiInfo->ID_APP);
    rewardBasedVideo = sdk.RewardedVideo();
    sdk.SetRewardedVideoEvents(Events(&API::HandleRewardBasedVideoLoaded, &API::HandleRewardBasedVideoFailedToLoad,
                                      &API::HandleRewardBasedVideoOpened, &API::HandleRewardBasedVideoClosed,
                                      &API::HandleRewardBasedVideoLeftApplication,
                                      &API::HandleRewardBasedVideoRewarded));
    RequestRewardBasedVideo();
    if (isStartBanner) ShowBanner();
    if (isAutoLoadInterstitial) RequestInterstitial();
}

// Starts the three click counts afresh once per calendar day. On a first run the stored text is
// the kNeverReset default, which differs from today's text; a stored text that gives no date does
// not hold the reset back either.
void API::ResetClickCountsDaily() {
    engine::Preferences* prefs = gameObject().world().preferences();
    if (!prefs) return;
    const platform::CalendarDay today = platform::DateProvider::Today();
    const std::string stored = prefs->GetString(kResetClickAdsKey, kNeverReset);
    const std::string todayText = platform::DateProvider::ShortText(today);
    if (stored == todayText) return;
    // A clock set back (by hand, or to win more adverts) must not hand out a
    // fresh day: the counters wait for a day after the one they count.
    if (auto last = platform::DateProvider::Parse(stored); last && *last > today) return;
    SetClickCountBanner(0);
    SetClickCountInterstitial(0);
    SetClickCountVideo(0);
    prefs->SetString(kResetClickAdsKey, todayText);
}

// --- the caps ------------------------------------------------------------------------

int32_t API::ReadCount(const char* key) const {
    engine::Preferences* prefs = gameObject().world().preferences();
    // Not a number, or below zero: someone edited the file; count from 0.
    const int32_t n = prefs ? prefs->GetInt(key, 0) : 0;
    return n < 0 ? 0 : n;
}

// Without preferences the count is dropped, and ReadCount then reports 0.
void API::WriteCount(const char* key, int32_t count) {
    if (engine::Preferences* prefs = gameObject().world().preferences()) prefs->SetInt(key, count);
}

int32_t API::GetClickCountBanner() const { return ReadCount(kClickCountBannerKey); }
void API::SetClickCountBanner(int32_t count) { WriteCount(kClickCountBannerKey, count); }
int32_t API::GetClickCountInterstitial() const { return ReadCount(kClickCountInterstitialKey); }
void API::SetClickCountInterstitial(int32_t count) { WriteCount(kClickCountInterstitialKey, count); }
int32_t API::GetClickCountVideo() const { return ReadCount(kClickCountVideoKey); }
void API::SetClickCountVideo(int32_t count) { WriteCount(kClickCountVideoKey, count); }

// Without settings (the component has not started, or waits for a remote
// config that never comes) nothing is requested.
bool API::CanRequestBanner() const { return apiInfo && GetClickCountBanner() < apiInfo->maxClickBanner; }
// The cap is the first count that refuses: with maxClickFull at 3, counts 0 to 2 still allow a
// request and 3 does not. A cap of 0 turns this kind of advert off.
bool API::CanRequestInterstitial() const { return apiInfo && GetClickCountInterstitial() < apiInfo->maxClickFull; }
bool API::CanRequestVideo() const { return apiInfo && GetClickCountVideo() < apiInfo->maxClickVideo; }

namespace {
// Stays at the largest value instead of adding one, since signed overflow is undefined and a
// wrapped negative count would be read back as 0, lifting the cap.
int32_t OneMore(int32_t n) { return n == std::numeric_limits<int32_t>::max() ? n : n + 1; }
}  // namespace

// --- SDK plumbing ----------------------------------------------------------------------

platform::AdEvents API::Events(void (API::*loaded)(), void (API::*failed)(), void (API::*opening)(),
                               void (API::*closed)(), void (API::*left)(), void (API::*rewarded)()) {
    // The advert service keeps these callbacks and may call them late, so they hold a handle, not
    // a raw pointer; once the facade is gone they do nothing.
    const engine::Handle<API> self = HandleAs<API>();
    auto bind = [self](void (API::*handler)()) -> std::function<void()> {
        // An event without a handler becomes an empty function, not a wrapper around a null member
        // pointer.
        if (!handler) return nullptr;
        return [self, handler] {
            if (API* api = self.Get()) (api->*handler)();
        };
    };
    return platform::AdEvents{bind(loaded), bind(failed), bind(opening), bind(closed), bind(left), bind(rewarded)};
}

void API::StartCallbackRoutine(engine::Routine routine) {
    // A facade whose object someone switched off must still hand control
    // back, or a panel waiting on it would hang.
    if (isActiveAndEnabled())
        StartRoutine(std::move(routine));
    else
        engine::StartPersistentRoutine(gameObject().world(), std::move(routine));
}

// --- interstitial ----------------------------------------------------------------------

void API::RequestInterstitial() {
    if (!CanRequestInterstitial()) return;
    platform::AdsSdk& sdk = ads();
    // A loaded interstitial is kept for the next showing. One that is not loaded, whether shown
    // already, failed or still loading, is destroyed before its id is overwritten, as the id is
    // the only hold on it.
    if (interstitial) {
        if (sdk.IsInterstitialLoaded(interstitial)) return;
        sdk.DestroyInterstitial(interstitial);
    }
    // No failure handler is bound: an interstitial that failed to load is noticed by the loaded
    // checks here and in ShowInterstitial.
    interstitial = sdk.CreateInterstitial(TextUtil::RemoveCarriageReturns(apiInfo->ID_FULL),
                                          Events(nullptr, nullptr, &API::HandleInterstitialOpened,
                                                 &API::HandleInterstitialClosed,
                                                 &API::HandleInterstitialLeftApplication, nullptr));
    sdk.LoadInterstitial(interstitial, platform::AdRequest{});
}

bool API::CanShowFull() const {
    // Measured on the world's game clock, from the moment the last interstitial was shown and not
    // from when it closed.
    return apiInfo && GameClock() - lastInterstitialTime >= float(apiInfo->timeInterstitial);
}

void API::ShowInterstitial(std::function<void()> onDone) {
    ++interstitialRequests_;
    // Stored before anything is shown, because HandleInterstitialClosed starts the routine that
    // picks it up.
    onInterstitialDone = std::move(onDone);
    if (interstitial && ads().IsInterstitialLoaded(interstitial) && CanShowFull()) {
        lastInterstitialTime = GameClock();
        ads().ShowInterstitial(interstitial);
        return;
    }
    // Nothing could be shown, so the callback is sent on its way at once; a caller that waits for
    // it continues either way.
    StartCallbackRoutine(InvokeInterstitialDone(HandleAs<API>()));
}

void API::HandleInterstitialOpened() {
    isInterstitialOpened = true;
    LogEvent("full_open");
}

void API::HandleInterstitialClosed() {
    isInterstitialOpened = false;
    // Requests the replacement straight away, so it has the time until the next showing to load.
    if (isAutoLoadInterstitial) RequestInterstitial();
    StartCallbackRoutine(InvokeInterstitialDone(HandleAs<API>()));
}

void API::HandleInterstitialLeftApplication() {
    // Leaving the application counts as a click only while the advert is open.
    if (!isInterstitialOpened) return;
    SetClickCountInterstitial(OneMore(GetClickCountInterstitial()));
    LogEvent("full_click");
}

// Static and given a handle, since the facade may be destroyed during the frame it waits; a member
// routine would come back to a dead object.
engine::Routine API::InvokeInterstitialDone(engine::Handle<API> self) {
    co_await engine::NextFrame();
    API* api = self.Get();
    if (!api || !api->onInterstitialDone) co_return;
    // The callback is moved out and the field cleared before the call. The callback may itself
    // call ShowInterstitial, and clearing afterwards would wipe the new callback it had just
    // stored. A second routine finds the field empty and ends.
    std::function<void()> done = std::move(api->onInterstitialDone);
    api->onInterstitialDone = nullptr;
    done();
}

// --- banner ------------------------------------------------------------------------------

void API::ShowBanner() {
    if (!CanRequestBanner()) return;
    isBannerLoaded = false;
    // The first showing has to create the banner; HandleBannerLoaded then sets the loaded flag
    // when the service reports it.
    if (!bannerView) {
        RequestBanner();
        return;
    }
    isBannerLoaded = true;
    ads().ShowBanner(bannerView);
}

void API::RequestBanner() {
    if (!CanRequestBanner()) return;
    platform::AdsSdk& sdk = ads();
    // The old banner goes first, because its id is about to be overwritten and nothing could hide
    // or destroy it afterwards.
    if (bannerView) sdk.DestroyBanner(bannerView);
    const platform::AdSize size =
        apiInfo->bannerType == BannerType::SmartBanner ? platform::AdSize::FullWidthAdaptive : platform::AdSize::Standard;
    bannerView = sdk.CreateBanner(TextUtil::RemoveCarriageReturns(apiInfo->ID_BANNER), size,
                                  Events(&API::HandleBannerLoaded, &API::HandleBannerFailedToLoad,
                                         &API::HandleBannerOpened, &API::HandleBannerClosed,
                                         &API::HandleBannerLeftApplication, nullptr));
    sdk.LoadBanner(bannerView, platform::AdRequest{});
}

void API::HideBanner() {
    if (!bannerView) return;
    // A banner that never loaded is thrown away; the id stays, and the
    // advert service ignores calls on it.
    if (isBannerLoaded)
        ads().HideBanner(bannerView);
    else
        ads().DestroyBanner(bannerView);
}

void API::HandleBannerLoaded() { isBannerLoaded = true; }
void API::HandleBannerFailedToLoad() { isBannerLoaded = false; }

void API::HandleBannerOpened() {
    isBannerOpened = true;
    LogEvent("banner_open");
}

void API::HandleBannerClosed() { isBannerOpened = false; }

void API::HandleBannerLeftApplication() {
    if (!isBannerOpened) return;
    LogEvent("banner_click");
    // The click is counted before the cap is checked, so the click that reaches the cap also
    // removes the banner. With a cap of 2, the second click raises the count from 1 to 2,
    // CanRequestBanner refuses and the banner is hidden.
    SetClickCountBanner(OneMore(GetClickCountBanner()));
    if (!CanRequestBanner()) HideBanner();
}

// --- rewarded video ----------------------------------------------------------------------

bool API::IsRewardVideoAvailable() const {
    if (!rewardBasedVideo) return false;
    if (platform::AdsSdk* installed = platform::PlatformServices::Current().ads) return installed->IsRewardedVideoLoaded();
    return ownAds_ && ownAds_->IsRewardedVideoLoaded();
}

void API::RequestRewardBasedVideo() {
    // Every video request passes this check, so once the day's clicks are used up the reloads
    // after a reward, a close or a failure stop too.
    if (!CanRequestVideo()) return;
    if (!rewardBasedVideo || ads().IsRewardedVideoLoaded()) {
        engine::Log::Info("video has loaded");
        return;
    }
    ads().LoadRewardedVideo(platform::AdRequest{}, TextUtil::RemoveCarriageReturns(apiInfo->ID_REWARD));
}

void API::HandleRewardBasedVideoLoaded() {
    videoLoadRetry = 0;
    engine::Log::Info("video_loaded");
}

void API::HandleRewardBasedVideoFailedToLoad() {
    // With maxVideoLoadRetry at 1, the first failure raises the counter to 1 and requests again,
    // and a second failure stops. Only a successful load puts the counter back to 0, so failures
    // cannot turn into an endless chain of requests.
    if (videoLoadRetry >= maxVideoLoadRetry) return;
    ++videoLoadRetry;
    RequestRewardBasedVideo();
}

void API::HandleRewardBasedVideoOpened() {
    isVideoOpened = true;
    LogEvent("video_open");
}

void API::HandleRewardBasedVideoLeftApplication() {
    if (!isVideoOpened) return;
    SetClickCountVideo(OneMore(GetClickCountVideo()));
    LogEvent("video_click");
}

void API::ShowRewardedVideo(std::function<void(bool)> onResult) {
    // The callback and the waiting flag are set before the advert is shown, as the reward and
    // close handlers rely on both.
    onRewardResult = std::move(onResult);
    isWaitingReward = true;
    if (rewardBasedVideo && ads().IsRewardedVideoLoaded()) ads().ShowRewardedVideo();
}

void API::HandleRewardBasedVideoRewarded() {
    // Cleared first so that the close event following the reward does not also start a routine
    // reporting false.
    isWaitingReward = false;
    isVideoOpened = false;
    RequestRewardBasedVideo();
    StartCallbackRoutine(InvokeRewardResult(HandleAs<API>(), true));
}

void API::HandleRewardBasedVideoClosed() {
    isVideoOpened = false;
    RequestRewardBasedVideo();
    // Still waiting at this point means that no reward was reported before the close, so the
    // result is false.
    if (isWaitingReward) StartCallbackRoutine(InvokeRewardResult(HandleAs<API>(), false));
}

engine::Routine API::InvokeRewardResult(engine::Handle<API> self, bool value) {
    co_await engine::NextFrame();
    API* api = self.Get();
    // Only the first result to arrive reaches the callback.
    if (!api || !api->onRewardResult) co_return;
    // Moved out and cleared before the call for the same reason as the interstitial callback: the
    // receiver may ask for another video at once.
    std::function<void(bool)> result = std::move(api->onRewardResult);
    api->onRewardResult = nullptr;
    result(value);
}

// --- analytics -----------------------------------------------------------------------------

void API::LogEvent(std::string_view name) { LogEvent(name, {}, {}); }

void API::LogEvent(std::string_view name, std::string_view param, std::string_view value) {
    platform::AnalyticsSdk* sink = platform::PlatformServices::Current().analytics;
    // An installed analytics service is preferred; the file-based one is made on the first event
    // that finds none and kept for later events.
    if (!sink) {
        if (!ownAnalytics_) ownAnalytics_ = std::make_unique<platform::FileAnalytics>();
        sink = ownAnalytics_.get();
    }
    platform::AnalyticsParameters parameters;
    // With an empty parameter name the value is dropped too, which is how the one-argument form
    // logs a bare event.
    if (!param.empty()) parameters.emplace_back(std::string(param), std::string(value));
    // Stamped with unscaled time, so slowing or pausing the game through its time scale does not
    // bend the event times.
    sink->LogEvent(name, parameters, gameObject().world().time().unscaledTimeAsDouble());
}

// --- links ------------------------------------------------------------------------------------

void API::OpenURL(std::string_view url) {
    const bool allowed = url.starts_with("https://") || url.starts_with("http://") || url.starts_with("market://");
    if (!allowed) {
        engine::Log::Warning("[Links] refused to open '" + std::string(url) + "': only http, https and market links");
        return;
    }
    engine::Log::Info("[Links] open " + std::string(url));
    platform::SystemLinks::Current().OpenUrl(std::string(url));
}

void API::MoreGame() { OpenURL(URL_MORE_ANDROID); }

void API::RateApp() { OpenURL(std::string("market://details?id=") + kApplicationId); }

// --- gift codes -------------------------------------------------------------------------------

bool API::MarkGiftCodeUsed(const std::string& code) {
    engine::Preferences* prefs = gameObject().world().preferences();
    if (!prefs) return false;  // nowhere to remember the claim: never give it
    const std::string key = kGiftCodeKeyPrefix + code;
    if (prefs->HasKey(key)) return false;
    prefs->SetInt(key, 1);
    return true;
}

std::string API::GetExampleGiftCode() const {
    MyGiftCodeInfos example;
    example.list.push_back({"WELCOME1000", {{"COIN", "1000"}, {"HEART", "1"}}});
    example.list.push_back({"SPACE2000", {{"HEART", "2"}, {"COIN", "2000"}}});
    return example.ToJson();
}

void API::CheckGiftCode(std::string code, std::function<void(std::string)> onSuccess, std::function<void()> onFail) {
    // The strings and callbacks are moved into the routine's own parameters, because the routine
    // outlives this call and references would dangle after its first wait.
    StartCallbackRoutine(CheckGiftCodeRoutine(HandleAs<API>(), std::move(code), std::move(onSuccess), std::move(onFail)));
}

engine::Routine API::CheckGiftCodeRoutine(engine::Handle<API> self, std::string code,
                                          std::function<void(std::string)> onSuccess, std::function<void()> onFail) {
    co_await engine::NextFrame();
    API* api = self.Get();
    auto fail = [&] {
        if (onFail) onFail();
    };
    // No table at all is treated like an unknown code: onFail runs and nothing is claimed.
    if (!api || !api->giftCodeJson || api->giftCodeJson->empty()) co_return fail();
    MyGiftCodeInfos table;
    try {
        table = MyGiftCodeInfos::FromJson(*api->giftCodeJson);
    } catch (const engine::LoadError& e) {
        engine::Log::Warning(std::string(e.what()) + "; no gift code is given");
        co_return fail();
    }
    for (const MyGiftCodeInfo& entry : table.list) {
        // Codes must match exactly, including upper and lower case.
        if (entry.key != code) continue;
        // The first entry with the code decides: once it is claimed, its
        // namesakes further down cannot be claimed either.
        if (api->MarkGiftCodeUsed(code) && onSuccess) {
            onSuccess(entry.ToJson());
            co_return;
        }
        break;
    }
    fail();
}

void API::RedeemGiftCode(std::string code, std::function<void(bool)> onDone) {
    const engine::Handle<API> self = HandleAs<API>();
    // Both callbacks need onDone, so each keeps its own copy.
    auto paid = [self, onDone](std::string entryJson) {
        API* api = self.Get();
        int64_t coins = 0;
        MyGiftCodeInfo entry;
        // The entry is the facade's own JSON of a checked table entry.
        const engine::Json j = engine::Json::parse(entryJson, nullptr, false);
        if (j.is_object() && j.contains("datas")) {
            // Several COIN lines in one entry add up: 1500 and 500 pay 2000. Other types are
            // logged and pay nothing.
            for (const engine::Json& d : j["datas"]) {
                if (d.value("Type", "") == "COIN")
                    coins += std::stoll(d.value("Value", "0"));
                else
                    engine::Log::Info("gift code: the game keeps no hearts outside a run; only coins are paid");
            }
        }
        // The sum is kept in 64 bits and cut to the 32-bit range for ChangeCoin, so a total of
        // 3000000000 pays 2147483647 instead of wrapping to a negative amount.
        GameManager::Instance().ChangeCoin(int32_t(std::min<int64_t>(coins, std::numeric_limits<int32_t>::max())));
        // The claim and the coins go to the file together, now: a kill
        // after this leaves both, a kill before it neither.
        if (api)
            if (engine::Preferences* prefs = api->gameObject().world().preferences()) prefs->EndFrame();
        if (onDone) onDone(true);
    };
    CheckGiftCode(std::move(code), paid, [onDone] {
        if (onDone) onDone(false);
    });
}

}  // namespace game
