#pragma once
// What a headless run reports at its end (--summary): how the level ended,
// the run's counters, and how long the simulation took per frame. Frame times
// are measured around World::Frame by the application, on the wall clock; the
// game itself never sees them. An endless run also follows the maps it goes
// through.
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
    // An endless run is back at the map it started from after going through
    // every map once: the run has done what it set out to.
    bool endlessRoundDone() const { return endless_ && mapsPassed_ > 0 && map_ == startMap_; }
    size_t peakBullets() const { return peakBullets_; }

private:
    FrameTimeHistogram frameTimes_;  // fixed size, however long the run
    size_t peakBullets_ = 0;
    int32_t peakWave_ = 0;
    bool bossSeen_ = false;
    bool bossKilled_ = false;
    bool endless_ = false;
    int32_t startMap_ = 0;  // the map endless play started from
    int32_t map_ = 0;       // the map in play, 0 before the first has loaded
    int32_t mapsPassed_ = 0;
    int32_t wraps_ = 0;     // times round from the last map to map 1
};

}  // namespace app
