#pragma once
// The platform services the game's facades talk to, installed by whoever
// runs the game (the app, a test). A facade that finds one missing makes its
// own stand-in, so a bare world still works.
#include "platform/ads_sdk.h"
#include "platform/analytics_sdk.h"
#include "platform/game_services.h"
#include "platform/remote_settings.h"

namespace platform {

struct PlatformServices {
    AdsSdk* ads = nullptr;
    AnalyticsSdk* analytics = nullptr;
    const RemoteSettings* remoteSettings = nullptr;
    GameServices* gameServices = nullptr;

    // What is installed now (all none at first).
    static const PlatformServices& Current();
    static void Install(const PlatformServices& services);
};

// Installs for a scope and puts back what was there.
class PlatformServicesScope {
public:
    explicit PlatformServicesScope(const PlatformServices& services) : previous_(PlatformServices::Current()) {
        PlatformServices::Install(services);
    }
    ~PlatformServicesScope() { PlatformServices::Install(previous_); }
    PlatformServicesScope(const PlatformServicesScope&) = delete;
    PlatformServicesScope& operator=(const PlatformServicesScope&) = delete;

private:
    PlatformServices previous_;
};

}  // namespace platform
