/*
 * Picks the main camera among the enabled ones and converts points between world, viewport and
 * screen space. Viewport space is the meeting point: the world side scales by the view's half
 * extents, the screen side by the letterboxed pixel rect, and world-to-screen conversions chain
 * the two. Extents and rect are computed anew on every call, so a resized window or changed
 * setting needs no update step.
 */
#include "engine/camera.h"

#include "engine/active_registry.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/schema.h"
#include "engine/world.h"

namespace engine {

void Camera::Describe(Schema& s) {
    s.Field("orthographicSize", &Camera::orthographicSize_)
        .Field("aspect", &Camera::aspect_)
        .Field("backgroundColor", &Camera::backgroundColor_);
}

void Camera::OnEnable() { ActiveRegistry<Camera>::Add(*this); }
void Camera::OnDisable() { ActiveRegistry<Camera>::Remove(*this); }

Camera* Camera::main() {
    World* w = World::CurrentOrNull();
    return w ? main(*w) : nullptr;
}

Camera* Camera::main(World& world) {
    Camera* first = nullptr;
    // The predicate also notes the first camera it visits, so one pass yields both the tagged
    // camera and the fallback.
    Camera* tagged = ActiveRegistry<Camera>::Find(world, [&](Camera& c) {
        if (!first) first = &c;
        return c.gameObject().CompareTag(kMainCameraTag);
    });
    return tagged ? tagged : first;
}

Rect LetterboxRect(int screenWidth, int screenHeight, float aspect) {
    float w = float(screenWidth > 0 ? screenWidth : 0);
    float h = float(screenHeight > 0 ? screenHeight : 0);
    // Returning the whole window here also keeps a zero aspect out of the division below.
    if (aspect <= 0 || w == 0 || h == 0) return {0, 0, w, h};
    // For 1920x1080 and aspect 0.5625 the view is 607.5 wide, leaving a bar of 656.25 on each
    // side.
    if (w > h * aspect) {
        // Wider than the view: bars left and right.
        float vw = h * aspect;
        return {(w - vw) * 0.5f, 0, vw, h};
    }
    float vh = w / aspect;
    return {0, (h - vh) * 0.5f, w, vh};
}

int Camera::screenWidth() const { return gameObject().world().input().screenWidth(); }
int Camera::screenHeight() const { return gameObject().world().input().screenHeight(); }

float Camera::effectiveAspect() const {
    if (aspect_ > 0) return aspect_;
    int w = screenWidth(), h = screenHeight();
    return h > 0 ? float(w) / float(h) : 1.0f;
}

Rect Camera::pixelRect() const { return LetterboxRect(screenWidth(), screenHeight(), aspect_); }

Vec3 Camera::WorldToViewportPoint(Vec3 p) const {
    Vec3 c = transform().position();
    float hw = orthographicHalfWidth(), hh = orthographicSize_;
    // With size 5 and aspect 0.5625 the half width is 2.8125, so a point that far right of the
    // camera maps to 1. A zero extent maps to the centre instead of dividing by zero.
    float vx = hw != 0 ? (p.x - c.x) / (2 * hw) + 0.5f : 0.5f;
    float vy = hh != 0 ? (p.y - c.y) / (2 * hh) + 0.5f : 0.5f;
    return {vx, vy, p.z - c.z};
}

Vec3 Camera::ViewportToWorldPoint(Vec3 v) const {
    Vec3 c = transform().position();
    float hw = orthographicHalfWidth(), hh = orthographicSize_;
    return {c.x + (v.x - 0.5f) * (2 * hw), c.y + (v.y - 0.5f) * (2 * hh), c.z + v.z};
}

Vec3 Camera::ViewportToScreenPoint(Vec3 v) const {
    Rect r = pixelRect();
    return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

Vec3 Camera::ScreenToViewportPoint(Vec3 s) const {
    Rect r = pixelRect();
    float vx = r.width != 0 ? (s.x - r.x) / r.width : 0.5f;
    float vy = r.height != 0 ? (s.y - r.y) / r.height : 0.5f;
    return {vx, vy, s.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 p) const { return ViewportToScreenPoint(WorldToViewportPoint(p)); }
Vec3 Camera::ScreenToWorldPoint(Vec3 s) const { return ViewportToWorldPoint(ScreenToViewportPoint(s)); }

}  // namespace engine
