/*
 * Makes the weapon, rocket, shop, upgrade and Lines components known to the given registry, one
 * Register call per type; a component type added to this group needs its own call here as well.
 */
#include "player/player_components.h"

#include "engine/component_registry.h"
#include "player/item_shop.h"
#include "player/lines.h"
#include "player/panel_shop.h"
#include "player/shop_manager.h"
#include "player/upgrade_manager.h"
#include "player/bullet.h"
#include "player/bullet_manager.h"
#include "player/rocket.h"

namespace game {

void RegisterPlayerComponents(engine::ComponentRegistry& registry) {
    registry.Register<BulletManager>();
    registry.Register<Bullet>();
    registry.Register<Rocket>();
    registry.Register<ItemShop>();
    registry.Register<PanelShop>();
    registry.Register<ShopManager>();
    registry.Register<UpgradeManager>();
    registry.Register<Lines>();
}

}  // namespace game
