/*
 * Turns a view size into one UI scale factor, from its width and height ratios to the reference
 * resolution.
 */
#include "engine/canvas_scaler.h"

#include "engine/schema.h"

namespace engine {

void CanvasScaler::Describe(Schema& s) {
    s.Field("referenceResolution", &CanvasScaler::referenceResolution_)
        .Field("matchWidthOrHeight", &CanvasScaler::match_);
}

float CanvasScaler::ScaleFactorFor(float viewWidth, float viewHeight) const {
    // The negated tests also turn away NaN, which would pass a plain <= 0 check.
    if (!(referenceResolution_.x > 0) || !(referenceResolution_.y > 0) || !(viewWidth > 0) || !(viewHeight > 0))
        return 1.0f;
    float wide = viewWidth / referenceResolution_.x;
    float tall = viewHeight / referenceResolution_.y;
    float m = Clamp01(match_);
    // The ends are exact ratios; only a blend goes through logarithms.
    if (m == 0) return wide;
    if (m == 1) return tall;
    // Ratios 2 and 1 with m = 0.5 have logarithms 1 and 0, which blend to 0.5 and give about 1.41.
    return Exp2(Lerp(Log2(wide), Log2(tall), m));
}

}  // namespace engine
