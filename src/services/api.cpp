#include "services/api.h"

#include <string>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/routine_host.h"
#include "engine/world.h"
#include "shell/scene_singleton.h"

namespace game {

namespace {
SceneSingleton<API>& Current() {
    static SceneSingleton<API> current;
    return current;
}
}  // namespace

API& API::Ins() {
    if (API* api = Current().Get()) return *api;
    engine::World& world = engine::World::Current();
    if (API* found = world.FindObjectOfType<API>()) {
        Current().Set(found);
        return *found;
    }
    auto* api = world.CreateObject(kObjectName)->AddComponent<API>();
    Current().Set(api);
    return *api;
}

void API::Awake() {
    API* current = Current().Get();
    if (current && current != this) {
        gameObject().world().Destroy(&gameObject());
        return;
    }
    Current().Set(this);
    rewardVideoReady_ = standInVideoReady;
}

void API::StartCallbackRoutine(engine::Routine routine) {
    // A facade whose object someone switched off must still hand control
    // back, or a panel waiting on it would hang.
    if (isActiveAndEnabled())
        StartRoutine(std::move(routine));
    else
        engine::StartPersistentRoutine(gameObject().world(), std::move(routine));
}

void API::ShowInterstitial(std::function<void()> onDone) {
    ++interstitialRequests_;
    onInterstitialDone_ = std::move(onDone);
    // The stand-in never has an interstitial loaded.
    StartCallbackRoutine(InvokeInterstitialDone(HandleAs<API>()));
}

engine::Routine API::InvokeInterstitialDone(engine::Handle<API> self) {
    co_await engine::NextFrame();
    API* api = self.Get();
    if (!api || !api->onInterstitialDone_) co_return;
    std::function<void()> done = std::move(api->onInterstitialDone_);
    api->onInterstitialDone_ = nullptr;
    done();
}

void API::ShowRewardedVideo(std::function<void(bool)> onResult) {
    onRewardResult_ = std::move(onResult);
    isWaitingReward_ = true;
    if (!IsRewardVideoAvailable()) return;
    videoShowing_ = true;
    ++videosShown_;
    engine::Handle<API> self = HandleAs<API>();
    const VideoOutcome outcome = videoOutcome_;
    if (outcome == VideoOutcome::Manual) return;
    gameObject().world().callbacks().Post([self, outcome] {
        API* api = self.Get();
        if (!api) return;
        if (outcome == VideoOutcome::Rewarded) api->HandleRewardBasedVideoRewarded();
        if (API* again = self.Get()) again->HandleRewardBasedVideoClosed();
    });
}

void API::HandleRewardBasedVideoRewarded() {
    isWaitingReward_ = false;
    videoShowing_ = false;  // the next video loads at once in the stand-in
    StartCallbackRoutine(InvokeRewardResult(HandleAs<API>(), true));
}

void API::HandleRewardBasedVideoClosed() {
    videoShowing_ = false;
    if (isWaitingReward_) StartCallbackRoutine(InvokeRewardResult(HandleAs<API>(), false));
}

engine::Routine API::InvokeRewardResult(engine::Handle<API> self, bool value) {
    co_await engine::NextFrame();
    API* api = self.Get();
    // Only the first result to arrive reaches the callback.
    if (!api || !api->onRewardResult_) co_return;
    std::function<void(bool)> result = std::move(api->onRewardResult_);
    api->onRewardResult_ = nullptr;
    result(value);
}

void API::LogEvent(std::string_view name) { engine::Log::Info("[Analytics] " + std::string(name)); }

void API::LogEvent(std::string_view name, std::string_view param, std::string_view value) {
    engine::Log::Info("[Analytics] " + std::string(name) + " " + std::string(param) + "=" + std::string(value));
}

}  // namespace game

namespace game {

void API::OpenURL(std::string_view url) {
    const bool allowed = url.starts_with("https://") || url.starts_with("http://") || url.starts_with("market://");
    if (!allowed) {
        engine::Log::Warning("[Links] refused to open '" + std::string(url) + "': only http, https and market links");
        return;
    }
    engine::Log::Info("[Links] open " + std::string(url));
}

}  // namespace game
