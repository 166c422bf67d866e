#pragma once
// What a headless run reports at its end (--summary): how the level ended,
// the run's counters, and how long the simulation took per frame. Frame times
// are measured around World::Frame by the application, on the wall clock; the
// game itself never sees them.
#include <cstdint>
#include <string>

#include "app/frame_time_histogram.h"

namespace engine {
class World;
}

namespace app {

class RunSummary {
public:
    // Error: the map's stage script failed, so the map never started.
    enum class Result { Running, Complete, GameOver, Error };

    // Once per frame, after the frame ran; `seconds` is what it took.
    void Record(engine::World& world, double seconds);
    // How the level stands now; a run ends on the first answer that is not Running.
    static Result Outcome();

    // The JSON line. `timedOut`: the frame budget ran out first.
    std::string Json(engine::World& world, bool timedOut) const;

    long frames() const { return long(frameTimes_.count()); }
    size_t peakBullets() const { return peakBullets_; }

private:
    FrameTimeHistogram frameTimes_;  // fixed size, however long the run
    size_t peakBullets_ = 0;
    int32_t peakWave_ = 0;
    bool bossSeen_ = false;
    bool bossKilled_ = false;
};

}  // namespace app
