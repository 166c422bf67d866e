#pragma once
// PanelComplete: the result panel of a cleared level. The play-state owner
// opens it with the game stopped; on opening it pays score / 2 coins, keeps
// the best score, unlocks the next level, logs the pass and, at three
// milestone levels, asks for a rating. Its buttons go back to the levels,
// restart, go on, or double the coins for a rewarded video.
//
// A button's action runs only while the opening it was tapped in is still
// up, so a double tap cannot pay, restart or leave twice.
#include <cstdint>

#include "engine/handle.h"
#include "engine/schema.h"
#include "ui/popup_base.h"

namespace engine {
class UiButton;
class UiText;
}  // namespace engine

namespace game {

class PanelComplete : public PopupBase {
public:
    static constexpr const char* kTypeName = "PanelComplete";
    static void Describe(engine::Schema& s);

    engine::Handle<engine::UiText> txtScore;
    engine::Handle<engine::UiText> txtHighScore;
    engine::Handle<engine::UiText> txtCoin;
    // Its first child is shown exactly while it is interactable.
    engine::Handle<engine::UiButton> btnX2Coin;
    // The panel binds these to ClickHome, ClickRestart and ClickNext itself.
    engine::Handle<engine::UiButton> btnHome;
    engine::Handle<engine::UiButton> btnRestart;
    engine::Handle<engine::UiButton> btnNext;
    // The coins granted when the panel opened.
    int32_t rewardCoin = 0;

    void ClickHome(engine::UiButton* button);
    void ClickRestart(engine::UiButton* button);
    void ClickNext(engine::UiButton* button);
    void X2Coin();

    void Awake() override;
    void OnEnable() override;

private:
    void BackToLevels();
    void RestartLevel();
    void OnX2CoinResult(bool rewarded);
    void SetX2CoinOffer(bool on);

    bool x2Taken_ = false;
};

}  // namespace game
