#pragma once
namespace engine {
class ComponentRegistry;
}

namespace game {

// Registers the enemy, the enemy manager and the dropped item.
void RegisterEnemyComponents(engine::ComponentRegistry& registry);

}  // namespace game
