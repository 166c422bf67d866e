#pragma once
// Every object's local transform, in dense arrays indexed by the object's
// slot. Whole-batch work (bullets, contacts) walks these arrays instead of the
// objects themselves, so a step over ten thousand bullets reads a few
// contiguous kilobytes rather than ten thousand scattered objects.
#include <cstdint>
#include <vector>

#include "engine/math.h"

namespace engine {

// What every whole-batch pass reads or writes of each object (the bullets'
// moves, the enemy bullets' range sweep): four entries to a cache line.
struct TransformData {
    static constexpr uint32_t kNoParent = 0xFFFFFFFFu;
    Vec3 localPosition{};
    uint32_t parent = kNoParent;  // the parent's slot
};
// Scale and layer sit in an array of their own (as rotations do in theirs):
// only the contact pass and drawing read them per object, and they seldom
// change.
struct TransformScale {
    Vec3 localScale{1, 1, 1};
    int32_t layer = 0;  // the object's layer, kept here for the contact pass
};

class TransformStore {
public:
    TransformData& at(uint32_t slot) { return data_[slot]; }
    const TransformData& at(uint32_t slot) const { return data_[slot]; }
    TransformScale& ScaleAt(uint32_t slot) { return scales_[slot]; }
    const TransformScale& ScaleAt(uint32_t slot) const { return scales_[slot]; }
    Quat& LocalRotation(uint32_t slot) { return rotations_[slot]; }
    const Quat& LocalRotation(uint32_t slot) const { return rotations_[slot]; }
    void Reset(uint32_t slot, uint32_t parent);

    // A root whose rotation is identity and scale one: its children's world
    // values are their local ones moved by its position.
    bool IsPlainRoot(uint32_t slot) const {
        return data_[slot].parent == TransformData::kNoParent && scales_[slot].localScale == Vec3{1, 1, 1} &&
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
    std::vector<TransformScale> scales_;
    std::vector<Quat> rotations_;
};

}  // namespace engine
