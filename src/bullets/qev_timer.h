#pragma once
// Pattern time: the game's scaled time seen once per frame, which can also be
// paused for the pattern engine alone. Every bullet, wait and auto release
// counts DeltaTime().
#include "bullets/qev_singleton_behaviour.h"

namespace game {

class QevTimer : public QevSingletonBehaviour<QevTimer> {
public:
    static constexpr const char* kTypeName = "QevTimer";
    // Before every reader of the frame.
    static constexpr int kExecutionOrder = -10000;

    float DeltaTime() const { return paused_ ? 0.0f : deltaTime_; }
    float FrameCount() const { return frameCount_; }
    bool paused() const { return paused_; }
    void Pause() { paused_ = true; }
    void Resume();

    void Awake() override;
    void Update() override;

private:
    // Kept in double, as the engine keeps game time, so a fixed step reads
    // back as exactly that step.
    double lastTime_ = 0;
    float deltaTime_ = 0;
    float frameCount_ = 0;
    bool paused_ = false;
};

}  // namespace game
