#include "engine/math.h"

#include <bit>
#include <limits>

namespace engine {

namespace {

constexpr double kPiD = 3.141592653589793;
constexpr double kHalfPiD = 1.5707963267948966;
constexpr double kTwoOverPi = 0.6366197723675814;
// Pi/2 split in three: the first two parts have 23 significant bits each, so
// k times either is exact for every quarter count k below 2^30 (|x| < 1e9),
// and taking them off leaves the remainder exact to far below a float's last
// place even next to a multiple of pi/2.
constexpr double kHalfPiHi = 1.570796251296997;
constexpr double kHalfPiMid = 7.549789415861596e-08;
constexpr double kHalfPiLo = 5.390302858158119e-15;
constexpr double kRoundMagic = 6755399441055744.0;  // 1.5 * 2^52: adding it rounds to an integer
constexpr double kLargest = 1e9;

// Taylor series on [-pi/4, pi/4]: the first term left out is below 5e-17.
inline double SinPoly(double r) {
    double r2 = r * r;
    // r times (1 + ...) rather than r + r * (...), so that sin(-0) is -0.
    return r * (1.0 + r2 *
                   (-1.0 / 6 +
                    r2 * (1.0 / 120 +
                          r2 * (-1.0 / 5040 +
                                r2 * (1.0 / 362880 +
                                      r2 * (-1.0 / 39916800 + r2 * (1.0 / 6227020800 + r2 * (-1.0 / 1307674368000))))))));
}
inline double CosPoly(double r) {
    double r2 = r * r;
    return 1.0 +
           r2 * (-0.5 +
                 r2 * (1.0 / 24 +
                       r2 * (-1.0 / 720 +
                             r2 * (1.0 / 40320 +
                                   r2 * (-1.0 / 3628800 +
                                         r2 * (1.0 / 479001600 +
                                               r2 * (-1.0 / 87178291200 + r2 * (1.0 / 20922789888000))))))));
}

// sin and cos of x in double, by quarter turns taken off with the split pi/2.
void SinCosD(double x, double& s, double& c) {
    if (!(std::fabs(x) < kLargest)) x = std::fmod(x, 2 * kPiD);  // NaN and infinities stay NaN
    double shifted = x * kTwoOverPi + kRoundMagic;
    double k = shifted - kRoundMagic;
    auto quarter = uint32_t(std::bit_cast<uint64_t>(shifted)) & 3u;
    double r = ((x - k * kHalfPiHi) - k * kHalfPiMid) - k * kHalfPiLo;
    double sp = SinPoly(r), cp = CosPoly(r);
    double ss = (quarter & 1u) ? cp : sp, cc = (quarter & 1u) ? sp : cp;
    s = (quarter & 2u) ? -ss : ss;
    c = ((quarter + 1u) & 2u) ? -cc : cc;
}

// atan of t in [0, 1]: two half-angle steps bring t under tan(pi/16), where
// the series converges fast.
double Atan01(double t) {
    t = t / (1.0 + std::sqrt(1.0 + t * t));
    t = t / (1.0 + std::sqrt(1.0 + t * t));
    double t2 = t * t;
    double sum = 1.0 / 21;
    for (int n = 19; n >= 1; n -= 2) sum = 1.0 / n - t2 * sum;
    return 4.0 * (t * sum);
}

double Atan2D(double y, double x) {
    if (std::isnan(x) || std::isnan(y)) return x + y;
    double ax = std::fabs(x), ay = std::fabs(y);
    double a;
    if (ay == 0) {
        a = 0;
    } else if (std::isinf(ax) && std::isinf(ay)) {
        a = kPiD / 4;
    } else if (std::isinf(ay) || ax == 0) {
        a = kHalfPiD;
    } else if (std::isinf(ax)) {
        a = 0;
    } else if (ay > ax) {
        a = kHalfPiD - Atan01(ax / ay);
    } else {
        a = Atan01(ay / ax);
    }
    if (std::signbit(x)) a = kPiD - a;
    return std::signbit(y) ? -a : a;
}

}  // namespace

float Sin(float radians) {
    double s, c;
    SinCosD(radians, s, c);
    return float(s);
}

float Cos(float radians) {
    double s, c;
    SinCosD(radians, s, c);
    return float(c);
}

void SinCos(float radians, float& s, float& c) {
    double sd, cd;
    SinCosD(radians, sd, cd);
    s = float(sd);
    c = float(cd);
}

float Atan2(float y, float x) { return float(Atan2D(y, x)); }

float Asin(float x) {
    if (!(std::fabs(x) <= 1.0f)) return std::numeric_limits<float>::quiet_NaN();
    double d = x;
    return float(Atan2D(d, std::sqrt((1.0 - d) * (1.0 + d))));
}

Quat Quat::AngleAxis(float degrees, Vec3 axis) {
    Vec3 n = axis.Normalized();
    float half = degrees * kDeg2Rad * 0.5f;
    float s, c;
    SinCos(half, s, c);
    return {n.x * s, n.y * s, n.z * s, c};
}

Quat Quat::Euler(float xDeg, float yDeg, float zDeg) {
    Quat qx = AngleAxis(xDeg, {1, 0, 0});
    Quat qy = AngleAxis(yDeg, {0, 1, 0});
    Quat qz = AngleAxis(zDeg, {0, 0, 1});
    return qy * (qx * qz);
}

Quat Quat::NormalizedFrom(float n) const {
    // Already unit to the last bit is taken care of inline: the root is 1 and
    // each division by it gives the same bits back.
    float m = std::sqrt(n);
    if (m < 1e-12f) return Identity();
    return {x / m, y / m, z / m, w / m};
}

Vec3 Quat::EulerAngles() const {
    // Rotation matrix terms for R = Ry * Rx * Rz.
    float m02 = 2 * (x * z + w * y);
    float m10 = 2 * (x * y + w * z);
    float m11 = 1 - 2 * (x * x + z * z);
    float m12 = 2 * (y * z - w * x);
    float m22 = 1 - 2 * (x * x + y * y);
    float m00 = 1 - 2 * (y * y + z * z);
    float m20 = 2 * (x * z - w * y);
    float ex, ey, ez;
    if (m12 <= -0.99999f || m12 >= 0.99999f) {
        ex = m12 < 0 ? 90.0f : -90.0f;
        ey = Atan2(-m20, m00) * kRad2Deg;
        ez = 0;
    } else {
        ex = Asin(-m12) * kRad2Deg;
        ey = Atan2(m02, m22) * kRad2Deg;
        ez = Atan2(m10, m11) * kRad2Deg;
    }
    return {WrapDegrees(ex), WrapDegrees(ey), WrapDegrees(ez)};
}

// --- powers and logarithms of two ---------------------------------------------

namespace {

constexpr double kLn2 = 0.6931471805599453;     // ln 2, rounded to double
constexpr double kInvLn2 = 1.4426950408889634;  // 1 / ln 2, rounded to double
constexpr double kSqrtHalf = 0.7071067811865476;

// 2^k for a whole k well inside double's normal range.
double Pow2(int k) { return std::bit_cast<double>(uint64_t(int64_t(k) + 1023) << 52); }

// e^y for |y| <= ln2 / 2 by its Taylor series, nested as
// 1 + y (1 + y/2 (1 + y/3 (...))): the first term left out, y^18 / 18!, is
// below 2e-24 of the result.
double ExpSmall(double y) {
    double sum = 1.0;
    for (int n = 17; n >= 1; --n) sum = 1.0 + y * sum / n;
    return sum;
}

}  // namespace

float Exp2(float x) {
    if (x != x) return x;
    // Past these ends the float result is infinity or 0 whatever the fraction.
    double d = x < -200.0f ? -200.0 : (x > 200.0f ? 200.0 : double(x));
    double k = (d + kRoundMagic) - kRoundMagic;
    // x - k is exact (both are near each other and x has 24 bits), in [-1/2, 1/2].
    double r = d - k;
    // 2^k is exact in double and the product with it is exact, so the one
    // rounding is to float, subnormal or not.
    return float(ExpSmall(r * kLn2) * Pow2(int(k)));
}

float Log2(float x) {
    if (x != x) return x;
    if (x < 0) return std::numeric_limits<float>::quiet_NaN();
    if (x == 0) return -std::numeric_limits<float>::infinity();
    if (x == std::numeric_limits<float>::infinity()) return x;
    // x = m * 2^e with m in [sqrt(1/2), sqrt(2)), exactly: every float,
    // subnormals too, is a normal double.
    uint64_t bits = std::bit_cast<uint64_t>(double(x));
    int e = int((bits >> 52) & 0x7FF) - 1023;
    double m = std::bit_cast<double>((bits & ((uint64_t(1) << 52) - 1)) | (uint64_t(1023) << 52));
    if (m > 1.0 / kSqrtHalf) {
        m *= 0.5;
        ++e;
    }
    // ln m = 2 atanh(s), s = (m - 1) / (m + 1), |s| < 0.172: the first term left
    // out, 2 s^25 / 25, is below 1e-20 of the result.
    double s = (m - 1.0) / (m + 1.0);
    double s2 = s * s;
    double sum = 1.0 / 23;
    for (int n = 21; n >= 1; n -= 2) sum = 1.0 / n + s2 * sum;
    double lnm = 2.0 * (s * sum);
    // An exact power of two has m = 1 and s = 0, and comes out as e exactly.
    return float(double(e) + lnm * kInvLn2);
}

float WrapDegrees(float deg) {
    // Inside one turn fmod gives its argument back exactly (zero's sign too),
    // so most angles skip the library call.
    float r = deg > -360.0f && deg < 360.0f ? deg : std::fmod(deg, 360.0f);
    if (r < 0) r += 360.0f;
    if (r >= 360.0f) r = 0;  // -tiny + 360 can round up to 360
    return r;
}

float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

}  // namespace engine
