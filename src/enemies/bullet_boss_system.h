#pragma once
// Keeps every enabled BulletBoss in one dense list by object slot. Once per
// frame (late, after the bullets moved) it takes back the bullets that flew
// beyond range, reading positions straight from the transform store; and it
// is the one listener of the BulletEnemy event, which takes back them all.
// Nothing here allocates once the lists have grown to the largest number of
// bullets seen.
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
    void OnBulletEnemy(const EventPayload& payload);
    void DeactivateCollected();

    std::vector<Entry> entries_;
    // Bullets to take back; filled first, since each deactivation edits entries_.
    std::vector<engine::Handle<BulletBoss>> collected_;
    bool listening_ = false;
};

}  // namespace game
