/*
 * Resets or sets a transform's position and rotation; the single-axis calls read the current
 * angles and write all three back.
 */
#include "shell/transform_shortcuts.h"

namespace game {

void TransformShortcuts::ResetPosition(engine::Transform& t, bool world) {
    if (world)
        t.SetPosition({0, 0, 0});
    else
        t.SetLocalPosition({0, 0, 0});
}

void TransformShortcuts::ResetRotation(engine::Transform& t, bool world) {
    if (world)
        t.SetRotation(engine::Quat::Identity());
    else
        t.SetLocalRotation(engine::Quat::Identity());
}

void TransformShortcuts::SetPosition(engine::Transform& t, float x, float y, float z) {
    // scratch_ is shared with SetEulerAngles and overwritten in full before each use, so no value
    // carries over.
    scratch_ = {x, y, z};
    t.SetPosition(scratch_);
}

void TransformShortcuts::SetEulerAngles(engine::Transform& t, float x, float y, float z) {
    scratch_ = {x, y, z};
    t.SetEulerAngles(scratch_);
}

void TransformShortcuts::SetEulerY(engine::Transform& t, float y) {
    const engine::Vec3 e = t.eulerAngles();
    t.SetEulerAngles({e.x, y, e.z});
}

void TransformShortcuts::SetEulerZ(engine::Transform& t, float z) {
    const engine::Vec3 e = t.eulerAngles();
    t.SetEulerAngles({e.x, e.y, z});
}

// The sum is passed on unwrapped: 350 plus 20 goes to SetEulerAngles as 370.
void TransformShortcuts::AddEulerY(engine::Transform& t, float dy) { SetEulerY(t, t.eulerAngles().y + dy); }

void TransformShortcuts::AddEulerZ(engine::Transform& t, float dz) { SetEulerZ(t, t.eulerAngles().z + dz); }

}  // namespace game
