#pragma once
// The game's leaderboards. A member's name is the board's name for the game
// services.
#include <cstdint>

namespace game {

enum class LeaderboardNames : int32_t {
    leaderboard_endless_high_score = 0,
    // The classic best, posted by the level-complete panel so a cleared
    // level also lands on a board.
    leaderboard_classic_high_score = 1,
};

inline constexpr LeaderboardNames kAllLeaderboards[] = {LeaderboardNames::leaderboard_endless_high_score,
                                                     LeaderboardNames::leaderboard_classic_high_score};

inline const char* LeaderboardName(LeaderboardNames board) {
    switch (board) {
        case LeaderboardNames::leaderboard_endless_high_score:
            return "leaderboard_endless_high_score";
        case LeaderboardNames::leaderboard_classic_high_score:
            return "leaderboard_classic_high_score";
    }
    return "";
}

}  // namespace game
