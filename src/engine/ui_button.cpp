/*
 * Runs a button's listeners when a click is allowed, and looks up active buttons by object name.
 */
#include "engine/ui_button.h"

#include "engine/game_object.h"
#include "engine/schema.h"
#include "engine/ui_text.h"
#include "engine/world.h"

namespace engine {

void UiButton::Describe(Schema& s) { s.Field("interactable", &UiButton::interactable_); }

UiText* UiButton::label() const { return gameObject().GetComponentInChildren<UiText>(true); }

// True means the click was accepted, even when no listener is registered.
bool UiButton::Click() {
    if (!interactable_ || !isActiveAndEnabled()) return false;
    onClick_.Invoke(*this);
    return true;
}

UiButton* UiButton::FindByName(World& world, std::string_view objectName) {
    // Names are not unique (pooled rows share them): take the first that has a button.
    UiButton* found = nullptr;
    if (GameObject* o = world.FindByName(objectName)) found = o->GetComponent<UiButton>();
    // A missing or inactive button falls through to the full scan, so a hidden row cannot mask an
    // active one.
    if (found && found->isActiveAndEnabled()) return found;
    std::vector<UiButton*> all;
    world.FindObjectsOfType(all);
    for (UiButton* b : all)
        if (b->gameObject().name() == objectName && b->isActiveAndEnabled()) return b;
    return nullptr;
}

}  // namespace engine
