#pragma once
// The one global random generator. Seedable, so a headless run with a seed
// replays exactly; scriptable, so a test can dictate the next draws.
#include <cstdint>
#include <deque>

#include "engine/math.h"

namespace engine {

class Random {
public:
    static void Seed(uint64_t seed);
    // Integer in [a, b); returns a when b <= a.
    static int Range(int a, int b);
    // Float in [a, b], both ends reachable.
    static float Range(float a, float b);
    // Float in [0, 1], both ends reachable.
    static float Value();
    static Vec3 InsideUnitSphere();

    // The next draws of Value() (and so of every other draw, which are built on
    // it) come from this script, in order, before the generator resumes.
    static void Script(std::deque<float> values);
    static void ClearScript();

private:
    static uint32_t NextBits();
};

}  // namespace engine
