/*
 * Evaluates one easing curve by a plain formula in t, keeping no state. The ends are settled
 * before the switch, so the formulas only need to be right strictly between 0 and 1.
 */
#include "engine/ease.h"

#include "engine/math.h"

namespace engine {

namespace {
constexpr float kBack = 1.70158f;      // the usual 10% overshoot
constexpr float kElasticPeriod = 0.3f;  // amplitude 1, three wobbles or so
}  // namespace

float ApplyEase(Ease ease, float t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1 - Cos(t * kPi * 0.5f);
        case Ease::OutSine:
            return Sin(t * kPi * 0.5f);
        case Ease::InOutSine:
            return -0.5f * (Cos(kPi * t) - 1);
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return -t * (t - 2);
        case Ease::InOutQuad:
            if (t < 0.5f) return 2 * t * t;
            // Both halves meet at t = 0.5, where each gives 0.5.
            return -1 + (4 - 2 * t) * t;
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic: {
            float u = t - 1;
            return u * u * u + 1;
        }
        case Ease::InOutCubic: {
            if (t < 0.5f) return 4 * t * t * t;
            float u = 2 * t - 2;
            return 0.5f * u * u * u + 1;
        }
        case Ease::InBack:
            // Dips below zero before it rises: t = 0.5 gives about -0.088.
            return t * t * ((kBack + 1) * t - kBack);
        case Ease::OutBack: {
            float u = t - 1;
            return u * u * ((kBack + 1) * u + kBack) + 1;
        }
        case Ease::OutElastic: {
            // A quarter period of shift starts the sine at -1, so the curve sets out from -1 + 1 =
            // 0.
            constexpr float s = kElasticPeriod / 4;
            return Exp2(-10 * t) * Sin((t - s) * (2 * kPi) / kElasticPeriod) + 1;
        }
    }
    // Reached only by a value that is none of the enumerators.
    return t;
}

}  // namespace engine
