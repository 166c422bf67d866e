#include "player/player_components.h"

#include "engine/component_registry.h"
#include "player/bullet.h"
#include "player/bullet_manager.h"
#include "player/rocket.h"

namespace game {

void RegisterPlayerComponents(engine::ComponentRegistry& registry) {
    registry.Register<BulletManager>();
    registry.Register<Bullet>();
    registry.Register<Rocket>();
}

}  // namespace game
