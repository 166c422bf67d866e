#pragma once
// Small value types shared by the whole engine: vectors, quaternions, colours.
// Single precision throughout; the build forbids contraction so results are exact
// and repeatable across compilers.
#include <bit>
#include <cmath>
#include <cstdint>

namespace engine {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
    Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
    Vec2& operator*=(float s) { x *= s; y *= s; return *this; }
    constexpr bool operator==(const Vec2&) const = default;
    float SqrMagnitude() const { return x * x + y * y; }
    float Magnitude() const { return std::sqrt(SqrMagnitude()); }
    static float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vec2 a, Vec2 b) { return (a - b).Magnitude(); }
    Vec2 Normalized() const {
        float m = Magnitude();
        return m > 1e-5f ? *this / m : Vec2{};
    }
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    constexpr explicit Vec3(Vec2 v) : x(v.x), y(v.y), z(0) {}
    constexpr Vec2 xy() const { return {x, y}; }
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vec3& operator+=(Vec3 o) { x += o.x; y += o.y; z += o.z; return *this; }
    Vec3& operator-=(Vec3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    Vec3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
    constexpr bool operator==(const Vec3&) const = default;
    float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
    float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
    float SqrMagnitude() const { return x * x + y * y + z * z; }
    float Magnitude() const { return std::sqrt(SqrMagnitude()); }
    Vec3 Normalized() const {
        float m = Magnitude();
        return m > 1e-5f ? *this / m : Vec3{};
    }
    static constexpr Vec3 Scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    static Vec3 Cross(Vec3 a, Vec3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float Distance(Vec3 a, Vec3 b) { return (a - b).Magnitude(); }
    static Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
    static constexpr Vec3 Zero() { return {0, 0, 0}; }
    static constexpr Vec3 One() { return {1, 1, 1}; }
    static constexpr Vec3 Up() { return {0, 1, 0}; }
    static constexpr Vec3 Forward() { return {0, 0, 1}; }
};

// Rotation as a unit quaternion. Euler angles are in degrees and are applied
// Z first, then X, then Y, each about the world axes: R = Ry * Rx * Rz.
struct Quat {
    float x = 0, y = 0, z = 0, w = 1;
    constexpr Quat() = default;
    constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    constexpr bool operator==(const Quat&) const = default;
    static constexpr Quat Identity() { return {}; }
    static Quat AngleAxis(float degrees, Vec3 axis);
    static Quat Euler(float xDeg, float yDeg, float zDeg);
    static Quat Euler(Vec3 deg) { return Euler(deg.x, deg.y, deg.z); }
    // Each angle in [0, 360).
    Vec3 EulerAngles() const;
    Quat operator*(const Quat& o) const {
        return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
                w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
    }
    // v' = v + 2w(q x v) + 2 q x (q x v); inline, for loops over many objects.
    Vec3 operator*(Vec3 v) const {
        Vec3 q{x, y, z};
        Vec3 t = Vec3::Cross(q, v) * 2.0f;
        return v + t * w + Vec3::Cross(q, t);
    }
    Quat Inverse() const { return {-x, -y, -z, w}; }
    // Inline for the common case: a rotation already unit to the last bit
    // (most stored ones are) comes back as it is, without a call.
    Quat Normalized() const {
        const float n = x * x + y * y + z * z + w * w;
        return n == 1.0f ? *this : NormalizedFrom(n);
    }

private:
    Quat NormalizedFrom(float squaredLength) const;
};

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr bool operator==(const Color&) const = default;
};

// Trigonometry of our own, so that a replay gives the same bits on every
// machine: the platform's math library rounds differently from one system to
// the next. Each is worked out in double with nothing but +, -, *, / and sqrt
// (exactly rounded everywhere) and rounded once to float. Against the true
// value the result is off by under 0.51 of a unit in the float's last place:
// the nearest float in each of tens of millions of samples checked against
// long double (math_test.cpp). Sin, Cos and SinCos keep that bound for
// |radians| below 1e9 and stay deterministic, within [-1, 1], beyond; Atan2
// and Asin hold it everywhere. Atan2 treats zeros
// and infinities as the usual atan2 does; NaN in gives NaN out.
float Sin(float radians);
float Cos(float radians);
void SinCos(float radians, float& s, float& c);
float Atan2(float y, float x);
// NaN outside [-1, 1].
float Asin(float x);

// Powers and logarithms of two, of our own for the same reason and built the
// same way: in double with +, -, *, / only, rounded once to float, off by
// under 0.51 of a unit in the last place against long double over every
// finite float (math_test.cpp). Whole powers come out exact: Exp2(-10) is
// 1/1024 and Log2(8) is 3. Exp2 overflows to infinity from 128 up and
// underflows through the subnormals to 0 below -150; Exp2(-inf) is 0.
// Log2(0) is -infinity, Log2 of a negative number NaN; NaN in gives NaN out.
float Exp2(float x);
float Log2(float x);

// Maps an angle in degrees to [0, 360).
float WrapDegrees(float deg);
float Clamp(float v, float lo, float hi);
float Clamp01(float v);
float Lerp(float a, float b, float t);
float MoveTowards(float current, float target, float maxDelta);

// ---- Float sine and cosine of an angle in degrees ----
// For loops over many objects each frame (the bullet batch): inline, without
// a branch, in nothing but float +, - and * (and selects), so the compiler can
// vectorise it and every machine gives the same bits. The build passes
// -ffp-contract=off to every source (CMakeLists.txt), so no fused multiply-add
// can stand in for a product and a sum here.
//
// Whole quarter turns are taken off in degrees, which is exact for
// |degrees| < 2^24 (a float still tells whole degrees apart there); what is
// left, in (-45, 45], goes through minimax polynomials in radians.
// Over that range each result is within 1.7 units of the float's last place
// of the true value and within 9e-8 absolute, and most (over 80%) are the
// nearest float (math_test.cpp checks it against long double over a dense
// sweep and random samples); the extra ulp against Sin and Cos is the
// rounding of degrees to radians. An angle a whole turn or a quarter turn on,
// when that sum is itself exact, gives exactly the same bits: sin(d + 360) is
// sin(d), sin(d + 90) is cos(d) and cos(d + 90) is -sin(d). Past 2^24 the result is still deterministic but no
// longer the sine of anything useful; infinities and NaN give NaN.
inline void SinCosDegrees(float degrees, float& s, float& c) {
    constexpr float kMagic = 12582912.0f;  // 1.5 * 2^23: adding it rounds to an integer
    const float shifted = degrees * (1.0f / 90.0f) + kMagic;
    const float k = shifted - kMagic;
    // The quarter count's low bits sit in the mantissa while |k| < 2^22.
    uint32_t quarter = std::bit_cast<uint32_t>(shifted);
    // Exact; then within (-45, 45] whatever way the division rounded, so the
    // same angle a whole turn on takes the very same path.
    float r = degrees - k * 90.0f;
    const bool over = r > 45.0f, under = r <= -45.0f;
    r = over ? r - 90.0f : (under ? r + 90.0f : r);
    quarter += over ? 1u : (under ? ~0u : 0u);
    const float x = r * kDeg2Rad;
    const float z = x * x;
    const float sp = x + x * z * ((-1.9515295891e-4f * z + 8.3321608736e-3f) * z + -1.6666654611e-1f);
    const float cp =
        (z * z * ((2.443315711809948e-5f * z + -1.388731625493765e-3f) * z + 4.166664568298827e-2f) - 0.5f * z) +
        1.0f;
    const float ss = (quarter & 1u) ? cp : sp, cc = (quarter & 1u) ? sp : cp;
    s = (quarter & 2u) ? -ss : ss;
    c = ((quarter + 1u) & 2u) ? -cc : cc;
}
// ---- end of float sine and cosine of degrees ----

}  // namespace engine
