#pragma once
// The game's door to the platform's game services: signing in, posting the
// endless high score and opening the service's leaderboard and achievement
// screens. It keeps no sign-in state of its own; every call asks the
// service. One instance for the whole run.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/schema.h"
#include "services/leaderboard_names.h"

namespace platform {
class GameServices;
class LocalGameServices;
}  // namespace platform

namespace game {

class GameServicesControl : public engine::Component {
public:
    static constexpr const char* kTypeName = "GameServicesControl";
    static constexpr const char* kObjectName = "GameServicesControl";
    static void Describe(engine::Schema& s) { s.Field("isAutoLogin", &GameServicesControl::isAutoLogin); }

    bool isAutoLogin = false;
    std::vector<LeaderboardNames> leaderboards;  // filled at start, in declaration order

    // The live control, made on an object of its own when there is none.
    static GameServicesControl& Ins();

    void Login();
    void SubmitScore(int32_t leaderboardIndex, int32_t score);
    void ShowLeaderBoard();
    void ShowAchieUI();
    // Achievements are not given by this game.
    void SubmitAchie(int32_t index, int32_t value);

    // The local stand-in this control made for itself, if it did.
    platform::LocalGameServices* localServices() const { return own_.get(); }

    GameServicesControl();
    ~GameServicesControl() override;
    void Awake() override;
    void Start() override;

private:
    static void OnLoginResult(bool success);
    static void OnSubmitScoreResult(bool success, const std::string& message);
    platform::GameServices& services();

    std::unique_ptr<platform::LocalGameServices> own_;
    bool woken_ = false;
};

}  // namespace game
