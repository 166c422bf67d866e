#pragma once
// PanelSetting: the home screen's settings panel. Its two switches turn
// sound effects and music on and off (stored at the tap, 1 meaning off), and
// every opening shows them as the game manager has them.
#include "engine/handle.h"
#include "engine/schema.h"
#include "ui/popup_base.h"

namespace engine {
class UiButton;
class UiImage;
}  // namespace engine

namespace game {

class PanelSetting : public PopupBase {
public:
    static constexpr const char* kTypeName = "PanelSetting";
    static void Describe(engine::Schema& s);

    engine::Handle<engine::UiImage> checkSound;
    engine::Handle<engine::UiImage> checkMusic;
    // The buttons the panel binds to its handlers itself; the switches show
    // their state in their own image.
    engine::Handle<engine::UiButton> btnSound;
    engine::Handle<engine::UiButton> btnMusic;
    engine::Handle<engine::UiButton> btnExit;

    void ClickSound(engine::UiButton* button);
    void ClickMusic(engine::UiButton* button);
    void ClickExit(engine::UiButton* button);

    void Awake() override;
    void OnEnable() override;
};

}  // namespace game
