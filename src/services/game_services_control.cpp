/*
 * Signs the player in, posts scores and opens the service's screens through whichever game service
 * is in force. Every request goes through services(), which prefers the installed platform service
 * and otherwise makes a local one. Awake claims the single instance, and Start does its work only
 * if that claim succeeded. Results come back to static callbacks that only log, so they need no
 * live control.
 */
#include "services/game_services_control.h"

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "platform/local_game_services.h"
#include "platform/platform_services.h"
#include "shell/scene_singleton.h"

namespace game {

namespace {
SceneSingleton<GameServicesControl>& Current() {
    static SceneSingleton<GameServicesControl> current;
    return current;
}
const char* TrueFalse(bool b) { return b ? "True" : "False"; }
}  // namespace

// Defaulted here, not in the header, because the unique_ptr member needs the complete
// LocalGameServices type, which the header only declares.
GameServicesControl::GameServicesControl() = default;
GameServicesControl::~GameServicesControl() = default;

GameServicesControl& GameServicesControl::Ins() { return Current().GetOrMake(kObjectName); }

void GameServicesControl::Awake() { woken_ = Current().ClaimForTheRun(this); }

void GameServicesControl::Start() {
    if (!woken_) return;
    // assign replaces the contents, so a list that SubmitScore filled earlier is not doubled.
    leaderboards.assign(std::begin(kAllLeaderboards), std::end(kAllLeaderboards));
    if (isAutoLogin) Login();
}

// Looked up again on each call, so a service installed later takes over at once. The local one is
// made on first need, kept for reuse and owned by own_.
platform::GameServices& GameServicesControl::services() {
    if (platform::GameServices* installed = platform::PlatformServices::Current().gameServices) return *installed;
    if (!own_) own_ = std::make_unique<platform::LocalGameServices>(gameObject().world(), gameObject().world().preferences());
    return *own_;
}

void GameServicesControl::Login() {
    if (services().IsSignedIn()) return;
    services().SignIn(&GameServicesControl::OnLoginResult);
}

void GameServicesControl::OnLoginResult(bool success) {
    engine::Log::Info(std::string("Login success: ") + TrueFalse(success));
}

void GameServicesControl::SubmitScore(int32_t leaderboardIndex, int32_t score) {
    // A score posted while signed out is dropped without a log line, and no sign-in is started.
    if (!services().IsSignedIn()) return;
    // Called before the start filled the list (a panel in the first frame).
    if (leaderboards.empty()) leaderboards.assign(std::begin(kAllLeaderboards), std::end(kAllLeaderboards));
    // The index is a position in the list, not an enum value. With the full list, 1 posts to
    // leaderboard_classic_high_score and 2 only logs a warning.
    if (leaderboardIndex < 0 || size_t(leaderboardIndex) >= leaderboards.size()) {
        engine::Log::Warning("[GameServicesControl] no leaderboard " + std::to_string(leaderboardIndex));
        return;
    }
    services().SubmitScore(int64_t(score), LeaderboardName(leaderboards[size_t(leaderboardIndex)]),
                           &GameServicesControl::OnSubmitScoreResult);
}

void GameServicesControl::OnSubmitScoreResult(bool success, const std::string& message) {
    // A failure logs twice: the error here, then the general result line.
    if (!success) engine::Log::Error("Score failed to submit: " + message);
    engine::Log::Info(std::string("Submit score result: ") + TrueFalse(success) + " message:" + message);
}

void GameServicesControl::ShowLeaderBoard() {
    Login();
    // Asked again after Login, because the sign-in may have failed or not finished yet. In that
    // case this call opens nothing.
    if (services().IsSignedIn()) services().ShowLeaderboards();
}

void GameServicesControl::ShowAchieUI() { services().ShowAchievements(); }

void GameServicesControl::SubmitAchie(int32_t, int32_t) {}

}  // namespace game
