#pragma once
// A world with preferences and the platform's stand-ins installed, a fixed
// day, and a facade made on demand with the settings a test gives.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/preferences.h"
#include "engine/world.h"
#include "platform/date_provider.h"
#include "platform/file_analytics.h"
#include "platform/platform_services.h"
#include "platform/remote_settings.h"
#include "platform/stand_in_ads.h"
#include "services/api.h"

namespace services_test {

inline constexpr platform::CalendarDay kDay{2026, 12, 30};

// A folder of its own under the system's temp folder, gone afterwards.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "zarnoth-services-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data()) ? pattern : std::string();
    }
    ~TempFolder() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    const std::string& path() const { return path_; }
    std::string File(const std::string& name) const { return (std::filesystem::path(path_) / name).string(); }

private:
    std::string path_;
};

class ServicesFixture : public ::testing::Test {
protected:
    ServicesFixture() {
        world.SetPreferences(&prefs);
        platform::DateProvider::SetToday(kDay);
        ads.SetCountdownSeconds(0);
    }
    ~ServicesFixture() override { platform::DateProvider::SetToday(std::nullopt); }

    // A facade with these settings; it has started once this returns.
    game::API& Start(game::APIInfo info = {}, bool autoLoadInterstitial = false) {
        auto* api = world.CreateObject("API")->AddComponent<game::API>();
        api->apiAndroidInfo = info;
        api->isAutoLoadInterstitial = autoLoadInterstitial;
        Frames(1);
        return *api;
    }
    // The facade goes (a new run starts with the next Start).
    void Stop(game::API& api) {
        world.Destroy(&api.gameObject());
        world.FlushDestroys();
    }
    void Frames(int n, float dt = 0.25f) {
        for (int i = 0; i < n; ++i) world.Frame(dt);
    }
    void InstallRemote(const platform::RemoteSettings* settings) {
        services.remoteSettings = settings;
        scope.reset();
        scope.emplace(services);
    }

    engine::LogCapture log;
    engine::Preferences prefs;
    engine::World world;
    platform::StandInAds ads{world};
    platform::FileAnalytics analytics;
    platform::PlatformServices services{&ads, &analytics, nullptr, nullptr};
    std::optional<platform::PlatformServicesScope> scope{std::in_place, services};
};

}  // namespace services_test
