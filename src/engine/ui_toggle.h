#pragma once
// An on/off UI element. A click flips it when interactable and active; every
// change of value through a click or SetIsOn tells the listeners the new value.
#include <functional>

#include "engine/component.h"
#include "engine/ui_event.h"

namespace engine {

class UiToggle final : public Component {
public:
    static constexpr const char* kTypeName = "UiToggle";
    static void Describe(Schema& s);

    bool isOn() const { return isOn_; }
    // Tells the listeners when the value changes.
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on) { isOn_ = on; }
    bool interactable() const { return interactable_; }
    void SetInteractable(bool on) { interactable_ = on; }

    int AddListener(std::function<void(bool)> fn) { return onValueChanged_.AddListener(std::move(fn)); }
    void RemoveListener(int id) { onValueChanged_.RemoveListener(id); }
    void RemoveAllListeners() { onValueChanged_.RemoveAllListeners(); }

    // Flips the value when interactable and active. Returns whether it did.
    bool Click();

private:
    UiEvent<bool> onValueChanged_;
    bool isOn_ = true;
    bool interactable_ = true;
};

}  // namespace engine
