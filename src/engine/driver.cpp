/*
 * Passes the world one frame at a time, with a given step or with the time since the last
 * StepRealtime.
 */
#include "engine/driver.h"

#include <algorithm>

#include "engine/world.h"

namespace engine {

void Driver::Step(float dt) { world_.Frame(dt); }

void Driver::Run(int frames, float dt) {
    for (int i = 0; i < frames; ++i) Step(dt);
}

void Driver::StepRealtime() {
    auto now = std::chrono::steady_clock::now();
    // The first call has no earlier reading, so its step is zero.
    float dt = started_ ? std::chrono::duration<float>(now - last_).count() : 0.0f;
    started_ = true;
    last_ = now;
    world_.Frame(std::clamp(dt, 0.0f, Time::kMaximumDeltaTime));
}

}  // namespace engine
