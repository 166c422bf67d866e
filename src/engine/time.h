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

    // How a window backend paces its frames: the vertical sync count (0 off,
    // 1 or more on) and, without vsync, the frames a second it holds to (0 or
    // less: its own default of 60). Fixed-step and headless runs ignore them.
    int vSyncCount() const { return vSyncCount_; }
    void SetVSyncCount(int count) { vSyncCount_ = count < 0 ? 0 : count; }
    int targetFrameRate() const { return targetFrameRate_; }
    void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }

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
    int vSyncCount_ = 1;
    int targetFrameRate_ = -1;
    std::array<float, 10> recent_{};
    int recentCount_ = 0;
    int recentNext_ = 0;
};

}  // namespace engine
