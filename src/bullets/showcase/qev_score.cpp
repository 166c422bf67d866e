#include "bullets/showcase/qev_score.h"

#include <algorithm>
#include <climits>
#include <string>

#include "engine/game_object.h"
#include "engine/preferences.h"
#include "engine/ui_text.h"
#include "engine/world.h"

namespace game {

void QevScore::Describe(engine::Schema& s) {
    s.Field("_DeleteScore", &QevScore::DeleteScore)
        .Field("_ScoreGUIText", &QevScore::ScoreGUIText)
        .Field("_HighScoreGUIText", &QevScore::HighScoreGUIText);
}

void QevScore::Start() { Initialize(); }

void QevScore::Initialize() {
    engine::Preferences* prefs = gameObject().world().preferences();
    // Wipes every key, not only ours: the setting is a reset for a demo build.
    if (DeleteScore && prefs) prefs->DeleteAll();
    score = 0;
    // A stored best below zero cannot have come from play; it reads as none.
    highScore = prefs ? std::max<int32_t>(0, prefs->GetInt(kHighScoreKey, 0)) : 0;
}

void QevScore::Save() {
    if (engine::Preferences* prefs = gameObject().world().preferences()) {
        prefs->SetInt(kHighScoreKey, highScore);
        prefs->Save();
    }
    Initialize();
}

void QevScore::AddPoint(int32_t points) {
    // Saturates rather than wrapping into a negative score.
    const int64_t sum = int64_t(score) + points;
    score = int32_t(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
}

void QevScore::Update() {
    if (highScore < score) highScore = score;
    if (engine::UiText* text = ScoreGUIText.Get(); text && shownScore_ != score) {
        text->SetText(std::to_string(score));
        shownScore_ = score;
    }
    if (engine::UiText* text = HighScoreGUIText.Get(); text && shownHighScore_ != highScore) {
        text->SetText("HighScore : " + std::to_string(highScore));
        shownHighScore_ = highScore;
    }
}

}  // namespace game
