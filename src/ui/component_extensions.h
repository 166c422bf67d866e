#pragma once
// What every screen and panel leans on: opening and closing them together
// with the time scale, the feedback of a tapped button, playing a source
// under the sound switch, and the counter-to-text helpers of the play screen.
#include <cstdint>
#include <functional>
#include <string_view>

#include "engine/handle.h"

namespace engine {
class AudioSource;
class Component;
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
    // The game manager's coin total as plain decimal.
    static void ShowCoin(engine::Component* owner, engine::UiText* text);
    // value += delta (held at the 32-bit ends rather than wrapping), then the
    // text shows prefix and the value. A missing text only moves the value.
    static void AddAndShow(engine::Component* owner, engine::UiText* text, int32_t& value, int32_t delta,
                           std::string_view prefix);
};

}  // namespace game
