#pragma once
// The orthographic game camera. It looks down +z from its position (its
// rotation is not used) and sees `orthographicSize` world units above and below
// its centre and `orthographicSize * aspect` to either side. Its view is fitted
// centred inside the window with bars on the two spare sides; that pixel rect
// is where the world is drawn, and every conversion below goes through it.
//
// Screen points are pixels with y up from the window's bottom edge (see
// screen.h); viewport points run 0..1 across the camera's pixel rect. The z of
// a screen or viewport point is the distance in front of the camera.
#include "engine/component.h"
#include "engine/math.h"
#include "engine/screen.h"

namespace engine {

class World;

class Camera : public Component {
public:
    static constexpr const char* kTypeName = "Camera";
    static constexpr const char* kMainCameraTag = "MainCamera";
    static void Describe(Schema& s);

    // The first active camera tagged "MainCamera", else the first active
    // camera, in object creation order; nullptr when there is none.
    static Camera* main();
    static Camera* main(World& world);

    float orthographicSize() const { return orthographicSize_; }
    void SetOrthographicSize(float halfHeight) { orthographicSize_ = halfHeight; }
    // Width over height of the view; 0 or less fills the window's own shape.
    float aspect() const { return aspect_; }
    void SetAspect(float aspect) { aspect_ = aspect; }
    // The aspect actually in use (the window's when `aspect()` is unset).
    float effectiveAspect() const;
    Color backgroundColor() const { return backgroundColor_; }
    void SetBackgroundColor(Color c) { backgroundColor_ = c; }

    // The window, in pixels.
    int screenWidth() const;
    int screenHeight() const;
    // Where the view lands in the window, in pixels (not rounded).
    Rect pixelRect() const;
    float pixelWidth() const { return pixelRect().width; }
    float pixelHeight() const { return pixelRect().height; }
    // Half the visible width in world units.
    float orthographicHalfWidth() const { return orthographicSize_ * effectiveAspect(); }

    Vec3 WorldToViewportPoint(Vec3 world) const;
    Vec3 ViewportToWorldPoint(Vec3 viewport) const;
    Vec3 WorldToScreenPoint(Vec3 world) const;
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    Vec3 ViewportToScreenPoint(Vec3 viewport) const;
    Vec3 ScreenToViewportPoint(Vec3 screen) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    float orthographicSize_ = 5;
    float aspect_ = 0.5625f;
    Color backgroundColor_{0, 0, 0, 1};
};

// Fits a view of `aspect` centred in a window of `screenWidth` x `screenHeight`.
Rect LetterboxRect(int screenWidth, int screenHeight, float aspect);

}  // namespace engine
