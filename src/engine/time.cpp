#include "engine/time.h"

namespace engine {

void Time::Advance(float realDelta) {
    if (realDelta < 0) realDelta = 0;
    unscaledDeltaTime_ = realDelta;
    deltaTime_ = realDelta * timeScale_;
    unscaledTime_ += realDelta;
    time_ += deltaTime_;
    ++frameCount_;
    recent_[size_t(recentNext_)] = deltaTime_;
    recentNext_ = (recentNext_ + 1) % int(recent_.size());
    if (recentCount_ < int(recent_.size())) ++recentCount_;
    // Summed in double so that ten equal steps average back to the step exactly.
    double sum = 0;
    for (int i = 0; i < recentCount_; ++i) sum += recent_[size_t(i)];
    smoothDeltaTime_ = float(sum / recentCount_);
}

}  // namespace engine
