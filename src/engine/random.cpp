/*
 * Keeps one process-wide generator state and a queue of scripted values, and turns them into
 * floats, integers and points. While the queue holds values, draws take from its front and leave
 * the generator's state untouched; once it is empty, they advance that state.
 */
#include "engine/random.h"

#include <cmath>

namespace engine {
namespace {
// xoshiro128** : small, fast and of good quality for a game.
struct RandomState {
    uint32_t s[4] = {0x9E3779B9u, 0x243F6A88u, 0xB7E15162u, 0x12345678u};
    std::deque<float> script;
};
RandomState& State() {
    static RandomState st;
    return st;
}
// k must stay within 1 to 31: at 0 the right shift would be by 32, which is undefined.
uint32_t Rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }
uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
}  // namespace

// Replaces the generator words only; queued script values survive and are still drawn first.
void Random::Seed(uint64_t seed) {
    auto& st = State();
    uint64_t x = seed;
    uint64_t a = SplitMix(x), b = SplitMix(x);
    st.s[0] = uint32_t(a);
    st.s[1] = uint32_t(a >> 32);
    st.s[2] = uint32_t(b);
    st.s[3] = uint32_t(b >> 32);
    // An all-zero state would yield zero forever.
    if ((st.s[0] | st.s[1] | st.s[2] | st.s[3]) == 0) st.s[0] = 1;
}

uint32_t Random::NextBits() {
    auto& s = State().s;
    uint32_t result = Rotl(s[1] * 5, 7) * 9;
    uint32_t t = s[1] << 9;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 11);
    return result;
}

float Random::Value() {
    auto& st = State();
    if (!st.script.empty()) {
        float v = st.script.front();
        st.script.pop_front();
        return Clamp01(v);
    }
    // 24 random bits over 2^24 - 1 so that both 0 and 1 are reachable.
    return float(NextBits() >> 8) / float((1u << 24) - 1);
}

float Random::Range(float a, float b) { return a + (b - a) * Value(); }

int Random::Range(int a, int b) {
    if (b <= a) return a;
    int64_t span = int64_t(b) - int64_t(a);
    auto& st = State();
    if (!st.script.empty()) {
        // A scripted 1 lands on span itself: for Range(0, 4), 0.5 gives 2, but 1.0 gives 4, which
        // is lowered to 3.
        int64_t k = int64_t(std::floor(double(Value()) * double(span)));
        if (k >= span) k = span - 1;
        return int(a + k);
    }
    return int(a + int64_t(NextBits() % uint64_t(span)));
}

Vec3 Random::InsideUnitSphere() {
    for (int i = 0; i < 64; ++i) {
        // Braces evaluate left to right, so x, y and z take successive draws; a rejected point has
        // used up three.
        Vec3 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (p.SqrMagnitude() <= 1.0f) return p;
    }
    return {};
}

void Random::Script(std::deque<float> values) { State().script = std::move(values); }
void Random::ClearScript() { State().script.clear(); }

}  // namespace engine
