/*
 * Fits the canvas, and optionally the main camera, to the shape of the screen. Awake runs
 * FitToScreen once; a later change of screen size has no effect until it runs again.
 */
#include "shell/canvas_follow_device.h"

#include <algorithm>

#include "engine/camera.h"
#include "engine/canvas_scaler.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/screen.h"
#include "engine/world.h"

namespace game {

void CanvasFollowDevice::Describe(engine::Schema& s) {
    s.Field("IsUseCame", &CanvasFollowDevice::IsUseCame)
        .Field("MaxAspect", &CanvasFollowDevice::MaxAspect)
        .Field("MinAspect", &CanvasFollowDevice::MinAspect)
        .Field("MaxCamSize", &CanvasFollowDevice::MaxCamSize)
        .Field("MinCamSize", &CanvasFollowDevice::MinCamSize);
}

// Gives the place of the screen's aspect between MinAspect (0) and MaxAspect (1). Orientation
// doesn't matter: with limits 1.5 and 2, both 2100 by 1200 and 1200 by 2100 give 0.5. The result
// is not clamped, so an aspect of 2.5 gives 2. A screen side of zero gives 0.
float CanvasFollowDevice::MatchFor(int width, int height) const {
    const float longer = float(std::max(width, height));
    const float shorter = float(std::min(width, height));
    if (!(shorter > 0) || MaxAspect == MinAspect) return 0;
    return (longer / shorter - MinAspect) / (MaxAspect - MinAspect);
}

void CanvasFollowDevice::Awake() { FitToScreen(); }

void CanvasFollowDevice::FitToScreen() {
    // Equal aspects would divide by nothing: the scene's match stays as set.
    if (MaxAspect == MinAspect) {
        engine::Log::Warning("[CanvasFollowDevice] MaxAspect equals MinAspect: the canvas is left as it is");
        return;
    }
    const float t = MatchFor(engine::Screen::width(), engine::Screen::height());
    // A missing scaler is skipped, and the camera step below still runs.
    if (auto* scaler = gameObject().GetComponent<engine::CanvasScaler>()) scaler->SetMatchWidthOrHeight(t);
    if (!IsUseCame) return;
    // Note the order: the size falls as the screen grows longer when MaxCamSize is the larger.
    if (engine::Camera* cam = engine::Camera::main(gameObject().world())) cam->SetOrthographicSize(MinCamSize + t * (MinCamSize - MaxCamSize));
}

}  // namespace game
