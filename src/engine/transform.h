#pragma once
// Position, rotation and scale of one object, local to its parent. The values
// live in the world's TransformStore (dense, by object slot); this is the
// object's view of them. World values are derived on demand through the
// parent chain, which never leaves the dense array.
#include <cstdint>

#include "engine/math.h"
#include "engine/transform_store.h"

namespace engine {

class GameObject;

class Transform {
public:
    Transform(TransformStore* store, uint32_t slot) : store_(store), slot_(slot) {}

    // Every transform is its object's member: the object is found from it
    // (see game_object.h) rather than kept in each of them.
    inline GameObject& gameObject() const;
    Transform* parent() const;
    // Where this transform's values sit in the world's store.
    uint32_t slot() const { return slot_; }

    Vec3 localPosition() const { return data().localPosition; }
    void SetLocalPosition(Vec3 p) { data().localPosition = p; }
    Quat localRotation() const { return store_->LocalRotation(slot_); }
    void SetLocalRotation(Quat q) { store_->LocalRotation(slot_) = q.Normalized(); }
    Vec3 localScale() const { return store_->ScaleAt(slot_).localScale; }
    void SetLocalScale(Vec3 s) { store_->ScaleAt(slot_).localScale = s; }

    Vec3 position() const { return store_->Position(slot_); }
    void SetPosition(Vec3 p) { store_->SetPosition(slot_, p); }
    Quat rotation() const { return store_->Rotation(slot_); }
    void SetRotation(Quat q) { store_->SetRotation(slot_, q); }
    // SetPosition(p) then SetRotation(q), in one pass.
    void SetPose(Vec3 p, Quat q) { store_->SetPose(slot_, p, q); }
    Vec3 lossyScale() const { return store_->LossyScale(slot_); }

    // Degrees; reads give each angle in [0, 360).
    Vec3 eulerAngles() const { return rotation().EulerAngles(); }
    void SetEulerAngles(Vec3 deg) { SetRotation(Quat::Euler(deg)); }
    Vec3 localEulerAngles() const { return localRotation().EulerAngles(); }
    void SetLocalEulerAngles(Vec3 deg) { SetLocalRotation(Quat::Euler(deg)); }

    Vec3 up() const { return rotation() * Vec3{0, 1, 0}; }
    Vec3 right() const { return rotation() * Vec3{1, 0, 0}; }
    Vec3 forward() const { return rotation() * Vec3{0, 0, 1}; }

    void Translate(Vec3 worldDelta) { SetPosition(position() + worldDelta); }
    Vec3 TransformPoint(Vec3 local) const { return store_->TransformPoint(slot_, local); }
    Vec3 InverseTransformPoint(Vec3 world) const { return store_->InverseTransformPoint(slot_, world); }

    // The object's layer lives beside its scale (see TransformScale).
    int32_t& layerRef() const { return store_->ScaleAt(slot_).layer; }

private:
    TransformData& data() const { return store_->at(slot_); }
    TransformStore* store_;
    uint32_t slot_;
};

}  // namespace engine
