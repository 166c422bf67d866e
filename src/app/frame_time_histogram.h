#pragma once
// Frame times of a run in fixed memory, for the summary's percentiles: a run
// of any length costs the same few kilobytes. Times fall into buckets whose
// edges grow by 2% each from 0.1 microseconds to 1000 seconds; a percentile
// is the nearest-rank sample's bucket, reported at its geometric middle and
// clamped to the smallest and largest time seen, so it is within 1% of the
// exact nearest-rank value.
#include <array>
#include <cstdint>

namespace app {

class FrameTimeHistogram {
public:
    static constexpr double kSmallest = 1e-7;  // seconds; anything below shares the first bucket
    static constexpr double kLargest = 1e3;    // and anything above the last
    static constexpr double kGrowth = 1.02;
    static constexpr double kRelativeError = 0.01;

    void Add(double seconds);
    // The nearest-rank percentile, p in [0, 1]; 0 with no samples.
    double Percentile(double p) const;
    uint64_t count() const { return count_; }

private:
    static constexpr int kBuckets = 1164;  // ceil(log(kLargest / kSmallest) / log(kGrowth)) + 1
    static int BucketOf(double seconds);

    std::array<uint64_t, kBuckets> buckets_{};
    uint64_t count_ = 0;
    double min_ = 0, max_ = 0;
};

}  // namespace app
