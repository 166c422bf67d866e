/*
 * Lets the player switch sound and music, and closes on Exit. Opening draws both switches from
 * GameManager's current values; a tap passes the button's own image to GameManager along with the
 * request to change the setting. Exit needs no interstitial, so it uses neither Leave nor
 * WhileOpen.
 */
#include "ui/panel_setting.h"

#include "engine/game_object.h"
#include "engine/ui_button.h"
#include "engine/ui_image.h"
#include "shell/game_manager.h"
#include "ui/button_binding.h"
#include "ui/component_extensions.h"

namespace game {

namespace {
// A null button or one without an image component gives null.
engine::UiImage* ImageOf(engine::UiButton* button) {
    return button ? button->gameObject().GetComponent<engine::UiImage>() : nullptr;
}
void ShowCheck(engine::UiImage* image, bool on) {
    const GameManager& gm = GameManager::Instance();
    const size_t i = on ? 1 : 0;
    // Entry 0 is the sprite for false and entry 1 the one for true. The bounds test leaves the
    // image as it is when the list is too short, for instance when only one sprite is set.
    if (image && i < gm.checks.size()) image->SetSprite(gm.checks[i]);
}
}  // namespace

void PanelSetting::Describe(engine::Schema& s) {
    PopupBase::Describe(s);
    s.Field("checkSound", &PanelSetting::checkSound)
        .Field("checkMusic", &PanelSetting::checkMusic)
        .Field("btnSound", &PanelSetting::btnSound)
        .Field("btnMusic", &PanelSetting::btnMusic)
        .Field("btnExit", &PanelSetting::btnExit);
}

void PanelSetting::Awake() {
    ButtonBinding::OnClick(btnSound, *this, &PanelSetting::ClickSound);
    ButtonBinding::OnClick(btnMusic, *this, &PanelSetting::ClickMusic);
    ButtonBinding::OnClick(btnExit, *this, &PanelSetting::ClickExit);
}

void PanelSetting::OnEnable() {
    PopupBase::OnEnable();
    const GameManager& gm = GameManager::Instance();
    ShowCheck(checkSound.Get(), gm.sound);
    ShowCheck(checkMusic.Get(), gm.music);
}

void PanelSetting::ClickSound(engine::UiButton* button) {
    // A tap delivered while the panel is hidden or disabled must not flip the setting.
    if (!isActiveAndEnabled()) return;
    // The image comes from the tapped button, where the pause panel passes its separate
    // checkSound.
    GameManager::Instance().ChangeSound(ImageOf(button));
}

void PanelSetting::ClickMusic(engine::UiButton* button) {
    if (!isActiveAndEnabled()) return;
    GameManager::Instance().ChangeMusic(ImageOf(button));
}

void PanelSetting::ClickExit(engine::UiButton* button) {
    // The closing step may run after this call returns, so it holds a handle instead of this and
    // looks the panel up again at that moment.
    engine::Handle<PanelSetting> self = HandleAs<PanelSetting>();
    ComponentExtensions::ClickEffect(button, [self] { ComponentExtensions::Hide(self.Get()); });
}

}  // namespace game
