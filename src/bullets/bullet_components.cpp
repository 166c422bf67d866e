#include "bullets/bullet_components.h"

#include "bullets/qev_bullet.h"
#include "bullets/qev_bullet_system.h"
#include "bullets/qev_object_pool.h"
#include "bullets/qev_routine_host.h"
#include "bullets/qev_shot_ctrl.h"
#include "bullets/qev_timer.h"
#include "bullets/shots/qev_linear_lock_on_shot.h"
#include "bullets/shots/qev_linear_shot.h"
#include "bullets/shots/qev_nway_lock_on_shot.h"
#include "bullets/shots/qev_nway_shot.h"
#include "engine/component_registry.h"

namespace game {

void RegisterBulletComponents(engine::ComponentRegistry& registry) {
    registry.Register<QevTimer>();
    registry.Register<QevRoutineHost>();
    registry.Register<QevObjectPool>();
    registry.Register<QevBulletSystem>();
    registry.Register<QevBullet>();
    registry.Register<QevShotCtrl>();
    registry.Register<QevLinearShot>();
    registry.Register<QevLinearLockOnShot>();
    registry.Register<QevNwayShot>();
    registry.Register<QevNwayLockOnShot>();
}

}  // namespace game
