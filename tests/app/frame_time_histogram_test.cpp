/*
 * Compares FrameTimeHistogram with an exact answer: every time goes both into the histogram and
 * into a plain vector, and NearestRank sorts a copy of the vector to give the value each
 * percentile must be near.
 */
#include "app/frame_time_histogram.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "engine/random.h"

using app::FrameTimeHistogram;

namespace {
// Ranks count from 1: five values at p 0.5 give ceil(2.5) = 3, so v[2] is returned. At p 0 the
// ceil is 0 and the clamp lifts it to 1, the minimum. v must not be empty, or the clamp's upper
// bound would fall below its lower one.
double NearestRank(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    size_t rank = std::clamp<size_t>(size_t(std::ceil(p * double(v.size()))), 1, v.size());
    return v[rank - 1];
}
}  // namespace

// The summary's percentiles, in fixed memory, stay within 1% of what sorting
// every frame time would give, over spreads from sub-microsecond to seconds.
TEST(FrameTimeHistogram, PercentilesStayWithinTheStatedError) {
    engine::Random::Seed(3);
    const struct {
        const char* name;
        int count;
        std::function<double(int)> time;
    } cases[] = {
        {"steady 60 Hz", 1000, [](int) { return 1.0 / 60; }},
        {"uniform 0.1 to 2 ms", 20000, [](int) { return engine::Random::Range(0.0001f, 0.002f); }},
        {"one hitch in a hundred", 5000, [](int i) { return i % 100 == 7 ? 0.25 : 0.0004; }},
        {"log-spread 1 us to 3 s", 30000,
         [](int) { return 1e-6 * std::pow(3e6, double(engine::Random::Value())); }},
        {"a single frame", 1, [](int) { return 0.0123; }},
        {"below the first bucket", 50, [](int i) { return 1e-9 * (i + 1); }},
    };
    for (const auto& c : cases) {
        FrameTimeHistogram h;
        std::vector<double> all;
        for (int i = 0; i < c.count; ++i) {
            double t = c.time(i);
            h.Add(t);
            all.push_back(t);
        }
        EXPECT_EQ(h.count(), uint64_t(c.count)) << c.name;
        for (double p : {0.0, 0.5, 0.9, 0.99, 1.0}) {
            double exact = NearestRank(all, p);
            double got = h.Percentile(p);
            // A relative bound shrinks to nothing near zero, so exact times under kSmallest get
            // kSmallest itself as an absolute bound.
            double bound = exact >= FrameTimeHistogram::kSmallest ? exact * FrameTimeHistogram::kRelativeError
                                                                   : FrameTimeHistogram::kSmallest;
            EXPECT_NEAR(got, exact, bound) << c.name << " p" << p * 100;
        }
    }
    EXPECT_EQ(FrameTimeHistogram().Percentile(0.5), 0.0);
}
