#pragma once
// Keeps every enabled BulletBoss in one dense list by object slot. Once per
// frame (late, after the bullets moved) it takes back the bullets that flew
// beyond range, reading positions straight from the transform store; and it
// is the one listener of the BulletEnemy event, which takes back them all.
// Nothing here allocates once the lists have grown to the largest number of
// bullets seen and the highest slot one of them sat in.
#include <cstdint>
#include <vector>

#include "engine/component.h"
#include "engine/handle.h"
#include "shell/event_id.h"

namespace game {

class BulletBoss;

class BulletBossSystem : public engine::Component {
public:
    static constexpr const char* kTypeName = "BulletBossSystem";
    // After the pattern batch has moved the bullets and before the frame ends.
    static constexpr int kExecutionOrder = 100;

    // Found in the scene or made on first use.
    static BulletBossSystem& Instance();
    static BulletBossSystem* InstanceIfAny();

    void Add(BulletBoss& bullet);
    void Remove(BulletBoss& bullet);
    size_t count() const { return entries_.size(); }

    // Takes back every listed bullet beyond range now.
    void Sweep();
    // Takes back every listed bullet.
    void ClearAll();

    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    struct Entry {
        uint32_t slot;
        engine::Handle<BulletBoss> bullet;
    };
    static constexpr uint32_t kNoEntry = 0xFFFFFFFFu;
    // Two entries on one slot (two BulletBoss on one object) have no single
    // index to map to.
    static constexpr uint32_t kSharedSlot = 0xFFFFFFFEu;

    void OnBulletEnemy(const EventPayload& payload);
    void DeactivateCollected();
    void MarkSlot(uint32_t slot, uint32_t index);
    void UnmarkSlot(uint32_t slot, uint32_t index);
    void SweepInListingOrder();
    void SweepInSlotOrder();

    // In the order bullets were listed, with swap-removal: the order they are
    // taken back in, which decides what their pool hands out next.
    std::vector<Entry> entries_;
    // The listed slots, one bit each, and each one's index in entries_: the
    // sweep reads the store in slot order, which the entries are not in.
    std::vector<uint64_t> listedSlots_;
    std::vector<uint32_t> slotEntry_;
    uint32_t sharedSlots_ = 0;
    // Indices in entries_ of the bullets found beyond range.
    std::vector<uint32_t> beyond_;
    // Bullets to take back; filled first, since each deactivation edits entries_.
    std::vector<engine::Handle<BulletBoss>> collected_;
    bool listening_ = false;
};

}  // namespace game
