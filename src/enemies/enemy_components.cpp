#include "enemies/enemy_components.h"

#include "enemies/enemy.h"
#include "enemies/enemy_manager.h"
#include "enemies/item.h"
#include "enemies/recycle_after.h"
#include "engine/component_registry.h"

namespace game {

void RegisterEnemyComponents(engine::ComponentRegistry& registry) {
    registry.Register<Enemy>();
    registry.Register<EnemyManager>();
    registry.Register<Item>();
    registry.Register<RecycleAfter>();
}

}  // namespace game
