#pragma once
// Scales a canvas with the size of its view: the UI is laid out for a
// reference resolution, and the factor blends how much wider and how much
// taller the view is than that, on a log scale (0 follows the width, 1 the
// height, 0.5 the geometric mean of the two).
#include "engine/component.h"
#include "engine/math.h"

namespace engine {

class CanvasScaler : public Component {
public:
    static constexpr const char* kTypeName = "CanvasScaler";
    static void Describe(Schema& s);

    Vec2 referenceResolution() const { return referenceResolution_; }
    void SetReferenceResolution(Vec2 r) { referenceResolution_ = r; }
    float matchWidthOrHeight() const { return match_; }
    void SetMatchWidthOrHeight(float m) { match_ = m; }

    // Screen pixels per canvas unit for a view of this size. 1 when the
    // reference resolution is unset.
    float ScaleFactorFor(float viewWidth, float viewHeight) const;

private:
    Vec2 referenceResolution_{1080, 1920};
    float match_ = 0;
};

}  // namespace engine
