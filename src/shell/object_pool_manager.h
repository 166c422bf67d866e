#pragma once
// A second, simpler pool beside the effects pool: per template a list of
// copies made ahead (TemplatePool), the first inactive one reused, so any
// copy that deactivates itself (a one-shot Sound) is free again. Nothing in
// the game spawns through it yet.
#include <cstdint>
#include <unordered_map>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "shell/template_pool.h"

namespace game::yq48 {

class ObjectPoolManager : public engine::Component {
public:
    static constexpr const char* kTypeName = "ObjectPoolManager";

    // The current manager; with none, a new object "ObjectPoolManager"
    // carrying a new one, which becomes current.
    static ObjectPoolManager& Current();

    // A pool for the template with `count` copies, unless it has one (then
    // `count` is ignored).
    static void Init(engine::GameObject* templ, int count);
    // Init, then a copy taken from the template's pool.
    static engine::GameObject* Spawn(engine::GameObject* templ, int count);
    // The same, then placed at the world position and rotation.
    static engine::GameObject* Spawn(engine::GameObject* templ, engine::Vec3 position, engine::Quat rotation, int count);
    // The copy goes inactive where it stands; its pool reuses it.
    static void Despawn(engine::GameObject* object);
    // Does nothing: a delayed despawn has no use yet.
    static void DelayDespawn(engine::GameObject* object, float delay);

    // The template's pool; none before its Init.
    const TemplatePool* PoolOf(const engine::GameObject* templ) const;

    void Awake() override;
    void OnDestroy() override;

private:
    std::unordered_map<uint64_t, TemplatePool> pools_;
};

}  // namespace game::yq48
