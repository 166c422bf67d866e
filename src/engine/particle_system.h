#pragma once
// A simple emitter. While playing it emits `rate` particles a second (for
// `duration` seconds, or until stopped when the duration is 0 or it loops)
// and `burst` at once when it starts. Particles live in world space: they
// leave from the emitter's position at the moment of emission and do not
// follow it. Each flies at a random speed in [speedMin, speedMax] in a random
// direction within `spread` degrees around `angle` (0 is up, counter-
// clockwise), falls with gravity x 9.81 units/s², and fades from the start
// to the end colour and size over its lifetime. Everything runs on scaled
// game time in Update, and spread comes from engine::Random.
//
// At most `maxParticles` live at once, in a fixed array sized when the
// emitter wakes; emissions beyond it are dropped.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"

namespace engine {

class World;

struct Particle {
    Vec2 position;
    Vec2 velocity;
    float age = 0;
    float lifetime = 1;
};

class ParticleSystem : public Component {
public:
    static constexpr const char* kTypeName = "ParticleSystem";
    static void Describe(Schema& s);

    void Play();
    // Stops emitting; live particles finish their lives unless `clear`.
    void Stop(bool clear = false);
    bool isPlaying() const { return playing_; }
    // Playing, or any particle still alive.
    bool isAlive() const { return playing_ || count_ > 0; }
    int particleCount() const { return int(count_); }
    const Particle* particles() const { return pool_.data(); }
    // Start to end over a particle's life (age / lifetime in 0..1).
    Color ColorAt(float life) const;
    float SizeAt(float life) const;

    // Settings.
    float rate = 10;       // per second while playing
    int burst = 0;         // at each Play
    float duration = 0;    // seconds of emission; 0 until stopped
    bool loop = false;     // restart the duration when it ends
    bool playOnAwake = true;
    float lifetime = 1;
    float speedMin = 1, speedMax = 2;
    float angle = 0;       // degrees, 0 is up
    float spread = 360;    // degrees around `angle`
    float startSize = 0.2f, endSize = 0.2f;  // world units
    Color startColor{1, 1, 1, 1}, endColor{1, 1, 1, 0};
    std::string sprite = "particle";
    float gravity = 0;     // times 9.81 units/s² downward
    int maxParticles = 256;
    int sortingOrder = 10;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // Advances by `dt` seconds (Update passes the scaled delta).
    void Simulate(float dt);
    // Every active and enabled emitter of the world, creation order.
    static void Gather(World& world, std::vector<ParticleSystem*>& out);

private:
    void Emit(int n);

    std::vector<Particle> pool_;
    uint32_t count_ = 0;
    bool playing_ = false;
    float elapsed_ = 0;
    float owed_ = 0;  // fractional particles carried between frames
};

}  // namespace engine
