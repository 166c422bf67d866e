/*
 * Hands the registry the concrete component classes of the bullet-pattern engine, one template
 * call per class. The shared services, the bullet and the controller come first, then the shot
 * patterns, then the showcase controller. Nothing here finds classes by itself, so a new shot
 * class needs both its include and its own Register line.
 */
#include "bullets/bullet_components.h"

#include "bullets/qev_bullet.h"
#include "bullets/qev_bullet_system.h"
#include "bullets/qev_object_pool.h"
#include "bullets/qev_routine_host.h"
#include "bullets/qev_shot_ctrl.h"
#include "bullets/qev_timer.h"
#include "bullets/showcase/qev_showcase_ctrl.h"
#include "bullets/shots/qev_circle_shot.h"
#include "bullets/shots/qev_hole_circle_shot.h"
#include "bullets/shots/qev_hole_circle_lock_on_shot.h"
#include "bullets/shots/qev_homing_shot.h"
#include "bullets/shots/qev_linear_shot.h"
#include "bullets/shots/qev_linear_lock_on_shot.h"
#include "bullets/shots/qev_nway_shot.h"
#include "bullets/shots/qev_nway_lock_on_shot.h"
#include "bullets/shots/qev_over_take_nway_shot.h"
#include "bullets/shots/qev_over_take_nway_lock_on_shot.h"
#include "bullets/shots/qev_paint_lock_on_shot.h"
#include "bullets/shots/qev_paint_shot.h"
#include "bullets/shots/qev_random_shot.h"
#include "bullets/shots/qev_random_lock_on_shot.h"
#include "bullets/shots/qev_random_spiral_shot.h"
#include "bullets/shots/qev_random_spiral_multi_shot.h"
#include "bullets/shots/qev_sin_wave_bullet_nway_shot.h"
#include "bullets/shots/qev_sin_wave_bullet_nway_lock_on_shot.h"
#include "bullets/shots/qev_spiral_shot.h"
#include "bullets/shots/qev_spiral_multi_shot.h"
#include "bullets/shots/qev_spiral_multi_nway_shot.h"
#include "bullets/shots/qev_spiral_nway_shot.h"
#include "bullets/shots/qev_spread_nway_shot.h"
#include "bullets/shots/qev_spread_nway_lock_on_shot.h"
#include "bullets/shots/qev_waving_nway_shot.h"
#include "bullets/shots/qev_waving_nway_lock_on_shot.h"
#include "engine/component_registry.h"

namespace game {

void RegisterBulletComponents(engine::ComponentRegistry& registry) {
    // Shots reach the timer, the pool and the bullet batch through Instance(), not through fields
    // set on the shot.
    registry.Register<QevTimer>();
    registry.Register<QevRoutineHost>();
    registry.Register<QevObjectPool>();
    registry.Register<QevBulletSystem>();
    // A pooled object without this component gets one from QevBaseShot::TakeBullet, so a bullet
    // prefab need not carry it.
    registry.Register<QevBullet>();
    // A shot with no controller set looks for this one with a search up its parents, and takes the
    // flight plane from it.
    registry.Register<QevShotCtrl>();
    // QevBaseShot has no line of its own: its Shot is pure virtual, so only classes derived from
    // it can be instantiated.
    registry.Register<QevLinearShot>();
    registry.Register<QevLinearLockOnShot>();
    registry.Register<QevNwayShot>();
    // A lock-on variant is a class of its own; the line for the plain pattern does not cover it.
    registry.Register<QevNwayLockOnShot>();
    registry.Register<QevCircleShot>();
    registry.Register<QevHoleCircleShot>();
    registry.Register<QevHoleCircleLockOnShot>();
    registry.Register<QevHomingShot>();
    registry.Register<QevRandomShot>();
    registry.Register<QevRandomLockOnShot>();
    registry.Register<QevRandomSpiralShot>();
    registry.Register<QevRandomSpiralMultiShot>();
    registry.Register<QevSpiralShot>();
    registry.Register<QevSpiralNwayShot>();
    registry.Register<QevSpiralMultiShot>();
    registry.Register<QevSpiralMultiNwayShot>();
    registry.Register<QevWavingNwayShot>();
    registry.Register<QevWavingNwayLockOnShot>();
    registry.Register<QevSpreadNwayShot>();
    registry.Register<QevSpreadNwayLockOnShot>();
    registry.Register<QevSinWaveBulletNwayShot>();
    registry.Register<QevSinWaveBulletNwayLockOnShot>();
    registry.Register<QevOverTakeNwayShot>();
    registry.Register<QevOverTakeNwayLockOnShot>();
    registry.Register<QevPaintShot>();
    registry.Register<QevPaintLockOnShot>();
    registry.Register<QevShowcaseCtrl>();
}

}  // namespace game
