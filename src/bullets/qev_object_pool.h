#pragma once
// The pattern engine's scene-wide pool. Each template has its own list of
// copies, newest last; an object is free when its own active flag is off, and
// a request hands out the newest free copy, making a new one only when none
// is free. Objects return simply by being deactivated.
//
// Finding the newest free copy must not scan past thousands of bullets in
// flight, so each list keeps a two-level bitmap of entries that may be free:
// every copy carries a small marker whose disable hook sets its bit. A marked
// entry is checked against the object before it is handed out, so the bitmap
// only narrows the search and never decides it.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "bullets/qev_singleton_behaviour.h"
#include "engine/chunked_array.h"
#include "engine/math.h"

namespace game {

class QevObjectPool;

// Rides on every pooled copy; tells the pool when the copy may have become free.
class QevPoolEntry : public engine::Component {
public:
    static constexpr const char* kTypeName = "QevPoolEntry";
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class QevObjectPool;
    engine::Handle<QevObjectPool> pool_{};
    // Which template's list (its place in templateIds) and which entry of it:
    // two halves of one word, as every pooled bullet carries them.
    uint32_t template_ = 0;
    uint32_t index_ = 0;
};

class QevObjectPool : public QevSingletonBehaviour<QevObjectPool> {
public:
    static constexpr const char* kTypeName = "QevObjectPool";

    // None for a none template. The copy comes back active (unless forced
    // copies of an inactive template), at the pose, a child of the pool.
    engine::GameObject* GetGameObject(engine::GameObject* prefab, engine::Vec3 position, engine::Quat rotation,
                                      bool forceInstantiate);
    void ReleaseGameObject(engine::GameObject* object, bool destroy);
    int32_t GetActivePooledObjectCount() const;

    // Identity of every template seen, in order of first use.
    const std::vector<uint64_t>& templateIds() const { return templateIds_; }
    // Live copies of one template, oldest first (none for an unknown one).
    std::vector<engine::GameObject*> PooledObjects(const engine::GameObject& prefab) const;
    // How many entries the template's list holds (destroyed ones not yet dropped included).
    size_t PooledEntryCount(const engine::GameObject& prefab) const;

    void OnEnable() override;

private:
    friend class QevPoolEntry;
    struct List {
        // Destroyed entries stay as none. In chunks: a list growing to a
        // hundred thousand bullets never copies what it holds.
        engine::ChunkedArray<engine::ObjectHandle> objects;
        std::vector<uint64_t> maybeFree;            // bit per entry
        std::vector<uint64_t> summary;              // bit per nonzero maybeFree word
    };
    static uint64_t KeyOf(const engine::GameObject& prefab);
    // The template's place in templateIds, or -1.
    int64_t PlaceOf(const engine::GameObject& prefab) const;
    void Mark(uint32_t templateIndex, uint32_t index);
    static void SetBit(List& list, uint32_t index);
    static void ClearBit(List& list, uint32_t index);
    // The highest marked entry, or -1.
    static int64_t HighestMarked(const List& list);
    void RebuildMarks();
    // The template's place, a new list for a new one.
    [[gnu::noinline]] uint32_t PlaceFor(uint64_t key);
    // A new copy at the end of the template's list. Apart from the request,
    // so that handing out a free copy pays none of its setting up.
    [[gnu::noinline]] engine::GameObject* AddCopy(const engine::GameObject& prefab, uint32_t place,
                                                  engine::Vec3 position, engine::Quat rotation);

    std::vector<uint64_t> templateIds_;
    // Each template's list at its place in templateIds_: a copy going back
    // marks its entry without a hash lookup.
    std::vector<List> lists_;
    std::unordered_map<uint64_t, uint32_t> placeOf_;
    // The template last asked for and its place (no template has key 0: a
    // live slot's generation is never 0).
    uint64_t lastKey_ = 0;
    uint32_t lastPlace_ = 0;
};

}  // namespace game
