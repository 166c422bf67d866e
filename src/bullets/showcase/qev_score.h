#pragma once
// The demo's score and its best. The best is stored under "highScoreKey"
// only at game over; while playing it follows the score up every frame.
#include <cstdint>

#include "bullets/qev_behaviour.h"
#include "engine/handle.h"
#include "engine/schema.h"

namespace engine {
class UiText;
}

namespace game {

class QevScore : public QevBehaviour {
public:
    static constexpr const char* kTypeName = "QevScore";
    static constexpr const char* kHighScoreKey = "highScoreKey";
    static void Describe(engine::Schema& s);

    bool DeleteScore = false;
    engine::Handle<engine::UiText> ScoreGUIText{};
    engine::Handle<engine::UiText> HighScoreGUIText{};

    int32_t score = 0;
    int32_t highScore = 0;

    void Initialize();
    void Save();
    void AddPoint(int32_t points);

    void Start() override;
    void Update() override;

private:
    // What the texts show, so a frame without a change rewrites nothing.
    int64_t shownScore_ = -1;
    int64_t shownHighScore_ = -1;
};

}  // namespace game
