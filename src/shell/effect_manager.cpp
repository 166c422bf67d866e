/*
 * Records the latest started component for the static accessor and, on destruction, withdraws it
 * only if it is still the recorded one.
 */
#include "shell/effect_manager.h"

#include "shell/scene_singleton.h"

namespace game {

namespace {
SceneSingleton<EffectManager> gEffects;
}

EffectManager* EffectManager::Instance() { return gEffects.Get(); }

void EffectManager::Start() {
    gEffects.Set(this);
    effects.clear();
}

void EffectManager::OnDestroy() {
    if (gEffects.Is(this)) gEffects.Clear();
}

}  // namespace game
