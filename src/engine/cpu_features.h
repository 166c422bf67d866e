#pragma once
// What the processor offers beyond the baseline the project is built for,
// asked once. The hottest loops keep an AVX2 copy beside the baseline one and
// pick it at run time, so one build runs on any x86-64 and makes the same bits
// either way (AVX2 brings no fused multiply-add, and contraction is off).
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__)) && !defined(__AVX2__)
#define ZARNOTH_RUNTIME_AVX2 1

namespace engine {

inline bool HasAvx2() {
    static const bool has = [] {
        __builtin_cpu_init();
        return bool(__builtin_cpu_supports("avx2"));
    }();
    return has;
}

}  // namespace engine
#endif
