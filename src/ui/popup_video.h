#pragma once
// PopupVideo: 500 free coins for a rewarded video. A control of the scene
// opens it. It closes as soon as the video is asked for; the reward arrives
// after that and is paid all the same.
#include <cstdint>

#include "engine/handle.h"
#include "engine/schema.h"
#include "ui/popup_base.h"

namespace engine {
class UiButton;
}

namespace game {

class PopupVideo : public PopupBase {
public:
    static constexpr const char* kTypeName = "PopupVideo";
    static constexpr int32_t kRewardCoins = 500;
    static void Describe(engine::Schema& s);

    engine::Handle<engine::UiButton> btnYes;
    engine::Handle<engine::UiButton> btnNo;

    // Asks for the video and closes at once, without waiting for it.
    void ClickYes();
    void ClickNo();
    // Pays the coins when rewarded. Static: the popup is long closed by then.
    static void OnVideoResult(bool rewarded);

    void Start() override;
    void OnDestroy() override;

private:
    int listenerYes_ = 0;
    int listenerNo_ = 0;
    bool bound_ = false;
};

}  // namespace game
