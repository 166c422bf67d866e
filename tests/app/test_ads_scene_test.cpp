// The shipped advert test panel, driven through its four buttons and the
// advert stand-in's own screen by a scripted input text, as `--input` does.
#include <gtest/gtest.h>

#include "engine/input.h"
#include "engine/input_script.h"
#include "platform/file_analytics.h"
#include "platform/platform_services.h"
#include "platform/stand_in_ads.h"
#include "engine/game_object.h"
#include "shipped_scene_fixture.h"

namespace {

// Frames at 1/60 s; an interstitial closes only after its 3 s countdown.
constexpr const char* kWalk = R"(# banner: shown, tapped (a click), hidden
5 click BtnShowBanner
10 click AdvertBanner
15 click BtnHideBanner
# interstitial: shown, visited, closed once the countdown allows
20 click BtnShowFull
25 click AdvertVisit
60 click AdvertClose
230 click AdvertClose
# video closed early, then one watched to its end
240 click BtnShowVideo
250 click AdvertClose
260 click BtnShowVideo
460 click AdvertClose
)";

class TestAdsScene : public ShippedSceneFixture {};

// The Frames calls below stop between the script's clicks. Their running totals are 12, 22, 62,
// 237, 257 and 467, so changing one count or one script frame shifts the checks that follow.
TEST_F(TestAdsScene, TheFourButtonsDriveTheAdvertsAndTheMarkersLightUp) {
    platform::StandInAds ads(world);
    for (platform::AdKind k : {platform::AdKind::Banner, platform::AdKind::Interstitial, platform::AdKind::Video})
        ads.SetLoadsSucceed(k, true);
    platform::FileAnalytics analytics;
    // Declared after ads and analytics, so the scope ends before the objects it points at are
    // destroyed.
    platform::PlatformServicesScope scope({&ads, &analytics, nullptr, nullptr});
    const bool development = engine::Log::IsDevelopmentBuild();
    engine::Log::SetDevelopmentBuild(true);  // analytics echoed to the log

    scenes.LoadScene("TestAds");
    std::string error;
    auto script = engine::InputScript::Parse(kWalk, "walk", error);
    ASSERT_TRUE(script) << error;
    // No frame has run yet, so the script's frame numbers line up with the totals of the Frames
    // calls.
    world.input().SetScript(std::move(*script));
    // Looks the object up again on each call, so it reads the current state. The name must exist
    // under Canvas, and activeSelf tells the object's own flag, not its parents'.
    auto active = [&](const char* name) { return world.FindByName("Canvas")->Find(name)->activeSelf(); };

    Frames(12);
    EXPECT_TRUE(log.Contains("[Analytics] banner_open"));
    EXPECT_TRUE(log.Contains("[Analytics] banner_click"));
    Frames(10);
    EXPECT_FALSE(ads.bannerVisible());
    EXPECT_TRUE(ads.advertOnScreen());
    // Total 62: the close click at 60 comes 40 frames after the opening click at 20, about 0.67 s
    // into a 3 s countdown, so the advert has to stay.
    Frames(40);
    EXPECT_TRUE(ads.advertOnScreen()) << "closed before its countdown ended";
    EXPECT_FALSE(active("CompleteFull"));
    // Total 237: the click at 230 is 210 frames, or 3.5 s, after the opening, so this one closes
    // it.
    Frames(175);
    EXPECT_FALSE(ads.advertOnScreen());
    EXPECT_TRUE(active("CompleteFull"));
    EXPECT_TRUE(log.Contains("[Analytics] full_click"));
    Frames(20);
    EXPECT_TRUE(active("VideoClosed"));
    EXPECT_FALSE(active("VideoRewarded"));
    // Total 467: the second video opens at 260 and is closed at 460, about 3.3 s later.
    Frames(210);
    EXPECT_TRUE(active("VideoRewarded"));
    // Counts both videos, the one closed early as well as the one watched to its end.
    EXPECT_EQ(ads.shown(platform::AdKind::Video), 2);
    engine::Log::SetDevelopmentBuild(development);
}

TEST_F(TestAdsScene, WithoutAdvertsTheInterstitialMarkerStillLightsAndTheVideoOnesDoNot) {
    platform::StandInAds ads(world);  // nothing loads
    platform::PlatformServicesScope scope({&ads, nullptr, nullptr, nullptr});
    scenes.LoadScene("TestAds");
    std::string error;
    auto script = engine::InputScript::Parse("3 click BtnShowFull\n5 click BtnShowVideo\n", "walk", error);
    ASSERT_TRUE(script) << error;
    world.input().SetScript(std::move(*script));
    auto active = [&](const char* name) { return world.FindByName("Canvas")->Find(name)->activeSelf(); };
    // Stops before the click at frame 3, which shows the marker starts unlit and is lit by the
    // click.
    Frames(2);
    EXPECT_FALSE(active("CompleteFull"));
    Frames(2);
    EXPECT_TRUE(active("CompleteFull"));  // no interstitial: handed back a frame after the click
    Frames(30);
    EXPECT_FALSE(active("VideoRewarded"));
    EXPECT_FALSE(active("VideoClosed"));
}

}  // namespace
