/*
 * Start applies the pacing once, so a field changed later has no effect until ApplySettings is
 * called again. Update polls the back key.
 */
#include "bullets/showcase/qev_setting.h"

#include <algorithm>

#include "bullets/qev_util.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/world.h"

namespace game {

void QevSetting::Describe(engine::Schema& s) {
    s.Field("_VsyncCount", &QevSetting::VsyncCount).Field("_FrameRate", &QevSetting::FrameRate);
}

void QevSetting::Start() { ApplySettings(); }

void QevSetting::ApplySettings() {
    engine::Time& time = gameObject().world().time();
    VsyncCount = std::clamp(VsyncCount, 0, 2);
    time.SetVSyncCount(VsyncCount);
    FrameRate = std::clamp(FrameRate, 1, 120);
    time.SetTargetFrameRate(FrameRate);
}

void QevSetting::Update() {
    engine::Input& input = gameObject().world().input();
    // Testing quitRequested stops more quit events from being pushed once one has registered.
    if (QevUtil::IsTouchPlatform() && input.GetKey(engine::kBackKey) && !input.quitRequested())
        input.PushAppEvent(engine::AppEvent::QuitRequested);
}

}  // namespace game
