/*
 * Takes each frame's pattern step as the gap between two clock readings; Update reads the clock
 * during a pause too, so paused time never piles up.
 */
#include "bullets/qev_timer.h"

namespace game {

void QevTimer::Awake() {
    lastTime_ = gameObject().world().time().timeAsDouble();
    QevSingletonBehaviour::Awake();
}

void QevTimer::Update() {
    double now = gameObject().world().time().timeAsDouble();
    deltaTime_ = float(now - lastTime_);
    lastTime_ = now;
    if (!paused_) frameCount_ += 1.0f;
}

void QevTimer::Resume() {
    paused_ = false;
    lastTime_ = gameObject().world().time().timeAsDouble();
}

}  // namespace game
