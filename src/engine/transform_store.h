#pragma once
// Every object's local transform, in one dense array indexed by the object's
// slot. Whole-batch work (bullets, contacts) walks this array instead of the
// objects themselves, so a step over ten thousand bullets reads a few
// contiguous kilobytes rather than ten thousand scattered objects.
#include <cstdint>
#include <vector>

#include "engine/math.h"

namespace engine {

struct TransformData {
    static constexpr uint32_t kNoParent = 0xFFFFFFFFu;
    Vec3 localPosition{};
    uint32_t parent = kNoParent;  // the parent's slot
    Vec3 localScale{1, 1, 1};
    int32_t layer = 0;  // the object's layer, kept here for the contact pass
};
// Rotations sit in an array of their own: the contact pass and most bullets
// never read them, and 32-byte entries pack two to a cache line.

class TransformStore {
public:
    TransformData& at(uint32_t slot) { return data_[slot]; }
    const TransformData& at(uint32_t slot) const { return data_[slot]; }
    Quat& LocalRotation(uint32_t slot) { return rotations_[slot]; }
    const Quat& LocalRotation(uint32_t slot) const { return rotations_[slot]; }
    void Reset(uint32_t slot, uint32_t parent);

    // A root whose rotation is identity and scale one: its children's world
    // values are their local ones moved by its position.
    bool IsPlainRoot(uint32_t slot) const {
        const TransformData& d = data_[slot];
        return d.parent == TransformData::kNoParent && d.localScale == Vec3{1, 1, 1} &&
               rotations_[slot] == Quat::Identity();
    }
    Vec3 Position(uint32_t slot) const;
    void SetPosition(uint32_t slot, Vec3 p);
    Quat Rotation(uint32_t slot) const;
    void SetRotation(uint32_t slot, Quat q);
    // SetPosition then SetRotation, bit for bit, reading the parent once: a
    // pooled copy is placed like this every time it is handed out.
    void SetPose(uint32_t slot, Vec3 p, Quat q);
    Vec3 LossyScale(uint32_t slot) const;
    Vec3 TransformPoint(uint32_t slot, Vec3 local) const;
    Vec3 InverseTransformPoint(uint32_t slot, Vec3 world) const;

private:
    std::vector<TransformData> data_;
    std::vector<Quat> rotations_;
};

}  // namespace engine
