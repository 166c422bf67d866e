#pragma once
// Drives a world's frame loop: with a fixed step for tests and headless runs,
// or from a real clock (clamped) for interactive ones.
#include <chrono>
#include <cstdint>

namespace engine {

class World;

class Driver {
public:
    explicit Driver(World& world) : world_(world) {}
    // One frame with exactly `dt` seconds of real time.
    void Step(float dt);
    void Run(int frames, float dt);
    // One frame timed by the steady clock, clamped to Time::kMaximumDeltaTime.
    void StepRealtime();

private:
    World& world_;
    bool started_ = false;
    std::chrono::steady_clock::time_point last_{};
};

}  // namespace engine
