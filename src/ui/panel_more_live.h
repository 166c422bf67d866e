#pragma once
// PanelMoreLive: the continue offer of a lost ship. The stage goes on where
// it stood, for 500 coins or a rewarded video. Every opening spends one of
// countMoreLive; the opening that finds none left refills it and gives way
// to the game-over panel instead.
#include <cstdint>

#include "engine/handle.h"
#include "engine/schema.h"
#include "ui/popup_base.h"

namespace engine {
class UiButton;
}

namespace game {

class PanelGameOver;

class PanelMoreLive : public PopupBase {
public:
    static constexpr const char* kTypeName = "PanelMoreLive";
    static constexpr int32_t kContinueCoins = 500;
    static void Describe(engine::Schema& s);

    engine::Handle<engine::UiButton> btnBuyCoin;
    engine::Handle<engine::UiButton> btnVideo;
    // Declines the offer (HidePanel).
    engine::Handle<engine::UiButton> btnClose;
    engine::Handle<PanelGameOver> panelGameOver;
    // 3 at creation as well as at every start: the game can start straight into
    // play (--level), past the screens that would set it.
    int32_t countMoreLive = 3;

    void ShowPanel();
    void HidePanel();
    void ClickBuyCoin(engine::UiButton* button);
    void ClickShowVideo(engine::UiButton* button);
    void Continues();

    void Awake() override;
    void OnEnable() override;

private:
    void ClickClose(engine::UiButton* button);
    void ShowVideo();
    void OnVideoResult(bool rewarded);
    // Steps of a continue after the payment: the offer and the game-over
    // panel close and the ship comes back.
    void ComeBack();
    // One continue per opening, however many taps.
    bool continued_ = false;
};

}  // namespace game
