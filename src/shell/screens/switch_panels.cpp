/*
 * Subscribes to the toggle on its own object when it wakes, switches two objects in opposite
 * directions on each change, and unsubscribes on destruction.
 */
#include "shell/screens/switch_panels.h"

#include "engine/game_object.h"
#include "engine/ui_toggle.h"

namespace game {

void SwitchPanels::Describe(engine::Schema& s) {
    s.Field("Menu", &SwitchPanels::Menu).Field("Panel", &SwitchPanels::Panel);
}

void SwitchPanels::Awake() {
    if (auto* toggle = gameObject().GetComponent<engine::UiToggle>())
        listener_ = toggle->AddListener([this](bool isOn) { OnToggleClick(isOn); });
}

void SwitchPanels::OnDestroy() {
    // Still -1 when Awake found no toggle, so there is nothing to remove.
    if (listener_ < 0) return;
    if (auto* toggle = gameObject().GetComponent<engine::UiToggle>()) toggle->RemoveListener(listener_);
    listener_ = -1;
}

void SwitchPanels::OnToggleClick(bool isOn) {
    if (engine::GameObject* menu = Menu.Get()) menu->SetActive(isOn);
    if (engine::GameObject* panel = Panel.Get()) panel->SetActive(!isOn);
}

}  // namespace game
