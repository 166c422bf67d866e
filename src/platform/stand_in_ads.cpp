/*
 * Plays the part of an advert network inside the game's own world. Requests change the state of an
 * Advert at once or through Post, and the game's handlers for loads, openings, clicks and closings
 * run from posted callbacks, not inside the call that caused them. One full-screen show can run at
 * a time: BeginShow starts it, Tick re-posts itself each frame to drive the countdown, and
 * CloseAdvert ends it. Refresh derives what is visible from showing_ and the latest banner, so it
 * has to follow a change to either.
 */
#include "platform/stand_in_ads.h"

#include <cmath>

#include "engine/game_object.h"
#include "engine/ui_button.h"
#include "engine/ui_text.h"
#include "engine/world.h"
#include "platform/overlay_builder.h"

namespace platform {

StandInAds::StandInAds(engine::World& world) : world_(world) {}

StandInAds::~StandInAds() {
    // Dropping the only strong reference first turns callbacks still queued, and the panel's
    // button listeners, into no-ops.
    alive_.reset();
    // The panel goes with us, unless its world is already gone.
    if (engine::World::CurrentOrNull() == &world_)
        if (engine::GameObject* root = overlay_.Get()) world_.Destroy(root);
}

void StandInAds::Post(std::function<void()> fn) {
    // The callback holds a weak reference, because a strong one would keep alive_ from expiring
    // and the test below would always pass.
    std::weak_ptr<int> alive = alive_;
    world_.callbacks().Post([alive, fn = std::move(fn)] {
        if (!alive.expired()) fn();
    });
}

void StandInAds::Deliver(const std::function<void()>& handler) {
    if (handler) handler();
}

// Destroyed adverts stay in the map and are treated as missing. Erasing them could delete a
// handler while it is running, as when a closed handler destroys its own advert.
StandInAds::Advert* StandInAds::Find(std::map<AdId, Advert>& in, AdId id) {
    auto it = in.find(id);
    return it == in.end() || it->second.destroyed ? nullptr : &it->second;
}

// Scripted failures are used up first: after FailNextLoads(kind, 2) with loads set to succeed, the
// answers are false, false, true.
bool StandInAds::NextLoadSucceeds(AdKind kind) {
    int& failing = failNext_[size_t(kind)];
    if (failing > 0) {
        --failing;
        return false;
    }
    return succeed_[size_t(kind)];
}

bool StandInAds::bannerVisible() const {
    // Only the latest created or shown banner can be visible. The initial 0 matches no banner,
    // since ids are handed out from 2.
    auto it = banners_.find(latestBanner_);
    return it != banners_.end() && it->second.loaded && !it->second.hidden && !it->second.destroyed;
}

// --- loads ---------------------------------------------------------------------

void StandInAds::Load(AdKind kind, AdId id) {
    ++loadsAsked_[size_t(kind)];
    // The outcome is fixed when the load is asked for, so changing the script before the answer
    // arrives does not alter it.
    const bool ok = NextLoadSucceeds(kind);
    // The answer comes at the start of the next frame, as from a network.
    Post([this, kind, id, ok] {
        Advert* advert = kind == AdKind::Video      ? &video_
                         : kind == AdKind::Banner   ? Find(banners_, id)
                                                    : Find(interstitials_, id);
        if (!advert) return;
        // Set before the handler runs, so a loaded handler can show the advert straight away. A
        // failed load also clears an earlier success.
        advert->loaded = ok;
        Refresh();
        Deliver(ok ? advert->events.loaded : advert->events.failedToLoad);
    });
}

AdId StandInAds::CreateBanner(const std::string& adUnit, AdSize, AdEvents events) {
    const AdId id = nextId_++;
    banners_[id] = Advert{adUnit, std::move(events)};
    latestBanner_ = id;
    return id;
}

void StandInAds::LoadBanner(AdId banner, const AdRequest&) {
    if (Find(banners_, banner)) Load(AdKind::Banner, banner);
}

void StandInAds::ShowBanner(AdId banner) {
    if (Advert* b = Find(banners_, banner)) {
        // A banner starts out not hidden, so it appears once loaded even without this call; the
        // call is needed after HideBanner or to bring back an older banner.
        b->hidden = false;
        latestBanner_ = banner;
        if (b->loaded) ++shown_[size_t(AdKind::Banner)];
        Refresh();
    }
}

void StandInAds::HideBanner(AdId banner) {
    if (Advert* b = Find(banners_, banner)) {
        b->hidden = true;
        Refresh();
    }
}

void StandInAds::DestroyBanner(AdId banner) {
    if (Advert* b = Find(banners_, banner)) {
        b->destroyed = true;
        b->loaded = false;
        Refresh();
    }
}

AdId StandInAds::CreateInterstitial(const std::string& adUnit, AdEvents events) {
    const AdId id = nextId_++;
    interstitials_[id] = Advert{adUnit, std::move(events)};
    return id;
}

void StandInAds::LoadInterstitial(AdId interstitial, const AdRequest&) {
    if (Find(interstitials_, interstitial)) Load(AdKind::Interstitial, interstitial);
}

bool StandInAds::IsInterstitialLoaded(AdId interstitial) const {
    auto it = interstitials_.find(interstitial);
    return it != interstitials_.end() && !it->second.destroyed && it->second.loaded;
}

void StandInAds::DestroyInterstitial(AdId interstitial) {
    if (Advert* i = Find(interstitials_, interstitial)) {
        i->destroyed = true;
        i->loaded = false;
    }
}

void StandInAds::LoadRewardedVideo(const AdRequest&, const std::string& adUnit) {
    video_.unit = adUnit;
    Load(AdKind::Video, kVideoId);
}

// --- shows ---------------------------------------------------------------------

void StandInAds::ShowInterstitial(AdId interstitial) {
    Advert* advert = Find(interstitials_, interstitial);
    // Asking for an advert that is not loaded, or while another is on screen, does nothing and
    // sends no event.
    if (!advert || !advert->loaded || showing_ != Showing::None) return;
    advert->loaded = false;  // an interstitial is shown once
    // Must be set before BeginShow, which copies it for the opening event.
    showingId_ = interstitial;
    ++shown_[size_t(AdKind::Interstitial)];
    BeginShow(Showing::Interstitial);
}

void StandInAds::ShowRewardedVideo() {
    if (!video_.loaded || showing_ != Showing::None) return;
    video_.loaded = false;
    showingId_ = kVideoId;
    ++shown_[size_t(AdKind::Video)];
    BeginShow(Showing::Video);
}

void StandInAds::BeginShow(Showing what) {
    showing_ = what;
    showStarted_ = world_.time().unscaledTimeAsDouble();
    rewardGiven_ = false;
    Refresh();
    const AdId id = showingId_;
    Post([this, what, id] {
        Advert* advert = what == Showing::Video ? &video_ : Find(interstitials_, id);
        if (advert) Deliver(advert->events.opening);
    });
    // The countdown follows the real clock: panels open over a stopped game.
    Post([this] { Tick(); });
}

void StandInAds::Tick() {
    if (showing_ == Showing::None) return;
    const double left = countdown_ - (world_.time().unscaledTimeAsDouble() - showStarted_);
    // The flag is set before the handler is called and is cleared only by BeginShow, so one show
    // rewards at most once.
    if (left <= 0 && showing_ == Showing::Video && !rewardGiven_) {
        rewardGiven_ = true;
        Deliver(video_.events.rewarded);
    }
    if (engine::UiText* text = countdownText_.Get()) {
        // Rounds up, so with a 3 second countdown and 0.4 seconds gone, 2.6 left reads as 3; the
        // number reaches 0 only when the time is up.
        const int seconds = int(std::ceil(std::max(0.0, left)));
        if (showing_ == Showing::Video)
            text->SetText(rewardGiven_ ? "Reward granted" : "Reward in " + std::to_string(seconds));
        else
            text->SetText(left > 0 ? "Close in " + std::to_string(seconds) : "");
    }
    // A video may be closed early (and gives no reward); an interstitial
    // only once its countdown is over.
    if (engine::UiButton* close = closeButton_.Get())
        close->SetInteractable(showing_ == Showing::Video || left <= 0);
    // Tested again because the rewarded handler above may have closed the advert, which ends the
    // chain of ticks.
    if (showing_ != Showing::None) Post([this] { Tick(); });
}

// --- the player ------------------------------------------------------------------

void StandInAds::TapAdvert() {
    if (showing_ == Showing::None) return;
    // Tapping leaves the show running; the kind and id are copied because the advert may be closed
    // before the callback runs.
    const Showing what = showing_;
    const AdId id = showingId_;
    Post([this, what, id] {
        Advert* advert = what == Showing::Video ? &video_ : Find(interstitials_, id);
        if (advert) Deliver(advert->events.leftApplication);
    });
}

void StandInAds::CloseAdvert() {
    if (showing_ == Showing::None) return;
    const double left = countdown_ - (world_.time().unscaledTimeAsDouble() - showStarted_);
    // Repeats the button's rule for direct callers: 2 seconds into a 3 second interstitial, 1 is
    // left and the call is ignored.
    if (showing_ == Showing::Interstitial && left > 0) return;
    const Showing what = showing_;
    const AdId id = showingId_;
    // The show is over before the closed event goes out, so its handler can start the next one.
    showing_ = Showing::None;
    showingId_ = 0;
    Refresh();
    Post([this, what, id] {
        Advert* advert = what == Showing::Video ? &video_ : Find(interstitials_, id);
        if (advert) Deliver(advert->events.closed);
    });
}

void StandInAds::TapBanner() {
    if (!bannerVisible()) return;
    const AdId id = latestBanner_;
    // Opening the banner's advert takes the player out of the game and back.
    for (auto event : {&AdEvents::opening, &AdEvents::leftApplication, &AdEvents::closed})
        Post([this, id, event] {
            if (Advert* b = Find(banners_, id)) Deliver(b->events.*event);
        });
}

// --- on screen -------------------------------------------------------------------

void StandInAds::BuildOverlay() {
    engine::GameObject* root = OverlayBuilder::Canvas(world_, "StandInAdverts", kSortingOrder);
    overlay_ = root->handle();
    std::weak_ptr<int> alive = alive_;
    // Wraps a method as a button listener that does nothing once this object is gone, since the
    // buttons belong to the world and not to it.
    auto when = [alive, this](void (StandInAds::*action)()) {
        return [alive, this, action](engine::UiButton&) {
            if (!alive.expired()) (this->*action)();
        };
    };

    engine::UiButton* strip =
        OverlayBuilder::Button(*root, "AdvertBanner", "Advert banner", {0, 0}, {1, 0.07f}, {0.95f, 0.75f, 0.2f, 1});
    strip->AddListener(when(&StandInAds::TapBanner));
    banner_ = strip->gameObject().handle();

    engine::GameObject* screen = OverlayBuilder::Box(*root, "AdvertScreen", {0, 0}, {1, 1}, {0.04f, 0.04f, 0.06f, 0.97f});
    screen_ = screen->handle();
    engine::UiButton* body =
        OverlayBuilder::Button(*screen, "AdvertVisit", "Advert\n(tap to visit)", {0.1f, 0.3f}, {0.9f, 0.8f},
                               {0.2f, 0.45f, 0.8f, 1});
    body->AddListener(when(&StandInAds::TapAdvert));
    countdownText_ = OverlayBuilder::Text(*screen, "AdvertCountdown", "", 60, {0.1f, 0.82f}, {0.9f, 0.9f})
                         ->HandleAs<engine::UiText>();
    engine::UiButton* close =
        OverlayBuilder::Button(*screen, "AdvertClose", "Close", {0.3f, 0.1f}, {0.7f, 0.2f}, {0.5f, 0.15f, 0.15f, 1});
    close->AddListener(when(&StandInAds::CloseAdvert));
    closeButton_ = close->HandleAs<engine::UiButton>();
}

void StandInAds::Refresh() {
    const bool needed = showing_ != Showing::None || bannerVisible();
    // Nothing is built until there is something to show; afterwards the same objects are switched
    // on and off.
    if (!needed && overlay_.IsNone()) return;
    if (overlay_.IsNone()) BuildOverlay();
    // The strip gives way to a full-screen advert and returns when that closes.
    if (engine::GameObject* b = banner_.Get()) b->SetActive(bannerVisible() && showing_ == Showing::None);
    if (engine::GameObject* s = screen_.Get()) s->SetActive(showing_ != Showing::None);
    // An interstitial's close button starts disabled, and Tick enables it when the countdown ends.
    if (engine::UiButton* close = closeButton_.Get()) close->SetInteractable(showing_ == Showing::Video);
    if (engine::GameObject* root = overlay_.Get()) root->SetActive(needed);
}

}  // namespace platform
