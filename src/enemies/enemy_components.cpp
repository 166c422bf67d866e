#include "enemies/enemy_components.h"

#include "enemies/enemy.h"
#include "enemies/enemy_manager.h"
#include "enemies/enemy_space.h"
#include "enemies/item.h"
#include "enemies/thanh_chan.h"
#include "enemies/thien_thach.h"
#include "engine/component_registry.h"
#include "shell/particle_control.h"

namespace game {

void RegisterEnemyComponents(engine::ComponentRegistry& registry) {
    registry.Register<Enemy>();
    registry.Register<EnemySpace>();
    registry.Register<ThanhChan>();
    registry.Register<ThienThach>();
    registry.Register<EnemyManager>();
    registry.Register<Item>();
    // The death effects of enemies and bosses hand themselves back to the pool.
    registry.Register<ParticleControl>();
}

}  // namespace game
