#pragma once
// The engine's clocks. Game code reads time only from here.
#include <array>
#include <cstddef>
#include <cstdint>

namespace engine {

class Time {
public:
    // Largest real delta one frame may take in real-clock runs, so a resumed app
    // does not teleport everything. Fixed-step runs are not clamped.
    static constexpr float kMaximumDeltaTime = 0.1f;

    float deltaTime() const { return deltaTime_; }
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    float smoothDeltaTime() const { return smoothDeltaTime_; }
    float timeScale() const { return timeScale_; }
    void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
    float time() const { return float(time_); }
    float unscaledTime() const { return float(unscaledTime_); }
    double timeAsDouble() const { return time_; }
    double unscaledTimeAsDouble() const { return unscaledTime_; }
    uint64_t frameCount() const { return frameCount_; }

    // Starts a frame that took `realDelta` seconds.
    void Advance(float realDelta);

private:
    float deltaTime_ = 0;
    float unscaledDeltaTime_ = 0;
    float smoothDeltaTime_ = 0;
    float timeScale_ = 1;
    double time_ = 0;
    double unscaledTime_ = 0;
    uint64_t frameCount_ = 0;
    std::array<float, 10> recent_{};
    int recentCount_ = 0;
    int recentNext_ = 0;
};

}  // namespace engine
