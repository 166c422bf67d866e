#pragma once
// PanelGameOver: the panel of a run lost for good. It shows the score and
// the best score of the mode (the endless best is kept here, the classic
// one only by the level-complete panel), and offers Home, Restart, the way
// back into the continue offer and, in the endless mode, the leaderboard.
#include "engine/handle.h"
#include "engine/schema.h"
#include "ui/panel_more_live.h"
#include "ui/popup_base.h"

namespace engine {
class UiButton;
class UiText;
}  // namespace engine

namespace game {

class PanelGameOver : public PopupBase {
public:
    static constexpr const char* kTypeName = "PanelGameOver";
    static constexpr const char* kEndlessBestKey = "HighScoreEndLess";
    static void Describe(engine::Schema& s);

    engine::Handle<engine::UiText> txtScore;
    engine::Handle<engine::UiText> txtHighScore;
    engine::Handle<PanelMoreLive> moreLive;
    engine::ObjectHandle groupEndless;
    engine::ObjectHandle groupClassic;
    // The panel binds these itself.
    engine::Handle<engine::UiButton> btnHome;
    engine::Handle<engine::UiButton> btnRestart;
    engine::Handle<engine::UiButton> btnContinues;
    engine::Handle<engine::UiButton> btnLeaderboard;

    void ClickHome(engine::UiButton* button);
    void ClickRestart(engine::UiButton* button);
    void ClickContinues(engine::UiButton* button);
    // Sign in, send the endless best to leaderboard 0 and show the board,
    // through the game-services control.
    void SubmitScore();

    void Awake() override;
    void OnEnable() override;

private:
    void OpenContinue();
};

}  // namespace game
