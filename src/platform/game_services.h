#pragma once
// What the game asks of a platform's game services: signing in, posting a
// score to a named leaderboard, unlocking achievements and opening the
// service's own leaderboard and achievement screens. Results arrive through
// the world's callback queue at the start of a frame. Main thread only.
#include <cstdint>
#include <functional>
#include <string>

namespace platform {

class GameServices {
public:
    virtual ~GameServices() = default;

    virtual bool IsSignedIn() const = 0;
    virtual void SignIn(std::function<void(bool)> onResult) = 0;
    // Not signed in: the answer is false with the service's own message.
    virtual void SubmitScore(int64_t score, const std::string& leaderboard,
                             std::function<void(bool, std::string)> onResult) = 0;
    // Each achievement counts once, however often it is unlocked.
    virtual void UnlockAchievement(const std::string& achievement, std::function<void(bool)> onResult) = 0;
    // Shown only while signed in.
    virtual void ShowLeaderboards() = 0;
    virtual void ShowAchievements() = 0;
};

}  // namespace platform
