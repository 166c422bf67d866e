/*
 * Shows the result of a lost run and routes its buttons. OnEnable picks the group and the best
 * score by GameManager's isEndless flag. Home and Restart go through the click effect and Leave
 * into LevelActions, so one of them acts per opening. Continue and the leaderboard do not use
 * Leave, so they leave the panel up and its exits available.
 */
#include "ui/panel_game_over.h"

#include <string>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/preferences.h"
#include "engine/ui_button.h"
#include "engine/ui_text.h"
#include "engine/world.h"
#include "services/game_services_control.h"
#include "shell/game_manager.h"
#include "shell/game_play_manager.h"
#include "ui/component_extensions.h"
#include "ui/level_actions.h"

namespace game {

namespace {
// An unset text is skipped, so a layout without one of the score fields still works.
void ShowNumber(const engine::Handle<engine::UiText>& text, int64_t value) {
    if (engine::UiText* t = text.Get()) t->SetText(std::to_string(value));
}
}  // namespace

void PanelGameOver::Describe(engine::Schema& s) {
    PopupBase::Describe(s);
    s.Field("txtScore", &PanelGameOver::txtScore)
        .Field("txtHighScore", &PanelGameOver::txtHighScore)
        .Field("moreLive", &PanelGameOver::moreLive)
        .Field("groupEndless", &PanelGameOver::groupEndless)
        .Field("groupClassic", &PanelGameOver::groupClassic)
        .Field("btnHome", &PanelGameOver::btnHome)
        .Field("btnRestart", &PanelGameOver::btnRestart)
        .Field("btnContinues", &PanelGameOver::btnContinues)
        .Field("btnLeaderboard", &PanelGameOver::btnLeaderboard);
}

void PanelGameOver::Awake() {
    BindButton(btnHome, &PanelGameOver::ClickHome);
    BindButton(btnRestart, &PanelGameOver::ClickRestart);
    BindButton(btnContinues, &PanelGameOver::ClickContinues);
    engine::Handle<PanelGameOver> self = HandleAs<PanelGameOver>();
    // SubmitScore takes no button, so its listener is added by hand, with a handle that turns a
    // tap into nothing once the panel is gone.
    if (engine::UiButton* b = btnLeaderboard.Get())
        b->AddListener([self](engine::UiButton&) {
            if (PanelGameOver* panel = self.Get()) panel->SubmitScore();
        });
}

void PanelGameOver::OnEnable() {
    PopupBase::OnEnable();
    GameManager& gm = GameManager::Instance();
    const bool endless = gm.isEndless;
    // Exactly one group ends up active, since the second gets the negated flag; both are set at
    // each opening because the mode may differ from the last one.
    if (engine::GameObject* g = groupEndless.Get()) g->SetActive(endless);
    if (engine::GameObject* g = groupClassic.Get()) g->SetActive(!endless);
    GamePlayManager* owner = gm.gamePlayManager.Get();
    const int32_t score = owner ? owner->score : 0;
    engine::Preferences* prefs = gameObject().world().preferences();
    ShowNumber(txtScore, score);
    if (endless) {
        // Written only when beaten, and before the read below: a stored 800 and a score of 950
        // show 950 twice, while a score of 700 leaves 800 in place. Without preferences the score
        // itself is shown as the best.
        if (prefs && prefs->GetInt(kEndlessBestKey, 0) < score) prefs->SetInt(kEndlessBestKey, score);
        ShowNumber(txtHighScore, prefs ? prefs->GetInt(kEndlessBestKey, 0) : score);
    } else {
        // The classic best is only read here, so a lost run that scored above it does not change
        // it.
        ShowNumber(txtHighScore, prefs ? prefs->GetInt("high", 0) : 0);
    }
}

// In the endless mode this exit also pays half the score, inside LevelActions; Leave keeps that to
// one payment per opening.
void PanelGameOver::ClickHome(engine::UiButton* button) {
    ComponentExtensions::ClickEffect(button, WhileOpen<PanelGameOver>([](PanelGameOver& panel) {
        panel.Leave<PanelGameOver>([](PanelGameOver& p) { LevelActions::BackToLevels(&p); });
    }));
}

void PanelGameOver::ClickRestart(engine::UiButton* button) {
    ComponentExtensions::ClickEffect(button, WhileOpen<PanelGameOver>([](PanelGameOver& panel) {
        panel.Leave<PanelGameOver>([](PanelGameOver& p) { LevelActions::RestartLevel(&p); });
    }));
}

void PanelGameOver::ClickContinues(engine::UiButton* button) {
    // No interstitial is asked for here, and this panel is not hidden: ComeBack on the continue
    // panel closes both once the continue is paid for.
    ComponentExtensions::ClickEffect(button, WhileOpen<PanelGameOver>([](PanelGameOver& panel) { panel.OpenContinue(); }));
}

void PanelGameOver::OpenContinue() {
    // Activating the offer runs its OnEnable, which uses up one of the remaining continues or
    // sends the player back here.
    if (PanelMoreLive* more = moreLive.Get()) more->ShowPanel();
}

void PanelGameOver::SubmitScore() {
    engine::Preferences* prefs = gameObject().world().preferences();
    // Read from the preferences rather than from the text or the current run, so what is sent is
    // the endless best even after a weaker run. Without preferences it is 0.
    const int32_t best = prefs ? prefs->GetInt(kEndlessBestKey, 0) : 0;
    GameServicesControl& services = GameServicesControl::Ins();
    services.Login();
    services.SubmitScore(0, best);
    services.ShowLeaderBoard();
}

}  // namespace game
