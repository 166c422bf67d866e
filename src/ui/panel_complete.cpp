/*
 * Settles a cleared level as the panel opens, then lets its buttons decide where to go. OnEnable
 * records the best score, pays the coins and may ask for a rating. Home and Restart play the click
 * effect, then pass through Leave, which allows one exit per opening, and end in LevelActions.
 * Next goes through Leave first and plays its effect afterwards. The doubling offer relies on
 * rewardCoin and x2Taken_, both set afresh at each opening.
 */
#include "ui/panel_complete.h"

#include <string>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/preferences.h"
#include "engine/ui_button.h"
#include "engine/ui_text.h"
#include "engine/world.h"
#include "player/player_controller.h"
#include "services/api.h"
#include "services/game_services_control.h"
#include "shell/event_shortcuts.h"
#include "shell/game_manager.h"
#include "shell/game_play_manager.h"
#include "shell/screens/loading_manager.h"
#include "shell/screens/select_level_manager.h"
#include "stage/load_map.h"
#include "ui/component_extensions.h"
#include "ui/panel_game_over.h"
#include "ui/panel_more_live.h"
#include "ui/level_actions.h"
#include "ui/rate_us.h"

namespace game {

namespace {

// The key names the preference that remembers that this level has already asked for a rating.
struct Milestone {
    int32_t level;
    const char* key;
};
constexpr Milestone kRateMilestones[] = {{5, "ShowRate1"}, {7, "ShowRate2"}, {12, "ShowRate3"}};

GamePlayManager* PlayStateOwner() {
    if (GamePlayManager* gpm = GameManager::Instance().gamePlayManager.Get()) return gpm;
    return engine::World::Current().FindObjectOfType<GamePlayManager>();
}

void ShowNumber(const engine::Handle<engine::UiText>& text, int64_t value) {
    if (engine::UiText* t = text.Get()) t->SetText(std::to_string(value));
}

}  // namespace

void PanelComplete::Describe(engine::Schema& s) {
    PopupBase::Describe(s);
    s.Field("txtScore", &PanelComplete::txtScore)
        .Field("txtHighScore", &PanelComplete::txtHighScore)
        .Field("txtCoin", &PanelComplete::txtCoin)
        .Field("btnX2Coin", &PanelComplete::btnX2Coin)
        .Field("btnHome", &PanelComplete::btnHome)
        .Field("btnRestart", &PanelComplete::btnRestart)
        .Field("btnNext", &PanelComplete::btnNext);
}

void PanelComplete::Awake() {
    BindButton(btnHome, &PanelComplete::ClickHome);
    BindButton(btnRestart, &PanelComplete::ClickRestart);
    BindButton(btnNext, &PanelComplete::ClickNext);
    // X2Coin takes no button, so BindButton does not fit and the listener is added by hand. It
    // holds a handle rather than this, so a tap that outlives the panel does nothing.
    engine::Handle<PanelComplete> self = HandleAs<PanelComplete>();
    if (engine::UiButton* b = btnX2Coin.Get())
        b->AddListener([self](engine::UiButton&) {
            if (PanelComplete* panel = self.Get()) panel->X2Coin();
        });
}

void PanelComplete::SetX2CoinOffer(bool on) {
    engine::UiButton* button = btnX2Coin.Get();
    if (!button) return;
    button->SetInteractable(on);
    if (button->gameObject().childCount() > 0)
        if (engine::GameObject* mark = button->gameObject().GetChild(0)) mark->SetActive(on);
}

void PanelComplete::OnEnable() {
    PopupBase::OnEnable();
    x2Taken_ = false;

    API& api = API::Ins();
    // Availability is read once per opening; a video that becomes ready later does not bring the
    // offer back until the panel opens again.
    SetX2CoinOffer(api.IsRewardVideoAvailable());

    EventShortcuts::PostEvent(*this, EventId::Disable);

    GameManager& gm = GameManager::Instance();
    GamePlayManager* owner = PlayStateOwner();
    if (!owner) engine::Log::Warning("[PanelComplete] no play-state owner: the run's score reads as 0");
    const int32_t score = owner ? owner->score : 0;
    ShowNumber(txtScore, score);

    engine::Preferences* prefs = gameObject().world().preferences();
    // The best is written before it is read back, so it already includes this run: with 900 stored
    // and a score of 1200, both texts show 1200. Without preferences the run's own score stands in
    // as the best.
    if (prefs && score >= prefs->GetInt("high", 0)) prefs->SetInt("high", score);
    const int32_t best = prefs ? prefs->GetInt("high", 0) : score;
    ShowNumber(txtHighScore, best);
    GameServicesControl& services = GameServicesControl::Ins();
    services.Login();
    // The leaderboard receives the stored best, not this run's score, which may be lower.
    services.SubmitScore(int32_t(LeaderboardNames::leaderboard_classic_high_score), best);

    // Kept in the field because a rewarded video later pays the same amount again. A score of 1235
    // gives 617.
    rewardCoin = score / 2;
    gm.ChangeCoin(rewardCoin);
    ShowNumber(txtCoin, rewardCoin);

    SelectLevelManager::SetNextLevel();

    api.LogEvent("Level", "Pass", std::to_string(gm.level));

    // With no preferences there is nowhere to remember that a rating was asked for, so none is
    // asked.
    if (!prefs) return;
    for (const Milestone& m : kRateMilestones) {
        // A key already set to 1 means the question was put on an earlier clear, so replaying
        // level 5 does not ask again.
        if (gm.level != m.level || prefs->GetInt(m.key, 0) != 0) continue;
        // Marked before the popup is looked up, so the milestone counts as asked even when only
        // the warning below is logged.
        prefs->SetInt(m.key, 1);
        engine::GameObject* rate = owner ? owner->uiRate.Get() : nullptr;
        if (RateUs* popup = rate ? rate->GetComponent<RateUs>() : nullptr)
            popup->Show();
        else
            engine::Log::Warning("[PanelComplete] no rating popup on the play-state owner's uiRate");
        break;
    }
}

// Two guards follow each other: WhileOpen drops the action if the panel closed during the click
// effect, and Leave checks the same opening again once the interstitial is over.
void PanelComplete::ClickHome(engine::UiButton* button) {
    ComponentExtensions::ClickEffect(button, WhileOpen<PanelComplete>([](PanelComplete& panel) {
        panel.Leave<PanelComplete>([](PanelComplete& p) { p.BackToLevels(); });
    }));
}

// Complete panels only open in the classic mode: nothing is paid on the way out.
void PanelComplete::BackToLevels() { LevelActions::BackToLevels(this); }

void PanelComplete::ClickRestart(engine::UiButton* button) {
    ComponentExtensions::ClickEffect(button, WhileOpen<PanelComplete>([](PanelComplete& panel) {
        panel.Leave<PanelComplete>([](PanelComplete& p) { p.RestartLevel(); });
    }));
}

void PanelComplete::RestartLevel() { LevelActions::RestartLevel(this); }

void PanelComplete::ClickNext(engine::UiButton* button) {
    // The tapped button is held by handle because the interstitial comes between the tap and its
    // next use, and the raw pointer could be dead by then.
    engine::Handle<engine::UiButton> tapped = button ? button->HandleAs<engine::UiButton>() : engine::Handle<engine::UiButton>();
    if (!isActiveAndEnabled()) return;
    Leave<PanelComplete>([tapped](PanelComplete& panel) {
        engine::UiButton* b = tapped.Get();
        GameManager& gm = GameManager::Instance();
        SelectLevelManager* levels = gm.selectLevelManager.Get();
        // Levels count from 1 here: with 30 levels, clearing 29 goes on and clearing 30 stops. A
        // missing or empty level list skips the test and goes on.
        if (levels && levels->levelCount() > 0 && gm.level >= levels->levelCount()) {
            // The last level is cleared: there is no next one to go to, and
            // the panel stays up for its other buttons.
            if (b) b->SetInteractable(false);
            // Leave has already marked this opening as leaving; without clearing that, Home and
            // Restart would ignore their taps until the panel opened again.
            panel.StayOpen();
            return;
        }
        // Captures nothing, so the same steps can run after the click effect or be called directly
        // when the button is gone.
        auto goOn = [](PanelComplete& p) {
            ComponentExtensions::Hide(&p);
            GameManager& manager = GameManager::Instance();
            manager.level += 1;
            manager.ChangeState(ScreenId::SELECTLEVEL);
        };
        if (b)
            ComponentExtensions::ClickEffect(b, panel.WhileOpen<PanelComplete>(goOn));
        else
            goOn(panel);  // the button went meanwhile; the choice stands
    });
}

void PanelComplete::X2Coin() {
    // This stops a tap after the reward, but not a second request made before the first result
    // arrives; OnX2CoinResult tests the flag again for that case.
    if (!isActiveAndEnabled() || x2Taken_) return;
    API::Ins().ShowRewardedVideo(WhileOpenResult(&PanelComplete::OnX2CoinResult));
}

void PanelComplete::OnX2CoinResult(bool rewarded) {
    if (!rewarded || x2Taken_) return;
    x2Taken_ = true;
    SetX2CoinOffer(false);
    // The opening already paid rewardCoin once, so one more payment makes the double: 617 and 617
    // show as 1234. The text's product is widened to 64 bits before multiplying, so it cannot
    // overflow.
    GameManager::Instance().ChangeCoin(rewardCoin);
    ShowNumber(txtCoin, int64_t(rewardCoin) * 2);
}

}  // namespace game
