/*
 * Hands the engine's component classes to the registry one by one, so that its Find can turn their
 * names into types. Nothing registers itself: a new engine component needs its header included
 * here and a line of its own below.
 */
#include "engine/engine_components.h"

#include "engine/animator.h"
#include "engine/audio_source.h"
#include "engine/camera.h"
#include "engine/canvas_scaler.h"
#include "engine/collider2d.h"
#include "engine/component_registry.h"
#include "engine/particle_system.h"
#include "engine/rigidbody2d.h"
#include "engine/routine_host.h"
#include "engine/scrolling_background.h"
#include "engine/sprite_renderer.h"
#include "engine/ui_button.h"
#include "engine/ui_canvas.h"
#include "engine/ui_image.h"
#include "engine/ui_rect.h"
#include "engine/ui_text.h"
#include "engine/ui_toggle.h"

namespace engine {

// The order of the lines doesn't matter while the names differ, since the registry sorts by name.
// A second call on the same registry changes nothing.
void RegisterEngineComponents(ComponentRegistry& registry) {
    registry.Register<Camera>();
    registry.Register<CircleCollider2D>();
    registry.Register<BoxCollider2D>();
    registry.Register<Rigidbody2D>();
    registry.Register<RoutineHost>();
    registry.Register<Canvas>();
    registry.Register<CanvasScaler>();
    registry.Register<UiRect>();
    registry.Register<UiText>();
    registry.Register<UiImage>();
    registry.Register<UiButton>();
    registry.Register<UiToggle>();
    registry.Register<SpriteRenderer>();
    registry.Register<ParticleSystem>();
    registry.Register<Animator>();
    registry.Register<ScrollingBackground>();
    registry.Register<AudioSource>();
}

}  // namespace engine
