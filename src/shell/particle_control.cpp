#include "shell/particle_control.h"

#include "engine/game_object.h"
#include "engine/particle_system.h"
#include "shell/object_pool.h"

namespace game {

void ParticleControl::Describe(engine::Schema& s) { s.Field("parent", &ParticleControl::parent); }

engine::ParticleSystem* ParticleControl::Particles() {
    if (!particles_.Get())
        if (auto* p = gameObject().GetComponent<engine::ParticleSystem>()) particles_ = p->HandleAs<engine::ParticleSystem>();
    return particles_.Get();
}

float ParticleControl::Duration() {
    if (duration_ == 0)
        if (engine::ParticleSystem* p = Particles()) duration_ = p->duration;
    return duration_;
}

void ParticleControl::OnEnable() {
    Invoke("Hide", [this] { Hide(); }, Duration());
}

// A deactivated effect is back in the pool already, or on its way out: its
// pending hand-back would recycle it a second time from under the next user.
void ParticleControl::OnDisable() { CancelInvoke("Hide"); }

void ParticleControl::Hide() {
    if (engine::GameObject* p = parent.Get()) {
        ObjectPool::Recycle(p);
        return;
    }
    if (engine::ParticleSystem* p = Particles()) ObjectPool::Recycle(&p->gameObject());
}

}  // namespace game
