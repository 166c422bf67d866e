#pragma once
// Setting and resetting a transform's position and rotation in one call.
// The Euler angles read back are the engine's, each in [0, 360).
#include "engine/transform.h"

namespace game {

class TransformShortcuts {
public:
    // World (true) or local (false) position to the origin.
    static void ResetPosition(engine::Transform& t, bool world);
    // World or local rotation to the identity.
    static void ResetRotation(engine::Transform& t, bool world);
    static void SetPosition(engine::Transform& t, float x, float y, float z);
    static void SetEulerAngles(engine::Transform& t, float x, float y, float z);
    static void SetEulerY(engine::Transform& t, float y);
    static void SetEulerZ(engine::Transform& t, float z);
    static void AddEulerY(engine::Transform& t, float dy);
    static void AddEulerZ(engine::Transform& t, float dz);

private:
    // Scratch for SetPosition and SetEulerAngles: main thread only.
    static inline engine::Vec3 scratch_{};
};

}  // namespace game
