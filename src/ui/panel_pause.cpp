/*
 * Runs the pause menu: three exits and two switches. Each exit plays the click effect, then goes
 * through Leave, so the first one tapped wins and the others are ignored for that opening. Resume
 * puts the play state back itself, while Again and Menu hand over to LevelActions. The switches
 * act at once through GameManager, which holds the sound and music settings.
 */
#include "ui/panel_pause.h"

#include "engine/ui_button.h"
#include "engine/ui_image.h"
#include "shell/game_manager.h"
#include "shell/game_play_manager.h"
#include "ui/component_extensions.h"
#include "ui/level_actions.h"

namespace game {

void PanelPause::Describe(engine::Schema& s) {
    PopupBase::Describe(s);
    s.Field("checkSound", &PanelPause::checkSound)
        .Field("checkMusic", &PanelPause::checkMusic)
        .Field("btnResume", &PanelPause::btnResume)
        .Field("btnAgain", &PanelPause::btnAgain)
        .Field("btnMenu", &PanelPause::btnMenu)
        .Field("btnSound", &PanelPause::btnSound)
        .Field("btnMusic", &PanelPause::btnMusic);
}

void PanelPause::Awake() {
    BindButton(btnResume, &PanelPause::ClickResume);
    BindButton(btnAgain, &PanelPause::ClickAgain);
    BindButton(btnMenu, &PanelPause::ClickMenu);
    BindButton(btnSound, &PanelPause::ClickSound);
    BindButton(btnMusic, &PanelPause::ClickMusic);
}

void PanelPause::OnEnable() {
    PopupBase::OnEnable();
    GameManager& gm = GameManager::Instance();
    // Read again at each opening, because the settings belong to GameManager and can change
    // elsewhere, as in the settings panel.
    gm.ShowSwitch(checkSound.Get(), gm.sound);
    gm.ShowSwitch(checkMusic.Get(), gm.music);
}

void PanelPause::ClickResume(engine::UiButton* button) {
    ComponentExtensions::ClickEffect(button, WhileOpen<PanelPause>([](PanelPause& panel) {
        // Resuming waits for the interstitial as well, so play does not start again behind it.
        panel.Leave<PanelPause>([](PanelPause& p) { p.Resume(); });
    }));
}

// Straight back to play: the state is set, not changed, so nothing of a
// fresh start (ship, counters) runs again.
void PanelPause::Resume() {
    GamePlayManager::state = PlayState::PLAY;
    ComponentExtensions::Hide(this);
}

void PanelPause::ClickAgain(engine::UiButton* button) {
    ComponentExtensions::ClickEffect(button, WhileOpen<PanelPause>([](PanelPause& panel) {
        panel.Leave<PanelPause>([](PanelPause& p) { LevelActions::RestartLevel(&p); });
    }));
}

void PanelPause::ClickMenu(engine::UiButton* button) {
    ComponentExtensions::ClickEffect(button, WhileOpen<PanelPause>([](PanelPause& panel) {
        // Leaving an endless run from here still pays half of the score reached so far; a classic
        // run pays nothing.
        panel.Leave<PanelPause>([](PanelPause& p) { LevelActions::BackToLevels(&p); });
    }));
}

// The tapped button is ignored because the state is drawn on a separate image. There is no Leave
// here, so the switch can be tapped repeatedly and the exits stay available.
void PanelPause::ClickSound(engine::UiButton*) { GameManager::Instance().ChangeSound(checkSound.Get()); }

void PanelPause::ClickMusic(engine::UiButton*) { GameManager::Instance().ChangeMusic(checkMusic.Get()); }

}  // namespace game
