/*
 * Makes the demo's component types known to the registry in one call, each passed as a template
 * argument, which is why the header of each class is included here.
 */
#include "bullets/showcase/qev_demo_components.h"

#include "bullets/showcase/qev_auto_despawn_particle.h"
#include "bullets/showcase/qev_auto_scale_gui_text.h"
#include "bullets/showcase/qev_background.h"
#include "bullets/showcase/qev_debug_info.h"
#include "bullets/showcase/qev_destroy_area.h"
#include "bullets/showcase/qev_emitter.h"
#include "bullets/showcase/qev_enemy.h"
#include "bullets/showcase/qev_explosion.h"
#include "bullets/showcase/qev_manager.h"
#include "bullets/showcase/qev_non_kinematic_2d.h"
#include "bullets/showcase/qev_player.h"
#include "bullets/showcase/qev_score.h"
#include "bullets/showcase/qev_setting.h"
#include "bullets/showcase/qev_simple_bullet.h"
#include "bullets/showcase/qev_spaceship.h"
#include "bullets/showcase/qev_title.h"
#include "engine/component_registry.h"

namespace game {

void RegisterDemoComponents(engine::ComponentRegistry& registry) {
    registry.Register<QevManager>();
    registry.Register<QevEmitter>();
    registry.Register<QevDestroyArea>();
    // A type of its own beside QevDestroyArea, because it rides on the child boxes and not on the
    // area's object.
    registry.Register<QevDestroyAreaPart>();
    registry.Register<QevAutoDespawnParticle>();
    registry.Register<QevNonKinematic2D>();
    registry.Register<QevSpaceship>();
    registry.Register<QevPlayer>();
    registry.Register<QevEnemy>();
    registry.Register<QevSimpleBullet>();
    // Adds no fields or methods to its base, but still needs its entry because explosion templates
    // carry it as a marker.
    registry.Register<QevExplosion>();
    registry.Register<QevScore>();
    registry.Register<QevSetting>();
    registry.Register<QevBackground>();
    registry.Register<QevTitle>();
    registry.Register<QevDebugInfo>();
    // Derives from engine::Component directly, like QevDestroyAreaPart; the list is not limited to
    // QevBehaviour types.
    registry.Register<QevAutoScaleGUIText>();
}

}  // namespace game
