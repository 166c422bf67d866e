/*
 * Start resolves the animator handle that GetAnimator reads, so an object without an Animator
 * yields none.
 */
#include "bullets/showcase/qev_spaceship.h"

#include "engine/animator.h"
#include "engine/game_object.h"
#include "engine/transform.h"
#include "engine/world.h"

namespace game {

void QevSpaceship::Describe(engine::Schema& s) {
    s.Field("_Speed", &QevSpaceship::Speed).Field("_ExplosionTemplate", &QevSpaceship::ExplosionTemplate);
}

void QevSpaceship::Start() {
    engine::Animator* a = gameObject().GetComponent<engine::Animator>();
    animator = a ? a->HandleAs<engine::Animator>() : engine::Handle<engine::Animator>{};
}

engine::Animator* QevSpaceship::GetAnimator() const { return animator.Get(); }

// Reads the ship's own pose, so it has to be called before the ship is destroyed. Without a
// template the ship goes without an explosion.
void QevSpaceship::Explosion() {
    const engine::GameObject* explosion = ExplosionTemplate.Get();
    if (!explosion) return;
    gameObject().world().Instantiate(*explosion, nullptr,
                                     engine::Pose{transform().position(), transform().rotation()});
}

}  // namespace game
