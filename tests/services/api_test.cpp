/*
 * Checks the advert facade against a scripted advert service: what it shows, what it stores and
 * when it hands control back to the game. A test sets whether loads succeed, starts a facade, runs
 * frames, and taps or closes the advert itself. Events and callbacks arrive on later frames, and a
 * frame here is a quarter of a second, so the counts given to Frames are part of what is checked.
 * Loops that start a facade for each case stop it at the end, because a second one would remove
 * itself while the first lives.
 */
#include "services/api.h"

#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "engine/schema.h"
#include "services_fixture.h"

namespace {

using game::API;
using game::APIInfo;
using platform::AdKind;
using services_test::kDay;
using services_test::TempFolder;

class ApiTest : public services_test::ServicesFixture {};

TEST_F(ApiTest, InterstitialsAreSpacedOnTheGameClock) {
    struct Case {
        const char* name;
        float runningSeconds;  // between the first show and the second
        float frozenSeconds;   // with the time scale at 0, on top
        bool secondShown;
    };
    // The interval is 20 s. The last case also lets 20 s pass in frames, but 10 of them with the
    // clock stopped, so just 10 count and the second show is refused.
    const Case cases[] = {
        {"exactly timeInterstitial", 20, 0, true},
        {"one second under", 19, 0, false},
        {"a frozen game does not count", 10, 10, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ads.SetLoadsSucceed(AdKind::Interstitial, true);
        APIInfo info;
        info.timeInterstitial = 20;
        API& api = Start(info, /*autoLoadInterstitial=*/true);
        Frames(1);  // the first interstitial has loaded
        // The service's counters run on from case to case, so each case compares with the value at
        // its own start.
        const int before = ads.shown(AdKind::Interstitial);
        int done = 0;
        api.ShowInterstitial([&] { ++done; });
        EXPECT_EQ(ads.shown(AdKind::Interstitial), before + 1);  // right after start-up, at once
        EXPECT_TRUE(ads.advertOnScreen());
        // Taken from the game clock, the one the spacing is measured on.
        const float shownAt = world.time().time();

        ads.CloseAdvert();
        world.time().SetTimeScale(0);
        // Four frames make a second. These frames still run the facade, but at time scale 0 the
        // game clock stands still.
        Frames(int(c.frozenSeconds * 4));
        world.time().SetTimeScale(1);
        Frames(int(c.runningSeconds * 4));
        ASSERT_EQ(done, 1);  // after the close, never before
        // Quarter-second steps add up without rounding, so exact equality is fine. It puts the
        // first case right on the limit of 20 s, where the show is allowed.
        ASSERT_EQ(world.time().time() - shownAt, c.runningSeconds);

        // Adding 10 tells the two callbacks apart: 11 means that both ran once, while 12 would
        // mean the first ran again and 21 that the second ran twice.
        api.ShowInterstitial([&] { done += 10; });
        EXPECT_EQ(ads.shown(AdKind::Interstitial), before + (c.secondShown ? 2 : 1));
        // An advert that was shown holds its callback back until the close; one that was refused
        // needs no close.
        if (c.secondShown) ads.CloseAdvert();
        Frames(2);
        EXPECT_EQ(done, 11);  // shown or not, control comes back once
        Stop(api);
    }
}

TEST_F(ApiTest, WithoutAnInterstitialTheCallbackRunsOnceAFrameLaterAndOnlyTheLastOne) {
    API& api = Start();
    std::vector<int> done;
    api.ShowInterstitial([&] { done.push_back(1); });
    EXPECT_TRUE(done.empty());  // never inside the call
    Frames(1);
    EXPECT_EQ(done, std::vector<int>{1});
    api.ShowInterstitial([&] { done.push_back(2); });
    // Asked for in the same frame as the one before, so it takes the place of the waiting
    // callback: 2 never appears in the list, even after three frames.
    api.ShowInterstitial([&] { done.push_back(3); });
    Frames(3);
    EXPECT_EQ(done, (std::vector<int>{1, 3}));

    // A facade someone switched off still hands control back.
    api.gameObject().SetActive(false);
    // Nothing but the facade's object is switched off, and the callback still arrives, so its
    // delivery cannot depend on that object being active.
    api.ShowInterstitial([&] { done.push_back(4); });
    Frames(2);
    EXPECT_EQ(done, (std::vector<int>{1, 3, 4}));
}

TEST_F(ApiTest, CallbacksRunTheFrameAfterTheAdvertEventNeverInsideIt) {
    ads.SetCountdownSeconds(0.5f);  // two frames of the real clock
    ads.SetLoadsSucceed(AdKind::Video, true);
    ads.SetLoadsSucceed(AdKind::Interstitial, true);
    API& api = Start({}, true);
    Frames(1);
    ASSERT_TRUE(api.IsRewardVideoAvailable());

    std::vector<bool> results;
    api.ShowRewardedVideo([&](bool r) { results.push_back(r); });
    Frames(1);  // opening delivered
    EXPECT_TRUE(api.isVideoOpened);
    Frames(1);  // the countdown (0 here) is over: the reward event is handled...
    // The flag drops as soon as the reward event is handled, a frame before the game is told, so
    // it can't be read as a sign that the callback has run.
    EXPECT_FALSE(api.isWaitingReward);
    EXPECT_TRUE(results.empty());  // ...and the game hears of it a frame later
    Frames(1);
    EXPECT_EQ(results, std::vector<bool>{true});
    ads.CloseAdvert();
    Frames(3);
    EXPECT_EQ(results, std::vector<bool>{true});  // the close after a reward reports nothing more

    int done = 0;
    api.ShowInterstitial([&] { ++done; });
    Frames(2);
    ads.CloseAdvert();
    Frames(1);  // the close is handled
    EXPECT_FALSE(api.isInterstitialOpened);
    // Handling the close and calling back are a frame apart, so the flag is already down while
    // done is still 0.
    EXPECT_EQ(done, 0);
    Frames(1);
    EXPECT_EQ(done, 1);
}

TEST_F(ApiTest, RewardedVideoReportsFalseOnAnEarlyCloseAndNothingWithoutAVideo) {
    // 60 s are 240 frames, far more than this test runs, so no reward comes from the service by
    // itself.
    ads.SetCountdownSeconds(60);
    API& api = Start();
    std::vector<bool> results;
    auto record = [&](bool r) { results.push_back(r); };
    api.ShowRewardedVideo(record);  // nothing loaded: nothing shown, nothing reported
    Frames(5);
    EXPECT_TRUE(results.empty());
    EXPECT_EQ(ads.shown(AdKind::Video), 0);

    ads.SetLoadsSucceed(AdKind::Video, true);
    // Start-up ran while video loads were not set to succeed, so a new request is needed to get
    // one.
    api.RequestRewardBasedVideo();
    Frames(1);
    api.ShowRewardedVideo(record);
    Frames(2);
    ads.CloseAdvert();  // long before the reward
    Frames(3);
    EXPECT_EQ(results, std::vector<bool>{false});

    // A close reported before the reward: the first result wins.
    results.clear();
    Frames(1);
    api.ShowRewardedVideo(record);
    // Called by hand to get the reversed order within one frame. The late reward must neither turn
    // the false into true nor add a second result.
    api.HandleRewardBasedVideoClosed();
    api.HandleRewardBasedVideoRewarded();
    Frames(3);
    EXPECT_EQ(results, std::vector<bool>{false});
}

TEST_F(ApiTest, AFailedVideoLoadIsRetriedOnceAtOnce) {
    struct Case {
        int failures;
        bool loadedAfter;
        int loadsAsked;
    };
    // With 0 failures one load is enough. With 1 the retry succeeds, making 2. With 2 or 5 the
    // retry fails as well and the facade stops asking, so the count stays at 2 however many
    // failures are queued.
    for (const Case c : {Case{0, true, 1}, Case{1, true, 2}, Case{2, false, 2}, Case{5, false, 2}}) {
        SCOPED_TRACE(c.failures);
        ads.SetLoadsSucceed(AdKind::Video, true);
        // The queued failures come before the general setting above: that many loads fail, and the
        // ones after them succeed.
        ads.FailNextLoads(AdKind::Video, c.failures);
        const int before = ads.loadsAsked(AdKind::Video);
        API& api = Start();
        Frames(4);
        EXPECT_EQ(api.IsRewardVideoAvailable(), c.loadedAfter);
        EXPECT_EQ(ads.loadsAsked(AdKind::Video) - before, c.loadsAsked);
        // A successful load puts the count back to 0, even when it was the retry. It stays at 1
        // once the facade has given up.
        EXPECT_EQ(api.videoLoadRetry, c.loadedAfter ? 0 : 1);
        if (!c.loadedAfter) {
            // Only another request loads it now; its success resets the count.
            ads.FailNextLoads(AdKind::Video, 0);
            // With the failures cleared, nothing loads until this call, so giving up lasts until
            // the next request.
            api.RequestRewardBasedVideo();
            Frames(1);
            EXPECT_TRUE(api.IsRewardVideoAvailable());
            EXPECT_EQ(api.videoLoadRetry, 0);
        }
        Stop(api);
        Frames(1);  // the old video leaves the stand-in loaded: start from none
        if (ads.IsRewardedVideoLoaded()) {
            ads.SetCountdownSeconds(0);
            // Showing the video and closing it uses it up. Otherwise the next case could find a
            // video available that its own facade never loaded.
            ads.ShowRewardedVideo();
            ads.CloseAdvert();
            Frames(2);
        }
    }
}

TEST_F(ApiTest, BannerShowAndHideWithAndWithoutALoadedBanner) {
    struct Case {
        const char* name;
        bool loads;
        bool hideBeforeItLoads;
        bool visibleAfterShow;
        bool visibleAfterShowAgain;
        // Counts both shows together, so 1 means that showing the banner again did not ask for a
        // load.
        int loadsAsked;
    };
    const Case cases[] = {
        // A loaded banner is only hidden, and shown again without a new load.
        {"loaded", true, false, true, true, 1},
        // One that failed is thrown away by the hide; showing it again tells
        // the thrown-away view to show, which the service ignores.
        {"failed", false, false, false, false, 1},
        // Hidden while still loading: thrown away, its late load ignored.
        {"hidden while loading", true, true, false, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ads.SetLoadsSucceed(AdKind::Banner, c.loads);
        const int before = ads.loadsAsked(AdKind::Banner);
        API& api = Start();
        api.ShowBanner();
        // Runs before any frame, so the answer to the load has not arrived yet.
        if (c.hideBeforeItLoads) api.HideBanner();
        Frames(1);
        EXPECT_EQ(ads.bannerVisible(), c.visibleAfterShow);
        // A banner thrown away while loading must not be marked as loaded when its answer comes in
        // late.
        EXPECT_EQ(api.isBannerLoaded, c.loads && !c.hideBeforeItLoads);
        api.HideBanner();
        Frames(1);
        EXPECT_FALSE(ads.bannerVisible());
        api.ShowBanner();
        Frames(1);
        EXPECT_EQ(ads.bannerVisible(), c.visibleAfterShowAgain);
        EXPECT_EQ(ads.loadsAsked(AdKind::Banner) - before, c.loadsAsked);
        // Leaves no banner on screen for the next case to start with.
        api.HideBanner();
        Stop(api);
    }
}

TEST_F(ApiTest, EachDailyCapStopsRequestsUntilALaterDay) {
    struct Kind {
        const char* key;
        AdKind kind;
        // Pointers to member functions let one loop run the same checks over all three kinds of
        // advert.
        bool (API::*can)() const;
        void (API::*request)();
    };
    const Kind kinds[] = {
        {API::kClickCountBannerKey, AdKind::Banner, &API::CanRequestBanner, &API::RequestBanner},
        {API::kClickCountInterstitialKey, AdKind::Interstitial, &API::CanRequestInterstitial, &API::RequestInterstitial},
        {API::kClickCountVideoKey, AdKind::Video, &API::CanRequestVideo, &API::RequestRewardBasedVideo},
    };
    struct Day {
        const char* name;
        platform::CalendarDay today;
        const char* lastReset;
        bool reset;
    };
    // The counter is cleared when today is later than the stored day, or when the stored text is
    // no usable date. A stored day that lies ahead of today keeps the counter, so setting the
    // calendar back does not win new requests.
    const Day days[] = {
        {"the same day", kDay, "2026-12-30", false},
        {"the next day", {2026, 12, 31}, "2026-12-30", true},
        {"a new year", {2027, 1, 1}, "2026-12-31", true},
        {"the date went back", {2026, 12, 29}, "2026-12-30", false},
        {"never reset", kDay, API::kNeverReset, true},
        {"a stored date that is no date", kDay, "2026-13-45", true},
    };
    for (const Kind& k : kinds) {
        for (const Day& d : days) {
            SCOPED_TRACE(testing::Message() << k.key << ", " << d.name);
            platform::DateProvider::SetToday(d.today);
            // 3 clicks reach the cap under the default settings: without a reset, the matching
            // check below answers no.
            prefs.SetInt(k.key, 3);
            // The date and both stored values must be in place before Start, since the reset is
            // decided while the facade starts.
            prefs.SetString(API::kResetClickAdsKey, d.lastReset);
            ads.SetLoadsSucceed(k.kind, false);
            API& api = Start();
            EXPECT_EQ((api.*k.can)(), d.reset);
            EXPECT_EQ(prefs.GetInt(k.key), d.reset ? 0 : 3);
            // A reset also writes today's date, so it happens once a day; without one the stored
            // text is left as it was.
            EXPECT_EQ(prefs.GetString(API::kResetClickAdsKey),
                      d.reset ? platform::DateProvider::ShortText(d.today) : std::string(d.lastReset));
            // Read after start-up, so the loads the facade asked for while starting are not
            // counted.
            const int before = ads.loadsAsked(k.kind);
            (api.*k.request)();
            EXPECT_EQ(ads.loadsAsked(k.kind) - before, d.reset ? 1 : 0);
            Stop(api);
        }
    }
}

TEST_F(ApiTest, StoredCountersThatAreNegativeOrNotNumbersReadAsZero) {
    // Four values that a counter can hold but should not: a negative number, a text, a fraction
    // and the smallest 32-bit integer. The last has no positive counterpart, so merely flipping
    // the sign would not make it usable.
    const std::vector<std::function<void(const char*)>> garbage = {
        [&](const char* k) { prefs.SetInt(k, -5); },
        [&](const char* k) { prefs.SetString(k, "lots"); },
        [&](const char* k) { prefs.SetFloat(k, 2.5f); },
        [&](const char* k) { prefs.SetInt(k, std::numeric_limits<int32_t>::min()); },
    };
    for (size_t i = 0; i < garbage.size(); ++i) {
        SCOPED_TRACE(i);
        for (const char* key : {API::kClickCountBannerKey, API::kClickCountInterstitialKey, API::kClickCountVideoKey})
            garbage[i](key);
        prefs.SetString(API::kResetClickAdsKey, "2026-12-30");  // today: no reset hides the garbage
        API& api = Start();
        EXPECT_EQ(api.GetClickCountBanner(), 0);
        EXPECT_EQ(api.GetClickCountInterstitial(), 0);
        EXPECT_EQ(api.GetClickCountVideo(), 0);
        // Reading as zero also keeps the counters under their caps, so bad stored data does not
        // block requests.
        EXPECT_TRUE(api.CanRequestBanner() && api.CanRequestInterstitial() && api.CanRequestVideo());
        Stop(api);
    }
}

TEST_F(ApiTest, TheThirdBannerClickHidesTheBannerAndOnlyOpenAdvertsCountClicks) {
    ads.SetLoadsSucceed(AdKind::Banner, true);
    ads.SetLoadsSucceed(AdKind::Interstitial, true);
    ads.SetLoadsSucceed(AdKind::Video, true);
    API& api = Start({}, true);
    api.ShowBanner();
    Frames(1);
    for (int click = 1; click <= 3; ++click) {
        // Checked before each tap: the banner has to survive the first and second clicks.
        ASSERT_TRUE(ads.bannerVisible()) << click;
        ads.TapBanner();
        Frames(1);
        EXPECT_EQ(api.GetClickCountBanner(), click);
    }
    EXPECT_FALSE(ads.bannerVisible());  // hidden at once by the third
    EXPECT_FALSE(api.CanRequestBanner());
    // From here on the number of loads must not move: with the cap reached, neither showing nor
    // requesting may ask the service for a banner.
    const int loads = ads.loadsAsked(AdKind::Banner);
    api.ShowBanner();
    api.RequestBanner();
    Frames(1);
    EXPECT_FALSE(ads.bannerVisible());
    EXPECT_EQ(ads.loadsAsked(AdKind::Banner), loads);

    // Leaving the game counts only while the advert is open.
    api.HandleInterstitialLeftApplication();
    api.HandleRewardBasedVideoLeftApplication();
    // Both handlers ran with no advert open, so neither counter moved.
    EXPECT_EQ(api.GetClickCountInterstitial(), 0);
    EXPECT_EQ(api.GetClickCountVideo(), 0);
    api.ShowInterstitial(nullptr);
    // The opening has to be delivered first. A tap that arrived before it would find the
    // interstitial not marked as open and would not be counted.
    Frames(1);
    ads.TapAdvert();
    Frames(1);
    ads.CloseAdvert();
    ads.SetCountdownSeconds(60);  // the video is still playing when the player leaves
    api.ShowRewardedVideo(nullptr);
    Frames(1);
    ads.TapAdvert();
    Frames(1);
    // One each: the calls made by hand earlier added nothing, and each tap counted for its own
    // kind of advert.
    EXPECT_EQ(api.GetClickCountInterstitial(), 1);
    EXPECT_EQ(api.GetClickCountVideo(), 1);
}

TEST_F(ApiTest, TheSixEventsReachTheAnalyticsFileWithTheirParameters) {
    TempFolder state;
    // Points the default path into the temporary folder. The variable is needed just while the
    // path is worked out, so it is removed again right after.
    ASSERT_EQ(::setenv("XDG_STATE_HOME", state.path().c_str(), 1), 0);
    platform::FileAnalytics file(platform::FileAnalytics::DefaultPath());
    ::unsetenv("XDG_STATE_HOME");
    EXPECT_EQ(file.path(), state.File("zarnoth/analytics.jsonl"));
    services.analytics = &file;
    scope.reset();
    // The scope is built anew so that the facade started below gets the file analytics set in
    // services.
    scope.emplace(services);

    ads.SetLoadsSucceed(AdKind::Banner, true);
    ads.SetLoadsSucceed(AdKind::Interstitial, true);
    ads.SetLoadsSucceed(AdKind::Video, true);
    API& api = Start({}, true);
    api.ShowBanner();
    Frames(1);
    ads.TapBanner();
    Frames(1);
    api.ShowInterstitial(nullptr);
    Frames(1);
    ads.TapAdvert();
    Frames(1);
    ads.CloseAdvert();
    // Lets the close be handled before the video is shown.
    Frames(1);
    ads.SetCountdownSeconds(60);  // the video is still playing when the player leaves
    api.ShowRewardedVideo(nullptr);
    Frames(1);
    ads.TapAdvert();
    Frames(1);
    api.LogEvent("Level", "Pass", "4");

    // The writer is still alive at this point, so the test also requires that events are in the
    // file without waiting for it to be closed.
    std::ifstream in(file.path());
    std::vector<engine::Json> lines;
    // One JSON object per line. A line that does not parse throws, which fails the test.
    for (std::string line; std::getline(in, line);) lines.push_back(engine::Json::parse(line));
    std::vector<std::string> names;
    for (const engine::Json& l : lines) {
        names.push_back(l.at("name"));
        // The time differs from run to run, so its type is checked and not its value.
        EXPECT_TRUE(l.at("time").is_number());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"banner_open", "banner_click", "full_open", "full_click", "video_open",
                                               "video_click", "Level"}));
    // ASSERT, because the lines below index entries 0 and 6.
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[0].at("parameters"), engine::Json::object());
    // The second and third arguments of LogEvent become one parameter's name and value, and the
    // first is the event's name.
    EXPECT_EQ(lines[6].at("parameters"), (engine::Json{{"Pass", "4"}}));
}

TEST_F(ApiTest, RemoteSettingsAreTakenAndAnythingWrongFallsBackWithOneWarning) {
    TempFolder config;
    const std::string path = config.File("remote_settings.json");
    struct Case {
        const char* name;
        std::string text;  // empty: no file
        int32_t expectedTime;
        const char* warning;  // nullptr: none
    };
    // In a raw string the \r stays two characters, which the JSON parser then turns into a
    // carriage return at the end of the banner id. Settings with such an id must still be
    // accepted.
    const std::string good = R"({"bannerType": 1, "ID_APP": "app", "ID_BANNER": "b\r", "ID_FULL": "f", "ID_REWARD": "r",
                                 "timeInterstitial": 5, "maxClickBanner": 1, "maxClickFull": 2, "maxClickVideo": 4})";
    // Replaces one field of the good settings and wraps the result, so a case built this way is
    // wrong in that field alone.
    auto with = [&](const char* key, engine::Json value) {
        engine::Json j = engine::Json::parse(good);
        j[key] = std::move(value);
        return R"({"APIInfo_android": )" + j.dump() + "}";
    };
    // The time tells which settings were used: 5 comes from the file and 20 is the fallback. One
    // bad or missing field rejects the whole set, and a file that does not exist is a normal state
    // without a warning. The last text is 10,485,760 spaces, refused for its size.
    const Case cases[] = {
        {"as an object", R"({"APIInfo_android": )" + good + "}", 5, nullptr},
        {"as a text", engine::Json{{"APIInfo_android", good}}.dump(), 5, nullptr},
        {"no file", "", 20, nullptr},
        {"garbage", "{\"APIInfo_android\": {", 20, "line 1, column"},
        {"a number under the key", R"({"APIInfo_android": 5})", 20, "/APIInfo_android: expected a text or an object"},
        {"no such key", R"({"other": "x"})", 20, "/APIInfo_android: missing"},
        {"a field missing", R"({"APIInfo_android": {"bannerType": 0}})", 20, "/APIInfo_android/ID_APP: missing"},
        {"a field of the wrong type", with("timeInterstitial", "5"),
         20, "/APIInfo_android/timeInterstitial: expected a whole number"},
        {"a banner type out of range", with("bannerType", 7),
         20, "/APIInfo_android/bannerType"},
        {"a key given twice", R"({"APIInfo_android": {"timeInterstitial": 1, "timeInterstitial": 2}})", 20,
         "'timeInterstitial' is given twice"},
        {"ten megabytes", std::string(10 << 20, ' '), 20, "bytes is more than"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the file left by the case before; otherwise the case without a file would read
        // it.
        std::filesystem::remove(path);
        // Binary mode writes the text byte for byte, with no line-end conversion.
        if (!c.text.empty()) std::ofstream(path, std::ios::binary) << c.text;
        // Cleared before the settings are read, so warnings from reading the file and from using
        // it are counted together.
        log.Clear();
        const platform::RemoteSettings remote(path);
        InstallRemote(&remote);
        auto* api = world.CreateObject("API")->AddComponent<API>();
        // The component is created by hand rather than through Start, and the flags are set before
        // the first frame, when the facade chooses its settings.
        api->isUsingEngineRemoteSettings = true;
        api->isAutoLoadInterstitial = false;
        Frames(1);
        ASSERT_TRUE(api->apiInfo);
        EXPECT_EQ(api->apiInfo->timeInterstitial, c.expectedTime);
        // Exactly one, so a problem is not reported a second time when the facade falls back.
        EXPECT_EQ(log.Count(engine::LogType::Warning), c.warning ? 1 : 0);
        if (c.warning) {
            EXPECT_TRUE(log.Contains(c.warning));
            EXPECT_TRUE(log.Contains(path));
        }
        if (c.expectedTime == 5) {
            EXPECT_EQ(api->apiInfo->maxClickVideo, 4);
            EXPECT_EQ(api->apiInfo->bannerType, game::BannerType::SmartBanner);
        }
        Stop(*api);
        // remote lives for one pass of the loop, so it is uninstalled before it is destroyed, and
        // after the facade has stopped.
        InstallRemote(nullptr);
    }
}

TEST_F(ApiTest, WaitingForTheSdksRemoteConfigTheFacadeChoosesNothingAndNeverFails) {
    auto* api = world.CreateObject("API")->AddComponent<API>();
    api->isUsingSdkRemoteConfig = true;
    Frames(1);
    // No settings are chosen while the facade waits, so each call below has to cope with apiInfo
    // being empty.
    EXPECT_FALSE(api->apiInfo);
    int done = 0;
    api->ShowInterstitial([&] { ++done; });
    api->ShowBanner();
    api->HideBanner();
    api->RequestInterstitial();
    api->RequestRewardBasedVideo();
    // Adds 10, so the 1 expected below shows both that the interstitial's callback ran once and
    // that the video's did not run.
    api->ShowRewardedVideo([&](bool) { done += 10; });
    Frames(2);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(api->IsRewardVideoAvailable());
    EXPECT_EQ(ads.loadsAsked(AdKind::Video) + ads.loadsAsked(AdKind::Interstitial), 0);
}

TEST_F(ApiTest, OneFacadeForTheWholeRun) {
    API& first = Start();
    EXPECT_EQ(&API::Ins(), &first);
    // The handle is taken while the newcomer lives: it removes itself.
    engine::Handle<API> second = world.CreateObject("API")->AddComponent<API>()->HandleAs<API>();
    Frames(1);
    EXPECT_EQ(&API::Ins(), &first);
    // The handle turns false once its object is destroyed, so it can be tested where a plain
    // pointer could not.
    EXPECT_FALSE(second);  // the newcomer's object is gone
}

TEST_F(ApiTest, LinksOpenOnlyWebAndStoreAddresses) {
    API& api = Start();
    api.MoreGame();
    api.RateApp();
    // A refused address leaves a line in the log and nothing else: the call returns normally and
    // the test goes on.
    api.OpenURL("file:///etc/passwd");
    EXPECT_TRUE(log.Contains("[Links] open https://store.zarnoth.org/developer?id="));
    EXPECT_TRUE(log.Contains("[Links] open market://details?id=org.zarnoth.game"));
    EXPECT_TRUE(log.Contains("refused to open 'file:///etc/passwd'"));
}

}  // namespace
