/*
 * Chooses the prompt once, in Start, by whether the platform is a touch one; a missing text is
 * skipped.
 */
#include "bullets/showcase/qev_title.h"

#include "bullets/qev_util.h"
#include "engine/ui_text.h"

namespace game {

void QevTitle::Describe(engine::Schema& s) { s.Field("_StartGUIText", &QevTitle::StartGUIText); }

void QevTitle::Start() {
    if (engine::UiText* text = StartGUIText.Get()) text->SetText(QevUtil::IsTouchPlatform() ? "Tap To Start" : "Press X");
}

}  // namespace game
