#pragma once
// The play-state owner: the state of a run, its counters and their head-up
// texts, the result panels and the boss warning. It is the root of the
// game-play screen's managers; enabling it (every entry into game play)
// resets the run.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/routine.h"
#include "engine/schema.h"
#include "engine/tween.h"
#include "shell/event_id.h"
#include "shell/play_state.h"

namespace engine {
class UiButton;
class UiText;
}  // namespace engine

namespace game {

class GamePlay;
class PanelPause;
class PanelComplete;
class PanelGameOver;
class LoadMap;

class GamePlayManager : public engine::Component {
public:
    static constexpr const char* kTypeName = "GamePlayManager";
    static void Describe(engine::Schema& s);

    static constexpr const char* scorePrefix = "Score: ";
    static constexpr const char* mapPrefix = "Map: ";
    static constexpr float kLevelCompleteWait = 2.0f;
    static constexpr float kLevelCompleteWaitBoss = 7.0f;
    static constexpr float kFlyToCentreSeconds = 0.5f;
    static constexpr int32_t kManaPerRocket = 25;
    static constexpr int32_t kContinueCoins = 500;

    // The state of the run.
    static inline PlayState state = PlayState::LOADING;

    engine::Handle<GamePlay> gamePlay;
    engine::Handle<PanelPause> panelPause;
    engine::Handle<PanelComplete> panelComplete;
    engine::Handle<PanelGameOver> panelGameOver;
    engine::ObjectHandle uiRate;
    std::vector<engine::ObjectHandle> bulletUI;
    engine::Handle<engine::UiText> txtHealth;
    engine::Handle<engine::UiText> txtRocket;
    engine::Handle<engine::UiText> txtBullet;
    engine::Handle<engine::UiText> txtMana;
    engine::Handle<engine::UiText> txtScore;
    engine::Handle<engine::UiText> txtMap;
    int32_t health = 0;
    int32_t rocket = 0;
    int32_t bullet = 0;
    int32_t mana = 0;
    int32_t score = 0;
    int32_t map = 0;
    BulletKind typeBullet = BulletKind::Bullet1;
    engine::ObjectHandle warningBoss;
    // The pause button of the play screen; the owner binds it to ClickPause.
    engine::Handle<engine::UiButton> btnPause;

    void ChangeState(PlayState s);
    void SetDefault();
    void SetHealth(int32_t delta);
    void SetRocket(int32_t delta);
    void SetBullet(int32_t delta);
    void SetUIBullet(int32_t n);
    void SetMana(int32_t delta);
    void SetScore(int32_t delta);
    void ClickPause(engine::UiButton* button);
    void OpenPause();
    void WaringBoss();
    void OnBulletChanged(const EventPayload& payload);

    // Whether a won map's wait for the level-complete panel is running.
    bool levelCompletePending() const { return levelComplete_.IsRunning(); }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine LevelCompleteRoutine();
    engine::Routine BossWarningRoutine();
    LoadMap* StageRunner() const;
    void StopLevelComplete();

    engine::RoutineHandle levelComplete_;
    engine::Tween flyToCentre_;
};

}  // namespace game
