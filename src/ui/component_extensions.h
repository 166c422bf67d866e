#pragma once
// What every screen and panel leans on: opening and closing them together
// with the time scale, the feedback of a tapped button, playing a source
// under the sound switch, reuse of pooled children by name, and the
// counter-to-text helpers of the play screen.
#include <cstdint>
#include <functional>
#include <string_view>

#include "engine/handle.h"

#include "engine/game_object.h"

namespace engine {
class AudioSource;
class Component;
class Transform;
class UiButton;
class UiText;
}  // namespace engine

namespace game {

class ComponentExtensions {
public:
    // Click sound, then the button swells to 1.1 and back in 0.2 s on the
    // real clock (so it plays in a paused game), then onDone.
    static void ClickEffect(engine::UiButton* button, std::function<void()> onDone);
    // Volume and loop always; the clip starts from its beginning unless the
    // stored "sound" is 1. Nothing playing is stopped.
    static void PlayAudio(engine::AudioSource* source, float volume, bool loop);
    // Time scale, then the panel's object activated. A missing panel changes
    // nothing, so a lost reference never freezes the game with nothing shown.
    static void Show(engine::Component* panel, float timeScale);
    // Time scale 1, then the panel's object deactivated; a missing panel
    // changes nothing.
    static void Hide(engine::Component* panel);
    template <class T>
    static void Show(const engine::Handle<T>& panel, float timeScale) {
        Show(static_cast<engine::Component*>(panel.Get()), timeScale);
    }
    template <class T>
    static void Hide(const engine::Handle<T>& panel) {
        Hide(static_cast<engine::Component*>(panel.Get()));
    }
    // Pooled reuse by object name. The first inactive direct child of the
    // container named like the template is activated, its local rotation
    // reset and moved to the last sibling place; with none, a new active copy
    // of the template becomes the container's last child under the
    // template's name. Active children and children of other names are
    // never taken. A missing template gives none; a missing container
    // makes a root copy (nothing to reuse).
    static engine::GameObject* SpawnItem(engine::GameObject* container, const engine::GameObject* templ);
    // The same, handing back the template's component class on the object
    // (none when the reused child lacks it).
    template <class T>
    static T* SpawnItem(engine::GameObject* container, const T* templ) {
        engine::GameObject* o = SpawnItem(container, templ ? &templ->gameObject() : nullptr);
        return o ? o->GetComponent<T>() : nullptr;
    }
    template <class T>
    static T* SpawnItem(engine::Transform& container, const T* templ) {
        return SpawnItem<T>(&container.gameObject(), templ);
    }
    // Back to the pool: the object goes inactive, then to the first sibling
    // place, so a container keeps its reusable children at the front. A
    // missing object is ignored.
    static void Despawn(engine::GameObject* object);
    static void Despawn(engine::Transform& transform) { Despawn(&transform.gameObject()); }

    // The game manager's coin total as plain decimal.
    static void ShowCoin(engine::Component* owner, engine::UiText* text);
    // value += delta (held at the 32-bit ends rather than wrapping), then the
    // text shows prefix and the value. A missing text only moves the value.
    static void AddAndShow(engine::Component* owner, engine::UiText* text, int32_t& value, int32_t delta,
                           std::string_view prefix);
};

}  // namespace game
