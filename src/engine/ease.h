#pragma once
// Easing curves for tweens: map a leg's progress t in [0, 1] to the share of
// the way covered. Every curve gives exactly 0 at t <= 0 and exactly 1 at
// t >= 1, so a finished tween lands on its end value to the bit.
#include <cstdint>

namespace engine {

enum class Ease : uint8_t {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InBack,
    OutBack,
    OutElastic,
};

// What a tween uses when nobody sets an ease.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

float ApplyEase(Ease ease, float t);

}  // namespace engine
