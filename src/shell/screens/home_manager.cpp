/*
 * Binds the menu buttons to handlers and carries out what they ask. The OnClick handlers pass
 * through AfterPress, which plays the press effect and then calls the matching private action;
 * that action switches screens through the game manager, opens the settings panel or calls the API
 * service. The coin text follows the Coin event, which the screen also posts itself whenever it is
 * enabled. The reminder toggle skips the press effect and keeps its icon in step with the
 * notification setting.
 */
#include "shell/screens/home_manager.h"

#include "engine/game_object.h"
#include "engine/preferences.h"
#include "engine/ui_button.h"
#include "engine/ui_image.h"
#include "engine/ui_text.h"
#include "engine/world.h"
#include "services/api.h"
#include "services/notification_test.h"
#include "shell/event_shortcuts.h"
#include "shell/game_manager.h"
#include "shell/game_play_manager.h"
#include "ui/button_binding.h"
#include "ui/component_extensions.h"
#include "ui/panel_game_over.h"
#include "ui/panel_more_live.h"
#include "ui/panel_setting.h"

namespace game {

void HomeManager::Describe(engine::Schema& s) {
    s.Field("panelSetting", &HomeManager::panelSetting)
        .Field("trnLogo", &HomeManager::trnLogo)
        .Field("txtCoin", &HomeManager::txtCoin)
        .Field("btnNotice", &HomeManager::btnNotice)
        .Field("iconNotice", &HomeManager::iconNotice)
        .Field("btnStart", &HomeManager::btnStart)
        .Field("btnEndless", &HomeManager::btnEndless)
        .Field("btnShop", &HomeManager::btnShop)
        .Field("btnSetting", &HomeManager::btnSetting)
        .Field("btnRate", &HomeManager::btnRate)
        .Field("btnMoreGame", &HomeManager::btnMoreGame);
}

void HomeManager::Awake() {
    // OnEnable posts this very event to fill in the coin text, so the listener has to be
    // registered before then.
    EventShortcuts::RegisterListener(*this, EventId::Coin, &HomeManager::OnCoinChanged);
    ButtonBinding::OnClick(btnStart, *this, &HomeManager::OnClickStart);
    ButtonBinding::OnClick(btnEndless, *this, &HomeManager::OnClickEndless);
    ButtonBinding::OnClick(btnShop, *this, &HomeManager::OnClickShop);
    ButtonBinding::OnClick(btnSetting, *this, &HomeManager::OnClickSetting);
    ButtonBinding::OnClick(btnRate, *this, &HomeManager::OnClickRate);
    ButtonBinding::OnClick(btnMoreGame, *this, &HomeManager::OnClickMoreGame);
}

void HomeManager::Start() {
    ButtonBinding::OnClick(btnNotice, *this, &HomeManager::ToggleNotice);
    // The icon starts from the current setting rather than from whatever sprite the scene holds.
    ShowNotice(NotificationTest::IsCanNotice());
}

// The 0 is only a filler and not a coin count: OnCoinChanged ignores the payload and has the text
// refreshed.
void HomeManager::OnEnable() { EventShortcuts::PostEvent(*this, EventId::Coin, int32_t(0)); }

void HomeManager::OnCoinChanged(const EventPayload&) { ComponentExtensions::ShowCoin(this, txtCoin.Get()); }

void HomeManager::ShowNotice(bool on) {
    engine::UiButton* b = btnNotice.Get();
    engine::UiImage* image = b ? b->gameObject().GetComponent<engine::UiImage>() : nullptr;
    const size_t i = on ? 0 : 1;
    // A list with fewer than two icons leaves the sprite unchanged for the state it lacks.
    if (image && i < iconNotice.size()) image->SetSprite(iconNotice[i]);
}

void HomeManager::ToggleNotice(engine::UiButton*) {
    // The setting is read once, before it is flipped: when reminders are on, the icon goes to off
    // and TurnOff follows, and the reverse otherwise.
    if (NotificationTest::IsCanNotice()) {
        ShowNotice(false);
        NotificationTest::TurnOff();
    } else {
        ShowNotice(true);
        NotificationTest::TurnOn();
    }
}

void HomeManager::AfterPress(engine::UiButton* button, void (HomeManager::*action)()) {
    // The press effect may call back after this screen is gone, so the callback holds a handle
    // instead of `this` and does nothing once it is empty.
    engine::Handle<HomeManager> self = HandleAs<HomeManager>();
    auto run = [self, action] {
        if (HomeManager* h = self.Get()) (h->*action)();
    };
    if (button)
        ComponentExtensions::ClickEffect(button, run);
    else
        run();
}

void HomeManager::OnClickStart(engine::UiButton* button) { AfterPress(button, &HomeManager::StartClassic); }
void HomeManager::OnClickEndless(engine::UiButton* button) { AfterPress(button, &HomeManager::StartEndless); }
void HomeManager::OnClickShop(engine::UiButton* button) { AfterPress(button, &HomeManager::OpenShop); }
void HomeManager::OnClickSetting(engine::UiButton* button) { AfterPress(button, &HomeManager::OpenSetting); }
void HomeManager::OnClickRate(engine::UiButton* button) { AfterPress(button, &HomeManager::OpenRate); }
void HomeManager::OnClickMoreGame(engine::UiButton* button) { AfterPress(button, &HomeManager::OpenMoreGame); }

void HomeManager::StartClassic() {
    GameManager& gm = GameManager::Instance();
    // Set before the state change, so whatever the new screen starts already sees classic play;
    // GamePlay reads this flag to show or hide the wave counter.
    gm.isEndless = false;
    gm.ChangeState(ScreenId::SELECTLEVEL);
    API& api = API::Ins();
    api.LogEvent("Play", "Type", "Classic");
    engine::Preferences* p = gameObject().world().preferences();
    // An absent key reads as 0, so the first classic start on a device writes 1 and logs the extra
    // event, and later ones skip it. Endless starts neither check nor set the key. Without
    // preferences only the Play event is logged.
    if (p && p->GetInt("FirstPlay", 0) == 0) {
        p->SetInt("FirstPlay", 1);
        api.LogEvent("InstallGame", "First", "Play");
    }
}

void HomeManager::StartEndless() { StartEndlessAt(1); }

void HomeManager::StartEndlessAt(int32_t map) {
    GameManager& gm = GameManager::Instance();
    // Gives the new run its 3 extra lives back. Any link missing on the way to the panel skips
    // just this reset, and the run starts all the same.
    if (GamePlayManager* gpm = gm.gamePlayManager.Get())
        if (PanelGameOver* over = gpm->panelGameOver.Get())
            if (PanelMoreLive* more = over->moreLive.Get()) more->countMoreLive = 3;
    API::Ins().HideBanner();
    // Level and endless flag must both be in place before ChangeState opens the game-play screen
    // at the end.
    gm.level = map;
    API::Ins().LogEvent("Play", "Type", "EndLess");
    gm.isEndless = true;
    gm.ChangeState(ScreenId::GAMEPLAY);
}

void HomeManager::OpenShop() { GameManager::Instance().ChangeState(ScreenId::SHOP); }

void HomeManager::OpenSetting() { ComponentExtensions::Show(panelSetting.Get(), 1); }

void HomeManager::OpenRate() { API::Ins().RateApp(); }

void HomeManager::OpenMoreGame() { API::Ins().MoreGame(); }

}  // namespace game
