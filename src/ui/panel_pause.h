#pragma once
// PanelPause: the pause panel. The play-state owner opens it with the game
// stopped. It shows the sound and music switches, and offers Resume, Again
// (the level from its first wave) and Menu (back to the level list); each
// of the three asks for an interstitial first and acts when the facade
// hands control back.
#include "engine/handle.h"
#include "engine/schema.h"
#include "ui/popup_base.h"

namespace engine {
class UiButton;
class UiImage;
}  // namespace engine

namespace game {

class PanelPause : public PopupBase {
public:
    static constexpr const char* kTypeName = "PanelPause";
    static void Describe(engine::Schema& s);

    engine::Handle<engine::UiImage> checkSound;
    engine::Handle<engine::UiImage> checkMusic;
    engine::Handle<engine::UiButton> btnResume;
    engine::Handle<engine::UiButton> btnAgain;
    engine::Handle<engine::UiButton> btnMenu;
    // The switches: a tap flips the setting through the game manager, with
    // checkSound / checkMusic as the image to update.
    engine::Handle<engine::UiButton> btnSound;
    engine::Handle<engine::UiButton> btnMusic;

    void ClickResume(engine::UiButton* button);
    void ClickAgain(engine::UiButton* button);
    void ClickMenu(engine::UiButton* button);

    void Awake() override;
    void OnEnable() override;

private:
    void Resume();
    void ClickSound(engine::UiButton* button);
    void ClickMusic(engine::UiButton* button);
};

}  // namespace game
