/*
 * Sends clicks through the setter, so both notify alike.
 */
#include "engine/ui_toggle.h"

#include "engine/schema.h"

namespace engine {

void UiToggle::Describe(Schema& s) {
    s.Field("isOn", &UiToggle::isOn_).Field("interactable", &UiToggle::interactable_);
}

void UiToggle::SetIsOn(bool on) {
    if (isOn_ == on) return;
    // Stored before the call, so listeners that read the toggle see the new value.
    isOn_ = on;
    onValueChanged_.Invoke(on);
}

bool UiToggle::Click() {
    if (!interactable_ || !isActiveAndEnabled()) return false;
    SetIsOn(!isOn_);
    return true;
}

}  // namespace engine
