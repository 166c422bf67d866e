#pragma once
// The game-services stand-in: sign-in always succeeds, and the leaderboards
// and achievements are kept on this device, in tables of their own in the
// preferences' SQLite file (in memory when the preferences are). Each board
// keeps its best scores, best first. The show calls open a plain panel
// ("GameServicesPanel", closed with "GameServicesClose") listing them.
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/handle.h"
#include "platform/game_services.h"

namespace engine {
class GameObject;
class Preferences;
class World;
}  // namespace engine

namespace platform {

class LocalGameServices final : public GameServices {
public:
    static constexpr size_t kScoresPerBoard = 10;
    static constexpr int kSortingOrder = 29000;

    // `prefs` may be null or in memory: then nothing outlives the run.
    LocalGameServices(engine::World& world, engine::Preferences* prefs);
    ~LocalGameServices() override;
    LocalGameServices(const LocalGameServices&) = delete;
    LocalGameServices& operator=(const LocalGameServices&) = delete;

    bool IsSignedIn() const override { return signedIn_; }
    void SignIn(std::function<void(bool)> onResult) override;
    void SubmitScore(int64_t score, const std::string& leaderboard,
                     std::function<void(bool, std::string)> onResult) override;
    void UnlockAchievement(const std::string& achievement, std::function<void(bool)> onResult) override;
    void ShowLeaderboards() override;
    void ShowAchievements() override;

    // The board's scores, best first.
    std::vector<int64_t> Scores(const std::string& leaderboard) const;
    const std::vector<std::string>& achievements() const { return achievements_; }
    bool panelOpen() const;
    void ClosePanel();

private:
    void Post(std::function<void()> fn);
    void LoadTables();
    bool Store(const char* sql, const std::string& text, int64_t number);
    void ShowPanel(const std::string& title, const std::vector<std::string>& lines);

    engine::World& world_;
    engine::Preferences* prefs_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    bool signedIn_ = false;
    bool tablesReady_ = false;
    std::map<std::string, std::vector<int64_t>> boards_;
    std::vector<std::string> achievements_;  // in the order they were unlocked
    engine::Handle<engine::GameObject> panel_;
};

}  // namespace platform
