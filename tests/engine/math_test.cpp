// The engine's own trigonometry against long double over the whole range a
// float can hold, and its special values. Replays rely on these giving the
// same bits everywhere, so the bound is checked in units of the float's last
// place, not against a tolerance picked by eye.
#include "engine/math.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace {

using engine::Asin;
using engine::Atan2;
using engine::Cos;
using engine::Exp2;
using engine::Log2;
using engine::Sin;

// How far `got` is from `want`, in units of the last place of the float
// nearest `want`.
double UlpError(float got, long double want) {
    float nearest = float(want);
    float magnitude = std::fabs(nearest);
    double ulp = double(std::nextafter(magnitude, std::numeric_limits<float>::infinity()) - magnitude);
    return double(std::fabs((long double)got - want) / (long double)ulp);
}

struct ErrorStats {
    double worst = 0;
    float worstAt = 0;
    long samples = 0, nearest = 0;
    void Add(float at, float got, long double want) {
        double e = UlpError(got, want);
        if (e > worst) {
            worst = e;
            worstAt = at;
        }
        ++samples;
        nearest += got == float(want);
    }
};

// Every 4096th float bit pattern, both signs, below the limit: the whole
// exponent range with every mantissa region.
std::vector<float> Sweep(float limit) {
    std::vector<float> out;
    for (uint32_t bits = 0; bits < 0x7F800000u; bits += 4093u) {
        float f = std::bit_cast<float>(bits);
        if (!(f <= limit)) break;
        out.push_back(f);
        out.push_back(-f);
    }
    return out;
}

TEST(EngineMath, SinAndCosAreWithinOneUlpOfLongDoubleOverTheWholeRange) {
    std::vector<float> xs = Sweep(1e9f);
    // Dense over the turns the game actually uses, multiples of pi/2 included.
    for (int i = -400000; i <= 400000; ++i) xs.push_back(float(i) * 1e-4f * engine::kPi);
    ErrorStats sin, cos;
    for (float x : xs) {
        float s, c;
        engine::SinCos(x, s, c);
        ASSERT_EQ(std::bit_cast<uint32_t>(s), std::bit_cast<uint32_t>(Sin(x))) << x;
        ASSERT_EQ(std::bit_cast<uint32_t>(c), std::bit_cast<uint32_t>(Cos(x))) << x;
        sin.Add(x, s, std::sin((long double)x));
        cos.Add(x, c, std::cos((long double)x));
    }
    EXPECT_LT(sin.worst, 0.51) << "at " << sin.worstAt;
    EXPECT_LT(cos.worst, 0.51) << "at " << cos.worstAt;
    EXPECT_GT(double(sin.nearest), 0.9999 * double(sin.samples));
    EXPECT_GT(double(cos.nearest), 0.9999 * double(cos.samples));
    // Past the bound the answer is still a sine: deterministic and within [-1, 1].
    for (float x : {1e10f, -3e15f, 1e30f, std::numeric_limits<float>::max()}) {
        EXPECT_LE(std::fabs(Sin(x)), 1.0f) << x;
        EXPECT_LE(std::fabs(Cos(x)), 1.0f) << x;
    }
}

TEST(EngineMath, Atan2AndAsinAreWithinOneUlpOfLongDouble) {
    ErrorStats atan, asin;
    std::vector<float> ms = Sweep(std::numeric_limits<float>::max());
    // Directions all round the circle at magnitudes from tiny to huge.
    for (int i = 0; i < 200000; ++i) {
        long double a = (long double)i / 200000 * 2 * 3.14159265358979323846264338327950288L;
        float m = std::fabs(ms[size_t(i * 7919) % ms.size()]);
        if (m == 0) m = 1;
        float y = float(std::sin(a) * m), x = float(std::cos(a) * m);
        atan.Add(y, Atan2(y, x), std::atan2((long double)y, (long double)x));
    }
    // Ratios across the whole exponent range.
    for (size_t i = 0; i + 1 < ms.size(); i += 3) {
        float y = ms[i], x = ms[ms.size() - 1 - i];
        atan.Add(y, Atan2(y, x), std::atan2((long double)y, (long double)x));
    }
    for (int i = -1000000; i <= 1000000; ++i) {
        float x = float(i) / 1000000.0f;
        asin.Add(x, Asin(x), std::asin((long double)x));
    }
    EXPECT_LT(atan.worst, 0.51) << "at " << atan.worstAt;
    EXPECT_LT(asin.worst, 0.51) << "at " << asin.worstAt;
    EXPECT_GT(double(atan.nearest), 0.9999 * double(atan.samples));
    EXPECT_GT(double(asin.nearest), 0.9999 * double(asin.samples));
}

TEST(EngineMath, SpecialValuesFollowTheUsualRules) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float pi = engine::kPi, half = float(1.5707963267948966);
    struct Case {
        float y, x, want;
    };
    const Case cases[] = {
        {0.0f, 1.0f, 0.0f},      {-0.0f, 1.0f, -0.0f},   {0.0f, -1.0f, pi},       {-0.0f, -1.0f, -pi},
        {0.0f, 0.0f, 0.0f},      {0.0f, -0.0f, pi},      {-0.0f, -0.0f, -pi},     {1.0f, 0.0f, half},
        {-1.0f, -0.0f, -half},   {inf, 1.0f, half},      {1.0f, inf, 0.0f},       {1.0f, -inf, pi},
        {inf, inf, pi / 4},      {-inf, -inf, -3 * pi / 4}, {1.0f, 1.0f, pi / 4}, {-1.0f, -1.0f, -3 * pi / 4},
    };
    for (const Case& c : cases) {
        float got = Atan2(c.y, c.x);
        EXPECT_EQ(got, c.want) << c.y << ", " << c.x;
        EXPECT_EQ(std::signbit(got), std::signbit(c.want)) << c.y << ", " << c.x;
    }
    EXPECT_TRUE(std::isnan(Atan2(nan, 1.0f)));
    EXPECT_TRUE(std::isnan(Atan2(1.0f, nan)));
    EXPECT_TRUE(std::signbit(Sin(-0.0f)));
    EXPECT_EQ(Cos(0.0f), 1.0f);
    EXPECT_TRUE(std::isnan(Sin(inf)));
    EXPECT_TRUE(std::isnan(Cos(nan)));
    EXPECT_EQ(Asin(1.0f), half);
    EXPECT_EQ(Asin(-1.0f), -half);
    EXPECT_TRUE(std::isnan(Asin(1.0000001f)));
    EXPECT_TRUE(std::isnan(Asin(nan)));
}

// --- powers and logarithms of two ---

TEST(EngineMath, Exp2AndLog2AreWithinOneUlpOfLongDoubleOverEveryFiniteFloat) {
    ErrorStats exp2, log2;
    // Exp2 from where it underflows to 0 to where it overflows, subnormal
    // results included; then the tweens' and the canvas' ranges densely.
    std::vector<float> xs = Sweep(160.0f);
    for (int i = -1000000; i <= 1000000; ++i) xs.push_back(float(i) * 1e-5f);
    for (float x : xs) {
        if (x >= 128.0f) continue;  // infinity, checked below
        exp2.Add(x, Exp2(x), std::exp2((long double)x));
    }
    // Log2 of every finite positive float region, subnormals too, and densely
    // about 1, where the result is small and its last place finest.
    std::vector<float> ys;
    for (float y : Sweep(std::numeric_limits<float>::max()))
        if (y > 0) ys.push_back(y);
    for (int i = -1000000; i <= 1000000; ++i) ys.push_back(1.0f + float(i) * 1e-7f);
    for (int i = 1; i <= 1000000; ++i) ys.push_back(float(i) * 1e-3f);
    for (float y : ys) log2.Add(y, Log2(y), std::log2((long double)y));
    EXPECT_LT(exp2.worst, 0.51) << "at " << exp2.worstAt;
    EXPECT_LT(log2.worst, 0.51) << "at " << log2.worstAt;
    EXPECT_GT(double(exp2.nearest), 0.9999 * double(exp2.samples));
    EXPECT_GT(double(log2.nearest), 0.9999 * double(log2.samples));
}

TEST(EngineMath, WholePowersOfTwoAreExactAndTheEndsFollowTheUsualRules) {
    for (int k = -149; k <= 127; ++k) {
        const float p = std::ldexp(1.0f, k);
        EXPECT_EQ(Exp2(float(k)), p) << k;
        EXPECT_EQ(Log2(p), float(k)) << k;
    }
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(Exp2(0.0f), 1.0f);
    EXPECT_EQ(Exp2(-0.0f), 1.0f);
    EXPECT_EQ(Exp2(128.0f), inf);
    EXPECT_EQ(Exp2(inf), inf);
    EXPECT_EQ(Exp2(-150.0f), 0.0f);  // exactly half the smallest subnormal: to even
    EXPECT_EQ(Exp2(-149.5f), std::numeric_limits<float>::denorm_min());
    EXPECT_EQ(Exp2(-inf), 0.0f);
    EXPECT_TRUE(std::isnan(Exp2(nan)));
    EXPECT_EQ(Log2(1.0f), 0.0f);
    EXPECT_FALSE(std::signbit(Log2(1.0f)));
    EXPECT_EQ(Log2(0.0f), -inf);
    EXPECT_EQ(Log2(-0.0f), -inf);
    EXPECT_EQ(Log2(inf), inf);
    EXPECT_TRUE(std::isnan(Log2(-1.0f)));
    EXPECT_TRUE(std::isnan(Log2(-inf)));
    EXPECT_TRUE(std::isnan(Log2(nan)));
    // Log2 then Exp2 of a whole power gives it back, so a canvas blend of two
    // equal ratios of that kind keeps the ratio.
    EXPECT_EQ(Exp2(Log2(0.25f)), 0.25f);
}

}  // namespace

// ---- Float sine and cosine of degrees ----
namespace {

// The true sine and cosine of a float angle in degrees: whole quarter turns
// come off exactly in long double first, so that a multiple of 90 gives an
// exact zero rather than the rounding of pi.
void TrueSinCosDegrees(float degrees, long double& s, long double& c) {
    long double d = degrees;
    long double k = std::nearbyint(d / 90);
    long double r = (d - k * 90) * (3.14159265358979323846264338327950288L / 180);
    long double sr = std::sin(r), cr = std::cos(r);
    int quarter = int(std::fmod(k, 4.0L));
    if (quarter < 0) quarter += 4;
    const long double sins[4] = {sr, cr, -sr, -cr}, coss[4] = {cr, -sr, -cr, sr};
    s = sins[quarter];
    c = coss[quarter];
}

// Absolute error alongside the ulp one: next to a zero of the sine a few
// parts in 1e8 of the argument are many ulps of a tiny result.
struct DegreeStats {
    ErrorStats ulps;
    double worstAbsolute = 0;
    void Add(float at, float got, long double want) {
        ulps.Add(at, got, want);
        worstAbsolute = std::max(worstAbsolute, double(std::fabs((long double)got - want)));
    }
};

TEST(EngineMath, SinCosDegreesIsWithinItsBoundOverTheDegreesInUse) {
    std::vector<float> ds;
    // Dense over three turns each way, where headings live, multiples of
    // 45 and 90 included.
    for (int i = -3 * 360 * 2048; i <= 3 * 360 * 2048; ++i) ds.push_back(float(i) / 2048.0f);
    // Bit patterns of every size up to 2^24, both signs.
    for (float f : Sweep(16777216.0f)) ds.push_back(f);
    // Random angles, uniform over a few turns and spread over magnitudes.
    uint64_t state = 0x9E3779B97F4A7C15ull;
    auto next = [&] {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return uint32_t(state >> 32);
    };
    for (int i = 0; i < 1000000; ++i) {
        ds.push_back((float(next()) / 4294967296.0f - 0.5f) * 2160.0f);
        ds.push_back(std::ldexp(float(next()) / 4294967296.0f - 0.5f, int(next() % 26)));
    }
    DegreeStats sin, cos;
    for (float d : ds) {
        float s, c;
        engine::SinCosDegrees(d, s, c);
        long double ts, tc;
        TrueSinCosDegrees(d, ts, tc);
        sin.Add(d, s, ts);
        cos.Add(d, c, tc);
    }
    EXPECT_LT(sin.ulps.worst, 1.7) << "at " << sin.ulps.worstAt;
    EXPECT_LT(cos.ulps.worst, 1.7) << "at " << cos.ulps.worstAt;
    EXPECT_LT(sin.worstAbsolute, 9e-8);
    EXPECT_LT(cos.worstAbsolute, 9e-8);
    // Most results are the nearest float all the same.
    EXPECT_GT(double(sin.ulps.nearest), 0.8 * double(sin.ulps.samples));
    EXPECT_GT(double(cos.ulps.nearest), 0.8 * double(cos.ulps.samples));
}

TEST(EngineMath, SinCosDegreesRepeatsExactlyEveryQuarterTurn) {
    // A heading that wraps by whole turns, or is read a quarter turn on,
    // must give the very same bits, or a bullet's path would depend on how
    // its heading was written down.
    auto bits = [](float f) { return std::bit_cast<uint32_t>(f); };
    for (int i = -360 * 64; i <= 360 * 64; ++i) {
        const float d = float(i) / 64.0f;
        float s, c;
        engine::SinCosDegrees(d, s, c);
        for (int turns : {-40, -3, -1, 1, 2, 200}) {
            const float on = d + 360.0f * float(turns);
            ASSERT_EQ(on - 360.0f * float(turns), d);  // the sum itself is exact
            float ts, tc;
            engine::SinCosDegrees(on, ts, tc);
            ASSERT_EQ(bits(ts), bits(s)) << d << " + " << turns << " turns";
            ASSERT_EQ(bits(tc), bits(c)) << d << " + " << turns << " turns";
        }
        float qs, qc;
        engine::SinCosDegrees(d + 90.0f, qs, qc);
        ASSERT_EQ(bits(qs), bits(c)) << d;
        ASSERT_EQ(bits(qc), bits(-s)) << d;
    }
    // The exact values.
    struct Case {
        float degrees, s, c;
    };
    for (Case k : {Case{0, 0, 1}, Case{90, 1, 0}, Case{180, 0, -1}, Case{-90, -1, 0}, Case{270, -1, 0},
                   Case{-180, 0, -1}, Case{3600, 0, 1}}) {
        float s, c;
        engine::SinCosDegrees(k.degrees, s, c);
        EXPECT_EQ(s, k.s) << k.degrees;
        EXPECT_EQ(c, k.c) << k.degrees;
    }
    const float inf = std::numeric_limits<float>::infinity();
    for (float d : {inf, -inf, std::numeric_limits<float>::quiet_NaN()}) {
        float s, c;
        engine::SinCosDegrees(d, s, c);
        EXPECT_TRUE(std::isnan(s) && std::isnan(c)) << d;
    }
}


TEST(EngineMath, WrapDegreesGivesTheBitsOfTheRemainderEverywhere) {
    // What wrapping has always given, through the library remainder; angles
    // inside one turn now skip it and must not differ by a bit, signed zero
    // and the ends of the turn included.
    auto reference = [](float deg) {
        float r = std::fmod(deg, 360.0f);
        if (r < 0) r += 360.0f;
        if (r >= 360.0f) r = 0;
        return r;
    };
    std::vector<float> angles = Sweep(1e30f);
    const float inf = std::numeric_limits<float>::infinity();
    for (float d : {0.0f, -0.0f, 360.0f, -360.0f, std::nextafter(360.0f, 0.0f), std::nextafter(-360.0f, 0.0f),
                    -1e-30f, 1e-30f, 720.5f, -720.5f, 359.5f, -359.5f, inf, -inf,
                    std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::denorm_min()})
        angles.push_back(d);
    for (float d : angles)
        EXPECT_EQ(std::bit_cast<uint32_t>(engine::WrapDegrees(d)), std::bit_cast<uint32_t>(reference(d))) << d;
}

}  // namespace
