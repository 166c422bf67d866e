/*
 * Offers a lost ship another chance, counting the offers as the panel is enabled. Coins and video
 * are two ways to pay that meet in ComeBack, and continued_ lets just one of them through per
 * opening. Declining, or running out of offers, goes through HidePanel to the game-over panel.
 * LevelActions refills the same counter on a restart.
 */
#include "ui/panel_more_live.h"

#include <exception>
#include <string>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/ui_button.h"
#include "player/player_controller.h"
#include "services/api.h"
#include "shell/game_manager.h"
#include "shell/game_play_manager.h"
#include "ui/component_extensions.h"
#include "ui/level_actions.h"
#include "ui/panel_game_over.h"

namespace game {

void PanelMoreLive::Describe(engine::Schema& s) {
    PopupBase::Describe(s);
    s.Field("btnBuyCoin", &PanelMoreLive::btnBuyCoin)
        .Field("btnVideo", &PanelMoreLive::btnVideo)
        .Field("btnClose", &PanelMoreLive::btnClose)
        .Field("panelGameOver", &PanelMoreLive::panelGameOver)
        .Field("countMoreLive", &PanelMoreLive::countMoreLive);
}

void PanelMoreLive::Awake() {
    BindButton(btnBuyCoin, &PanelMoreLive::ClickBuyCoin);
    BindButton(btnVideo, &PanelMoreLive::ClickShowVideo);
    BindButton(btnClose, &PanelMoreLive::ClickClose);
}

void PanelMoreLive::OnEnable() {
    PopupBase::OnEnable();
    continued_ = false;
    // Counted down before the test, so a counter of 3 gives two offers: the first opening leaves
    // 2, the second leaves 1, and the third reaches 0, refills to 3 and shows the game-over panel.
    countMoreLive -= 1;
    if (countMoreLive < 1) {
        countMoreLive = LevelActions::kContinuesPerRun;
        HidePanel();
        // The offer is already closed at this point, so its buttons are left as they were.
        return;
    }
    // Exactly 500 coins is enough. Continues does not test the balance again, so this line is what
    // keeps the price within the player's coins.
    if (engine::UiButton* b = btnBuyCoin.Get()) b->SetInteractable(GameManager::Instance().coin >= kContinueCoins);
    if (engine::UiButton* b = btnVideo.Get()) b->SetInteractable(API::Ins().IsRewardVideoAvailable());
}

void PanelMoreLive::ShowPanel() { gameObject().SetActive(true); }

// Closing deactivates the object, which also makes callbacks from WhileOpen stale: a video result
// arriving after the offer was declined is dropped.
void PanelMoreLive::HidePanel() {
    gameObject().SetActive(false);
    ComponentExtensions::Show(panelGameOver, 0);
}

void PanelMoreLive::ClickClose(engine::UiButton* button) {
    ComponentExtensions::ClickEffect(button, WhileOpen<PanelMoreLive>([](PanelMoreLive& panel) { panel.HidePanel(); }));
}

void PanelMoreLive::ClickBuyCoin(engine::UiButton* button) {
    ComponentExtensions::ClickEffect(button, WhileOpen<PanelMoreLive>([](PanelMoreLive& panel) { panel.Continues(); }));
}

void PanelMoreLive::Continues() {
    // The button's state is the coin test; a second tap of one opening is not a second continue.
    if (continued_) return;
    // Set before the coins are taken, so a repeated call or a late video result finds the offer
    // spent.
    continued_ = true;
    GameManager::Instance().ChangeCoin(-kContinueCoins);
    ComeBack();
}

void PanelMoreLive::ClickShowVideo(engine::UiButton* button) {
    ComponentExtensions::ClickEffect(button, WhileOpen<PanelMoreLive>([](PanelMoreLive& panel) { panel.ShowVideo(); }));
}

void PanelMoreLive::ShowVideo() {
    API::Ins().ShowRewardedVideo(WhileOpenResult(&PanelMoreLive::OnVideoResult));
}

void PanelMoreLive::OnVideoResult(bool rewarded) {
    // A video that was not watched to its reward leaves the offer open for another try. The flag
    // is tested here too, because coins may have paid for the continue while the video was
    // pending.
    if (!rewarded || continued_) return;
    continued_ = true;
    // A failure on the way back is dropped: the offer is already spent.
    try {
        ComeBack();
    } catch (const std::exception& e) {
        engine::Log::Warning(std::string("[PanelMoreLive] continue after the video: ") + e.what());
    }
}

// Shared by both ways of paying. Unlike RestartLevel it does not touch the stage runner, which is
// why the stage keeps its place while the ship is set up again.
void PanelMoreLive::ComeBack() {
    GameManager& gm = GameManager::Instance();
    gameObject().SetActive(false);
    ComponentExtensions::Hide(panelGameOver);
    if (GamePlayManager* owner = gm.gamePlayManager.Get()) owner->SetBullet(gm.isEndless ? -3 : 0);
    if (PlayerController* player = gm.playerController.Get()) player->OnInit();
}

}  // namespace game
