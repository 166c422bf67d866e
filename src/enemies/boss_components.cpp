/*
 * Hands the registry the boss types together with the bullet, pool and shake components, in one
 * unconditional run of calls.
 */
#include "enemies/boss_components.h"

#include "enemies/boss.h"
#include "enemies/boss1.h"
#include "enemies/boss2.h"
#include "enemies/boss3.h"
#include "enemies/boss4.h"
#include "enemies/boss5.h"
#include "enemies/bullet_boss.h"
#include "enemies/bullet_boss_system.h"
#include "engine/component_registry.h"
#include "shell/camera_shake.h"
#include "shell/object_pool.h"

namespace game {

void RegisterBossComponents(engine::ComponentRegistry& registry) {
    registry.Register<ObjectPool>();
    registry.Register<CameraShake>();
    registry.Register<BulletBoss>();
    registry.Register<BulletBossSystem>();
    // Only concrete types can be listed: BossCommon leaves Traits pure virtual, so no object of it
    // can be created.
    registry.Register<Boss>();
    registry.Register<Boss1>();
    registry.Register<Boss2>();
    registry.Register<Boss3>();
    registry.Register<Boss4>();
    registry.Register<Boss5>();
}

}  // namespace game
