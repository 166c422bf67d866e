/*
 * Emits, moves and retires short-lived particles for one component. Awake sizes the pool, and the
 * first count_ entries of it are the live particles; Emit appends there and Simulate compacts it.
 * Update feeds the frame's delta to Simulate, which ages what is alive before emitting, so a new
 * particle first moves on the following call. Play and Stop only switch emission and reset its
 * counters, apart from the burst and the optional clear.
 */
#include "engine/particle_system.h"

#include <algorithm>
#include <cmath>

#include "engine/active_registry.h"
#include "engine/game_object.h"
#include "engine/random.h"
#include "engine/schema.h"
#include "engine/world.h"

namespace engine {

void ParticleSystem::Describe(Schema& s) {
    s.Field("rate", &ParticleSystem::rate)
        .Field("burst", &ParticleSystem::burst)
        .Field("duration", &ParticleSystem::duration)
        .Field("loop", &ParticleSystem::loop)
        .Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Field("lifetime", &ParticleSystem::lifetime)
        .Field("speedMin", &ParticleSystem::speedMin)
        .Field("speedMax", &ParticleSystem::speedMax)
        .Field("angle", &ParticleSystem::angle)
        .Field("spread", &ParticleSystem::spread)
        .Field("startSize", &ParticleSystem::startSize)
        .Field("endSize", &ParticleSystem::endSize)
        .Field("startColor", &ParticleSystem::startColor)
        .Field("endColor", &ParticleSystem::endColor)
        .Field("sprite", &ParticleSystem::sprite)
        .Field("gravity", &ParticleSystem::gravity)
        .Field("maxParticles", &ParticleSystem::maxParticles)
        .Field("sortingOrder", &ParticleSystem::sortingOrder);
}

void ParticleSystem::Awake() {
    // Emit is bounded by this size, so a later change to maxParticles has no effect until Awake
    // runs again. A negative setting gives an empty pool.
    pool_.assign(size_t(std::clamp(maxParticles, 0, 1 << 20)), Particle{});
    count_ = 0;
}

void ParticleSystem::OnEnable() {
    ActiveRegistry<ParticleSystem>::Add(*this);
    if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
    ActiveRegistry<ParticleSystem>::Remove(*this);
    Stop(true);
}

void ParticleSystem::Play() {
    playing_ = true;
    // Particles still alive from an earlier run are kept; only the emission clock and the
    // fractional debt restart.
    elapsed_ = 0;
    owed_ = 0;
    if (burst > 0) Emit(burst);
}

void ParticleSystem::Stop(bool clear) {
    playing_ = false;
    if (clear) count_ = 0;
}

Color ParticleSystem::ColorAt(float life) const {
    float t = Clamp01(life);
    return {Lerp(startColor.r, endColor.r, t), Lerp(startColor.g, endColor.g, t), Lerp(startColor.b, endColor.b, t),
            Lerp(startColor.a, endColor.a, t)};
}

float ParticleSystem::SizeAt(float life) const { return Lerp(startSize, endSize, Clamp01(life)); }

void ParticleSystem::Emit(int n) {
    Vec3 origin = transform().position();
    float lo = std::min(speedMin, speedMax), hi = std::max(speedMin, speedMax);
    for (int k = 0; k < n && count_ < pool_.size(); ++k) {
        // With angle 0 and spread 60 this gives -30 to 30 degrees.
        float a = (angle + Random::Range(-0.5f, 0.5f) * spread) * kDeg2Rad;
        float speed = Random::Range(lo, hi);
        Particle& p = pool_[count_++];
        p.position = origin.xy();
        // 0 degrees is up, counter-clockwise: the same turn as a Z rotation.
        float s, c;
        SinCos(a, s, c);
        p.velocity = {-s * speed, c * speed};
        p.age = 0;
        // Keeps the lifetime above zero, so age / lifetime never divides by zero.
        p.lifetime = lifetime > 0 ? lifetime : 0.0001f;
    }
}

void ParticleSystem::Simulate(float dt) {
    // Written this way round so that a NaN delta is rejected too.
    if (!(dt > 0)) return;
    // Age and move; dead ones swap out with the last live one.
    Vec2 g{0, -9.81f * gravity * dt};
    // The index stays put after a removal, because the particle swapped in from the end has yet to
    // be aged.
    for (uint32_t i = 0; i < count_;) {
        Particle& p = pool_[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            p = pool_[--count_];
            continue;
        }
        p.velocity += g;
        p.position += p.velocity * dt;
        ++i;
    }
    if (!playing_) return;
    float span = dt;
    // The last step emits only for the time left: duration 1, elapsed 0.9 and dt 0.25 give a span
    // of 0.1.
    if (duration > 0 && elapsed_ + dt >= duration && !loop) span = std::max(0.0f, duration - elapsed_);
    elapsed_ += dt;
    owed_ += rate * span;
    // A hair of slack, so 0.5 s at 10 a second makes 5 even after the float
    // sums of the frame deltas fall just short.
    constexpr float kSlack = 1e-4f;
    if (owed_ >= 1 - kSlack) {
        auto n = int(owed_ + kSlack);
        // 2.5 owed emits 2 and carries 0.5; 0.99995 emits 1, and the max stops the debt going
        // negative.
        owed_ = std::max(0.0f, owed_ - float(n));
        Emit(n);
    }
    if (duration > 0 && elapsed_ >= duration) {
        if (loop) {
            // Subtracting rather than zeroing keeps the overshoot, so loops do not drift.
            elapsed_ -= duration;
        } else {
            playing_ = false;
        }
    }
}

void ParticleSystem::Update() { Simulate(gameObject().world().time().deltaTime()); }

void ParticleSystem::Gather(World& world, std::vector<ParticleSystem*>& out) {
    ActiveRegistry<ParticleSystem>::Find(world, [&](ParticleSystem& p) {
        // Appends without clearing what the caller already has in the vector.
        out.push_back(&p);
        return false;
    });
}

}  // namespace engine
