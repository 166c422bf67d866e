/*
 * Each enable starts a routine that polls the particle systems of the object and destroys the
 * object at the first poll that finds none alive.
 */
#include "bullets/showcase/qev_auto_despawn_particle.h"

#include <vector>

#include "engine/game_object.h"
#include "engine/particle_system.h"
#include "engine/world.h"

namespace game {

void QevAutoDespawnParticle::OnEnable() { StartRoutine(DespawnCheckRoutine()); }

engine::Routine QevAutoDespawnParticle::DespawnCheckRoutine() {
    // The object's systems and those of its children count together.
    std::vector<engine::ParticleSystem*> systems;
    for (;;) {
        co_await engine::WaitSeconds(kCheckInterval);
        systems.clear();
        // Gathered afresh at each check, so no system pointer is held across the wait. With no
        // systems at all, the first check destroys the object.
        gameObject().GetComponentsInChildren(systems, true);
        bool alive = false;
        for (engine::ParticleSystem* s : systems) alive = alive || s->isAlive();
        if (!alive) {
            gameObject().world().Destroy(&gameObject());
            co_return;
        }
    }
}

}  // namespace game
