#pragma once
// A clickable UI element. A press and a release over it (see Input) click it
// when it is interactable and active; listeners receive the button. Its label
// is the first text in its subtree; the press animation tweens the object's
// local scale, which also scales what the pointer can hit.
#include <functional>
#include <string_view>

#include "engine/component.h"
#include "engine/ui_event.h"

namespace engine {

class UiText;
class World;

class UiButton final : public Component {
public:
    static constexpr const char* kTypeName = "UiButton";
    static void Describe(Schema& s);

    bool interactable() const { return interactable_; }
    void SetInteractable(bool on) { interactable_ = on; }

    int AddListener(std::function<void(UiButton&)> fn) { return onClick_.AddListener(std::move(fn)); }
    void RemoveListener(int id) { onClick_.RemoveListener(id); }
    void RemoveAllListeners() { onClick_.RemoveAllListeners(); }
    size_t listenerCount() const { return onClick_.listenerCount(); }

    // The first text in the subtree (this object first, inactive ones too).
    UiText* label() const;

    // Calls the listeners once, when interactable and active. Returns whether it did.
    bool Click();

    // The active button on an object with this name (first in creation order).
    static UiButton* FindByName(World& world, std::string_view objectName);

private:
    UiEvent<UiButton&> onClick_;
    bool interactable_ = true;
};

}  // namespace engine
