#pragma once
namespace engine {
class ComponentRegistry;
}

namespace game {

// The bosses, the enemy bullet component and its batch, the effects pool and
// the camera shake, by the names scenes and templates use.
void RegisterBossComponents(engine::ComponentRegistry& registry);

}  // namespace game
