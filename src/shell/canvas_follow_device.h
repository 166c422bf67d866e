#pragma once
// Fits a canvas to the screen's shape once, when it is made: the longer the
// screen against its shorter side, the more the canvas scaler matches the
// height (0 at MinAspect, 1 at MaxAspect, not held to that range), and
// optionally the main camera's size follows.
#include "engine/component.h"
#include "engine/schema.h"

namespace game {

class CanvasFollowDevice : public engine::Component {
public:
    static constexpr const char* kTypeName = "CanvasFollowDevice";
    static void Describe(engine::Schema& s);

    bool IsUseCame = false;
    float MaxAspect = 2;
    float MinAspect = 1;
    float MaxCamSize = 5;
    float MinCamSize = 5;

    // The match for a screen of this many pixels.
    float MatchFor(int width, int height) const;
    void FitToScreen();

    void Awake() override;
};

}  // namespace game
