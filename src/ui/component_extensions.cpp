/*
 * Shared helpers for screens: tap feedback, sound, panels with their time scale, pooled children
 * and counter text. They keep no state of their own; what links them lives in the scene. SpawnItem
 * and Despawn form a pool in which an inactive child with the template's name is free for reuse,
 * and Show and Hide both write the world's single time scale.
 */
#include "ui/component_extensions.h"

#include <algorithm>
#include <limits>
#include <string>

#include "engine/audio_source.h"
#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/preferences.h"
#include "engine/tween.h"
#include "engine/ui_button.h"
#include "engine/ui_text.h"
#include "engine/world.h"
#include "shell/game_manager.h"
#include "shell/sound_manager.h"

namespace game {

void ComponentExtensions::ClickEffect(engine::UiButton* button, std::function<void()> onDone) {
    if (!button) return;
    if (SoundManager* sm = SoundManager::Instance()) sm->PlayButtonClick();
    engine::GameObject& o = button->gameObject();
    engine::TweenManager& tweens = o.world().tweens();
    // A second tap mid-press ends the first press (its action runs now, and
    // its yoyo end puts the button back at rest) before swelling again, so a
    // quick double tap cannot leave the button, and its tap area, enlarged.
    const engine::ObjectHandle target = o.handle();
    // The generation is part of the id, so a new object that takes over an old index does not
    // share its tween.
    const std::string id = "ClickEffect:" + std::to_string(target.ref().index) + ":" + std::to_string(target.ref().generation);
    tweens.KillById(id, true);
    // Two loops of 0.1 s, one out and one back.
    engine::Tween t = tweens.Scale(&o, 1.1f, 0.1f).SetLoops(2, engine::LoopType::Yoyo).SetUpdate(true).SetId(id);
    if (onDone) t.OnComplete(std::move(onDone));
}

void ComponentExtensions::PlayAudio(engine::AudioSource* source, float volume, bool loop) {
    if (!source) return;
    source->SetVolume(volume);
    source->SetLoop(loop);
    engine::Preferences* prefs = source->gameObject().world().preferences();
    // Comes after volume and loop are set, so those apply even when muted. Without a preferences
    // store the clip plays.
    if (prefs && prefs->GetInt("sound") == 1) return;
    if (source->clip().empty()) return;  // nothing to play; not worth a warning
    source->Play();
}

void ComponentExtensions::Show(engine::Component* panel, float timeScale) {
    if (!panel) return;
    panel->gameObject().world().time().SetTimeScale(timeScale);
    panel->gameObject().SetActive(true);
}

void ComponentExtensions::Hide(engine::Component* panel) {
    if (!panel) return;
    // Set to 1 whatever the scale was before, so hiding one of two open panels also ends the
    // other's pause.
    panel->gameObject().world().time().SetTimeScale(1);
    panel->gameObject().SetActive(false);
}

engine::GameObject* ComponentExtensions::SpawnItem(engine::GameObject* container, const engine::GameObject* templ) {
    if (!templ) {
        engine::Log::Warning("[ComponentExtensions] SpawnItem: no template to spawn");
        return nullptr;
    }
    if (container) {
        const int n = container->childCount();
        for (int i = 0; i < n; ++i) {
            engine::GameObject* child = container->GetChild(i);
            if (!child || child->activeSelf() || child->name() != templ->name()) continue;
            child->SetActive(true);
            // Nothing beyond the rotation and the sibling place is reset here, so the caller must
            // set whatever else the last use may have changed.
            child->transform().SetLocalRotation(engine::Quat::Identity());
            child->SetAsLastSibling();
            return child;
        }
    }
    engine::World& world = container ? container->world() : templ->world();
    engine::GameObject* copy = world.Instantiate(*templ, container, std::nullopt, true);
    // The search above matches by name, so a copy under another name would never be reused.
    if (copy) copy->SetName(templ->name());
    return copy;
}

void ComponentExtensions::Despawn(engine::GameObject* object) {
    if (!object) return;
    object->SetActive(false);
    object->SetAsFirstSibling();
}

void ComponentExtensions::ShowCoin(engine::Component* /*owner*/, engine::UiText* text) {
    if (!text) return;
    text->SetText(std::to_string(GameManager::Instance().coin));
}

void ComponentExtensions::AddAndShow(engine::Component* /*owner*/, engine::UiText* text, int32_t& value, int32_t delta,
                                     std::string_view prefix) {
    // Added in 64 bits because the 32-bit sum could overflow, which is undefined for signed
    // integers: 2147483647 + 1 is held at 2147483647.
    int64_t sum = int64_t(value) + int64_t(delta);
    sum = std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
    value = int32_t(sum);
    if (!text) return;
    std::string s(prefix);
    s += std::to_string(value);
    text->SetText(std::move(s));
}

}  // namespace game
