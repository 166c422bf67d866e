/*
 * Takes the text's font size as the base on waking and works out the scaled size from that base at
 * each update, so rounding never builds up.
 */
#include "bullets/showcase/qev_auto_scale_gui_text.h"

#include "bullets/showcase/qev_manager.h"
#include "engine/game_object.h"
#include "engine/screen.h"
#include "engine/ui_text.h"

namespace game {

int QevAutoScaleGUIText::ScaledSize(float base, int width, int height) {
    // Base 20 on 1200 x 900 gives 900 / 450 = 2, so 40. A square screen goes by its width.
    const float scale = height < width ? float(height) / float(QevManager::BASE_SCREEN_HEIGHT)
                                       : float(width) / float(QevManager::BASE_SCREEN_WIDTH);
    return int(base * scale);
}

void QevAutoScaleGUIText::Awake() {
    engine::UiText* text = gameObject().GetComponent<engine::UiText>();
    guiText = text ? text->HandleAs<engine::UiText>() : engine::Handle<engine::UiText>{};
    baseFontSize = text ? float(text->fontSize()) : 0;
}

void QevAutoScaleGUIText::Update() {
    if (engine::UiText* text = guiText.Get())
        text->SetFontSize(ScaledSize(baseFontSize, engine::Screen::width(), engine::Screen::height()));
}

}  // namespace game
