/*
 * Add counts each time in a logarithmic bucket; Percentile walks the buckets upward until the
 * running total reaches the wanted rank.
 */
#include "app/frame_time_histogram.h"

#include <algorithm>
#include <cmath>

namespace app {

int FrameTimeHistogram::BucketOf(double seconds) {
    // Negated so that NaN lands here too and log never sees zero or less.
    if (!(seconds > kSmallest)) return 0;
    int b = int(std::floor(std::log(seconds / kSmallest) / std::log(kGrowth)));
    return std::clamp(b, 0, kBuckets - 1);
}

void FrameTimeHistogram::Add(double seconds) {
    if (!(seconds >= 0)) seconds = 0;  // a clock that stepped back, or NaN
    if (count_ == 0) {
        min_ = max_ = seconds;
    } else {
        min_ = std::min(min_, seconds);
        max_ = std::max(max_, seconds);
    }
    ++buckets_[size_t(BucketOf(seconds))];
    ++count_;
}

double FrameTimeHistogram::Percentile(double p) const {
    if (count_ == 0) return 0;
    p = std::clamp(p, 0.0, 1.0);
    // The same rank as sorting every sample and picking one: ceil(p n), from 1.
    uint64_t rank = uint64_t(std::ceil(p * double(count_)));
    // p = 0 gives rank 0, lifted to 1, the smallest sample; p = 0.5 over 5 samples gives ceil(2.5)
    // = 3.
    rank = std::clamp<uint64_t>(rank, 1, count_);
    uint64_t seen = 0;
    int b = 0;
    for (; b < kBuckets; ++b) {
        seen += buckets_[size_t(b)];
        if (seen >= rank) break;
    }
    double low = kSmallest * std::pow(kGrowth, b), high = low * kGrowth;
    return std::clamp(std::sqrt(low * high), min_, max_);
}

}  // namespace app
