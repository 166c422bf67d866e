/*
 * Drives a run of the game: it holds the counters, writes them to the head-up texts and moves the
 * run between its states. Enabling the component resets everything through SetDefault, which posts
 * a Bullet event that comes back through OnBulletChanged to set the starting weapon. Other code
 * reports progress through ChangeState. Winning a map is the one slow path: the state becomes
 * NEXTLEVEL inside LevelCompleteRoutine, after a wait, and the panel opens when the ship's move
 * ends. The state is static, so callbacks can read it without an instance.
 */
#include "shell/game_play_manager.h"

#include <algorithm>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/ui_button.h"
#include "engine/ui_text.h"
#include "engine/world.h"
#include "player/player_controller.h"
#include "services/api.h"
#include "shell/event_shortcuts.h"
#include "shell/game_manager.h"
#include "shell/screens/game_play.h"
#include "shell/screens/loading_manager.h"
#include "stage/load_map.h"
#include "ui/component_extensions.h"
#include "ui/panel_complete.h"
#include "ui/panel_game_over.h"
#include "ui/panel_more_live.h"
#include "ui/panel_pause.h"

namespace game {

void GamePlayManager::Describe(engine::Schema& s) {
    s.Field("gamePlay", &GamePlayManager::gamePlay)
        .Field("panelPause", &GamePlayManager::panelPause)
        .Field("panelComplete", &GamePlayManager::panelComplete)
        .Field("panelGameOver", &GamePlayManager::panelGameOver)
        .Field("uiRate", &GamePlayManager::uiRate)
        .Field("bulletUI", &GamePlayManager::bulletUI)
        .Field("txtHealth", &GamePlayManager::txtHealth)
        .Field("txtRocket", &GamePlayManager::txtRocket)
        .Field("txtBullet", &GamePlayManager::txtBullet)
        .Field("txtMana", &GamePlayManager::txtMana)
        .Field("txtScore", &GamePlayManager::txtScore)
        .Field("txtMap", &GamePlayManager::txtMap)
        .Field("warningBoss", &GamePlayManager::warningBoss)
        .Field("btnPause", &GamePlayManager::btnPause);
}

void GamePlayManager::Awake() {
    EventShortcuts::RegisterListener(*this, EventId::Bullet, &GamePlayManager::OnBulletChanged);
    // The tap callback holds a handle instead of this, so a tap that arrives after the manager is
    // destroyed does nothing.
    engine::Handle<GamePlayManager> self = HandleAs<GamePlayManager>();
    if (engine::UiButton* pause = btnPause.Get())
        pause->AddListener([self](engine::UiButton& tapped) {
            if (GamePlayManager* gpm = self.Get()) gpm->ClickPause(&tapped);
        });
}

// The reset comes first, so the counters already hold their starting values when the game-play
// object becomes active.
void GamePlayManager::OnEnable() {
    SetDefault();
    if (GamePlay* gp = gamePlay.Get()) gp->gameObject().SetActive(true);
    ComponentExtensions::Hide(panelPause);
}

void GamePlayManager::OnDisable() {
    if (GamePlay* gp = gamePlay.Get()) gp->gameObject().SetActive(false);
}

// Prefers the runner reached through this screen's own loading manager and falls back to the game
// manager's one when a link of that chain is empty. The result can be null, so callers check it.
LoadMap* GamePlayManager::StageRunner() const {
    if (GamePlay* gp = gamePlay.Get())
        if (LoadingManager* lm = gp->loadingManager.Get())
            if (LoadMap* map = lm->loadMap.Get()) return map;
    if (LoadingManager* lm = GameManager::Instance().loadManager.Get()) return lm->loadMap.Get();
    return nullptr;
}

// Covers both halves of a win. Once the ship's move has begun the routine has already ended, so
// stopping the routine alone would leave the move and its callback alive.
void GamePlayManager::StopLevelComplete() {
    if (levelComplete_.IsRunning()) StopRoutine(levelComplete_);
    levelComplete_ = {};
    flyToCentre_.Kill();
    flyToCentre_ = {};
}

// Puts the counters and their texts back to the configured start. The state is not touched here;
// that is left to ChangeState.
void GamePlayManager::SetDefault() {
    // A reset or restart ends a won map's wait: its panel must not open over the new run.
    StopLevelComplete();
    GameManager& gm = GameManager::Instance();
    const DataGame& data = gm.config.dataGame;

    health = data.Health;
    ComponentExtensions::AddAndShow(this, txtHealth.Get(), health, 0, "");
    // Zero is a marker that lasts until the Bullet event below is handled: OnBulletChanged turns
    // any level under 1 into 1. Starting at 1 would make the same event count as a pickup of the
    // held kind and could raise the level to 2.
    bullet = 0;
    ComponentExtensions::AddAndShow(this, txtBullet.Get(), bullet, 0, "");
    SetUIBullet(0);
    mana = data.Mana;
    ComponentExtensions::AddAndShow(this, txtMana.Get(), mana, 0, "");
    rocket = data.Rocket;
    ComponentExtensions::AddAndShow(this, txtRocket.Get(), rocket, 0, "");
    score = 0;
    ComponentExtensions::AddAndShow(this, txtScore.Get(), score, 0, scorePrefix);
    if (engine::UiText* t = txtMap.Get()) t->SetEnabled(!gm.isEndless);
    map = gm.level;
    ComponentExtensions::AddAndShow(this, txtMap.Get(), map, 0, mapPrefix);

    EventShortcuts::PostEvent(*this, EventId::Bullet, BulletKind::Bullet1);
    if (PlayerController* player = gm.playerController.Get()) player->OnInit();
}

// A change that would take health below zero is dropped whole, not clamped: 2 with -3 stays 2,
// while 2 with -2 becomes 0. The sum is checked in 64 bits so the test itself cannot overflow.
void GamePlayManager::SetHealth(int32_t delta) {
    if (int64_t(health) + delta >= 0) health += delta;
    ComponentExtensions::AddAndShow(this, txtHealth.Get(), health, 0, "");
}

void GamePlayManager::SetRocket(int32_t delta) { ComponentExtensions::AddAndShow(this, txtRocket.Get(), rocket, delta, ""); }

// The level never drops below 1 here: 3 with -5 is set to 1, and 3 with -1 becomes 2. The pips are
// redrawn last, from the updated level.
void GamePlayManager::SetBullet(int32_t delta) {
    if (int64_t(bullet) + delta < 1) {
        bullet = 1;
        ComponentExtensions::AddAndShow(this, txtBullet.Get(), bullet, 0, "");
    } else {
        ComponentExtensions::AddAndShow(this, txtBullet.Get(), bullet, delta, "");
    }
    SetUIBullet(bullet);
}

// Lights the first n pips and turns off the rest: 3 lights indexes 0 to 2, 0 turns them all off,
// and an n above the pip count lights them all.
void GamePlayManager::SetUIBullet(int32_t n) {
    for (size_t i = 0; i < bulletUI.size(); ++i)
        if (engine::GameObject* pip = bulletUI[i].Get()) pip->SetActive(int64_t(i) < n);
}

// Reaching 25 mana trades 25 for one rocket. The price is taken before the delta is added, so mana
// may be negative for a moment: 20 with +10 gives a rocket, goes to -5 and ends at 5.
void GamePlayManager::SetMana(int32_t delta) {
    if (int64_t(mana) + delta >= kManaPerRocket) {
        SetRocket(1);
        mana -= kManaPerRocket;
    }
    ComponentExtensions::AddAndShow(this, txtMana.Get(), mana, delta, "");
}

void GamePlayManager::SetScore(int32_t delta) { ComponentExtensions::AddAndShow(this, txtScore.Get(), score, delta, scorePrefix); }

void GamePlayManager::ClickPause(engine::UiButton* button) {
    engine::Handle<GamePlayManager> self = HandleAs<GamePlayManager>();
    ComponentExtensions::ClickEffect(button, [self] {
        // Only a running stage pauses: a resume sets PLAY, which must not
        // cut a loading, a won map's wait or a game over short.
        if (GamePlayManager* gpm = self.Get(); gpm && state == PlayState::PLAY) gpm->OpenPause();
    });
}

// Pauses without looking at the current state; the check that a stage is running belongs to
// ClickPause.
void GamePlayManager::OpenPause() { ChangeState(PlayState::PAUSE); }

void GamePlayManager::WaringBoss() { StartRoutine(BossWarningRoutine()); }

// Picking up the held kind, or BulletAll, raises the level by one; another kind only switches the
// weapon. Holding Bullet1 at level 2, a Bullet2 event keeps level 2, and a second Bullet2 raises
// it to 3. A payload without a bullet kind counts as None.
void GamePlayManager::OnBulletChanged(const EventPayload& payload) {
    const BulletKind* held = std::get_if<BulletKind>(&payload);
    const BulletKind kind = held ? *held : BulletKind::None;
    PlayerController* player = GameManager::Instance().playerController.Get();
    if (bullet < 1) {
        bullet = 1;
    } else if (kind == BulletKind::BulletAll || kind == typeBullet) {
        // No text is passed because the level is written once for all branches further down.
        ComponentExtensions::AddAndShow(this, nullptr, bullet, 1, "");
    } else if (kind == BulletKind::Power) {
        if (player) {
            player->isMaxBullet = true;
            if (engine::GameObject* fx = player->fxPower.Get()) fx->SetActive(true);
        }
        engine::Log::Info("Okie");
    }
    // Stored only after the comparison above, which needs the kind held before this event.
    // BulletAll and Power leave the held kind alone.
    if (kind == BulletKind::Bullet1 || kind == BulletKind::Bullet2 || kind == BulletKind::Bullet3) typeBullet = kind;
    if (player) player->RefreshWeapon();
    ComponentExtensions::AddAndShow(this, txtBullet.Get(), bullet, 0, "");
    SetUIBullet(bullet);
}

void GamePlayManager::ChangeState(PlayState s) {
    switch (s) {
        case PlayState::LOADING:
            if (LoadMap* runner = StageRunner()) runner->ResetData();
            ComponentExtensions::Hide(panelPause);
            ComponentExtensions::Hide(panelGameOver);
            ComponentExtensions::Hide(panelComplete);
            state = PlayState::LOADING;
            break;
        case PlayState::PLAY:
            state = PlayState::PLAY;
            break;
        case PlayState::PAUSE:
            ComponentExtensions::Show(panelPause, 0);
            state = PlayState::PAUSE;
            break;
        // The state is not changed here. An endless run moves straight to its next map, and
        // otherwise LevelCompleteRoutine sets NEXTLEVEL when its wait is over.
        case PlayState::NEXTLEVEL:
            if (GameManager::Instance().isEndless) {
                if (LoadMap* runner = StageRunner()) runner->NextEndlessMap();
            } else if (!levelComplete_.IsRunning() && !flyToCentre_.active()) {
                // A map is won once: a second report while its wait runs changes nothing.
                levelComplete_ = StartRoutine(LevelCompleteRoutine());
            }
            break;
        case PlayState::GAMEOVER: {
            PanelGameOver* over = panelGameOver.Get();
            // A continue is offered if a reward video is ready or the player has at least 500
            // coins. With 499 coins and no video the game-over panel is shown instead.
            if (API::Ins().IsRewardVideoAvailable() || GameManager::Instance().coin >= kContinueCoins) {
                if (over)
                    if (PanelMoreLive* more = over->moreLive.Get()) more->gameObject().SetActive(true);
            } else {
                ComponentExtensions::Show(over, 0);
            }
            state = PlayState::GAMEOVER;
            break;
        }
    }
}

engine::Routine GamePlayManager::LevelCompleteRoutine() {
    // The boss check is made once, when the routine starts: 7 seconds if a boss is set, 2 if
    // idBoss is -1.
    co_await engine::WaitSeconds(LoadMap::idBoss != -1 ? kLevelCompleteWaitBoss : kLevelCompleteWait);
    // Paused or lost meanwhile (a ram that kills the boss and the ship): the
    // win still stands once play is back, after a resume or a continue. The
    // stage runner asks for the next level only once per map, so this wait is
    // the one place the win is kept; a restart or leaving play ends it.
    co_await engine::WaitUntil([] { return state == PlayState::PLAY; });
    state = PlayState::NEXTLEVEL;
    engine::Handle<PanelComplete> panel = panelComplete;
    // The ship can still die after the map is won (a ram that kills the boss
    // and the ship): once the game is over the win is not shown.
    auto open = [panel] {
        if (state == PlayState::GAMEOVER) return;
        ComponentExtensions::Show(panel, 0);
    };
    PlayerController* player = GameManager::Instance().playerController.Get();
    if (!player) {
        open();
        co_return;
    }
    // The panel opens when the move to the origin ends, so a win without a boss or a pause takes
    // about 2.5 seconds in all. The tween is kept so that StopLevelComplete can kill it and
    // ChangeState can see that the win is still in progress.
    flyToCentre_ = gameObject().world().tweens().Move(&player->gameObject(), {0, 0, 0}, kFlyToCentreSeconds).OnComplete(open);
}

// Blinks the sign five times, 0.3 seconds on and 0.3 off, about 3 seconds in all. The handle is
// read again after each wait because the sign may be destroyed while the routine sleeps.
engine::Routine GamePlayManager::BossWarningRoutine() {
    int count = 0;
    for (;;) {
        if (engine::GameObject* sign = warningBoss.Get()) sign->SetActive(true);
        co_await engine::WaitSeconds(0.3f);
        if (engine::GameObject* sign = warningBoss.Get()) sign->SetActive(false);
        co_await engine::WaitSeconds(0.3f);
        ++count;
        if (count > 4) {
            if (engine::GameObject* sign = warningBoss.Get()) sign->SetActive(false);
            co_return;
        }
    }
}

}  // namespace game
