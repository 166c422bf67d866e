#include "engine/transform_store.h"

namespace engine {

void TransformStore::Reset(uint32_t slot, uint32_t parent) {
    if (slot >= data_.size()) {
        data_.resize(slot + 1);
        scales_.resize(slot + 1);
        rotations_.resize(slot + 1);
    }
    data_[slot] = TransformData{};
    scales_[slot] = TransformScale{};
    rotations_[slot] = Quat::Identity();
    data_[slot].parent = parent;
}

Vec3 TransformStore::TransformPoint(uint32_t slot, Vec3 local) const {
    return Rotation(slot) * Vec3::Scale(LossyScale(slot), local) + Position(slot);
}

Vec3 TransformStore::InverseTransformPoint(uint32_t slot, Vec3 world) const {
    Vec3 s = LossyScale(slot);
    Vec3 v = Rotation(slot).Inverse() * (world - Position(slot));
    return {s.x != 0 ? v.x / s.x : 0, s.y != 0 ? v.y / s.y : 0, s.z != 0 ? v.z / s.z : 0};
}

Vec3 TransformStore::Position(uint32_t slot) const {
    const TransformData& d = data_[slot];
    if (d.parent == TransformData::kNoParent) return d.localPosition;
    // Under a plain root (every pooled bullet's holder) the world position is
    // the local one moved; the general path would give the same value, at
    // most with the other sign on a zero.
    if (IsPlainRoot(d.parent)) return d.localPosition + data_[d.parent].localPosition;
    return TransformPoint(d.parent, d.localPosition);
}

void TransformStore::SetPosition(uint32_t slot, Vec3 p) {
    TransformData& d = data_[slot];
    if (d.parent == TransformData::kNoParent) {
        d.localPosition = p;
        return;
    }
    // Under a root of scale one (a pool's holder, as every bullet's) this is
    // the general path's own arithmetic without its walks up the chain, and
    // without the divisions by one, which give the same bits back.
    const TransformData& root = data_[d.parent];
    if (root.parent == TransformData::kNoParent && scales_[d.parent].localScale == Vec3{1, 1, 1}) {
        d.localPosition = rotations_[d.parent].Inverse() * (p - root.localPosition);
        return;
    }
    d.localPosition = InverseTransformPoint(d.parent, p);
}

Quat TransformStore::Rotation(uint32_t slot) const {
    const TransformData& d = data_[slot];
    if (d.parent == TransformData::kNoParent) return rotations_[slot];
    // A root parent's rotation is its own: one level of the walk, unrolled.
    const Quat parent = data_[d.parent].parent == TransformData::kNoParent ? rotations_[d.parent] : Rotation(d.parent);
    return (parent * rotations_[slot]).Normalized();
}

void TransformStore::SetRotation(uint32_t slot, Quat q) {
    TransformData& d = data_[slot];
    if (d.parent == TransformData::kNoParent) {
        rotations_[slot] = q.Normalized();
        return;
    }
    const Quat parent = data_[d.parent].parent == TransformData::kNoParent ? rotations_[d.parent] : Rotation(d.parent);
    rotations_[slot] = (parent.Inverse() * q).Normalized();
}

void TransformStore::SetPose(uint32_t slot, Vec3 p, Quat q) {
    TransformData& d = data_[slot];
    const uint32_t parent = d.parent;
    if (parent == TransformData::kNoParent) {
        d.localPosition = p;
        rotations_[slot] = q.Normalized();
        return;
    }
    const TransformData& root = data_[parent];
    if (root.parent != TransformData::kNoParent) {
        // Deeper chains walk as the two setters do; neither reads what the
        // other writes, so their order is free.
        SetPosition(slot, p);
        SetRotation(slot, q);
        return;
    }
    const Quat inverse = rotations_[parent].Inverse();
    d.localPosition = scales_[parent].localScale == Vec3{1, 1, 1} ? inverse * (p - root.localPosition)
                                                                  : InverseTransformPoint(parent, p);
    rotations_[slot] = (inverse * q).Normalized();
}

Vec3 TransformStore::LossyScale(uint32_t slot) const {
    const TransformData& d = data_[slot];
    const Vec3 local = scales_[slot].localScale;
    return d.parent == TransformData::kNoParent ? local : Vec3::Scale(LossyScale(d.parent), local);
}

}  // namespace engine
