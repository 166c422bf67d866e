#pragma once
// What drawing needs of every enabled sprite renderer of one world, in one
// dense array kept in draw order (sorting order, then sprite, then the
// object's creation), so a frame walks it front to back and reads poses
// from the transform store by slot, never touching the renderers.
//
// Renderers join in their enable hook, leave in their disable hook and tell
// the registry of every change to what it holds. A change of key (order or
// sprite) takes the entry out of its place and queues it; the next
// `InDrawOrder` puts each queued entry into a hole near its place (a pooled
// bullet's own, most often), so a frame in which bullets come and go moves a
// few entries; it sorts and merges the whole array only when holes grow many
// or an entry finds none near, and a steady frame costs nothing.
//
// Entries are found by a stable id the renderer keeps; their places in the
// array move when it is merged or compacted.
#include <cstdint>
#include <vector>

#include "engine/draw_list.h"
#include "engine/handle.h"
#include "engine/math.h"

namespace engine {

class World;
class SpriteLibrary;
class SpriteRenderer;

class SpriteRegistry {
public:
    static constexpr uint32_t kNone = ~0u;

    struct Entry {
        enum Flags : uint8_t { kFlipX = 1, kFlipY = 2, kUnresolved = 4 };
        int32_t order = 0;
        uint32_t sprite = 0;  // id in the library last drawn with; 0: none there
        uint64_t serial = 0;  // the object's creation, for ties
        uint32_t slot = 0;    // the object's transform in the world's store
        PackedColor color = 0xFFFFFFFFu;
        uint32_t id = kNone;  // kNone: a hole left by a renderer that went away
        uint8_t flags = 0;
        bool flipX() const { return flags & kFlipX; }
        bool flipY() const { return flags & kFlipY; }
    };

    explicit SpriteRegistry(const World& world) : world_(world) {}

    // A renderer that was just enabled, with its settings as they are now;
    // returns the id it keeps until it leaves.
    uint32_t Add(const SpriteRenderer& renderer);
    void Remove(uint32_t id);
    void SetOrder(uint32_t id, int32_t order);
    // The sprite's name changed: its id is looked up again before the next draw.
    void SetSpriteChanged(uint32_t id);
    void SetColor(uint32_t id, Color color);
    void SetFlips(uint32_t id, bool flipX, bool flipY);

    // Every entry in draw order with sprite ids from `library`, queued ones
    // put in place first. Holes (id kNone) may remain, a few: the caller
    // passes over them. The reference holds until the next change.
    const std::vector<Entry>& InDrawOrder(const SpriteLibrary& library);
    // The full tint, for sprites drawn from their meshes.
    Color tint(uint32_t id) const { return records_[id].tint; }
    // Live entries, queued or in place.
    size_t size() const { return records_.size() - free_.size(); }

private:
    struct Record {
        Handle<SpriteRenderer> renderer;
        Color tint{1, 1, 1, 1};
    };
    static bool Before(const Entry& a, const Entry& b) {
        if (a.order != b.order) return a.order < b.order;
        if (a.sprite != b.sprite) return a.sprite < b.sprite;
        if (a.serial != b.serial) return a.serial < b.serial;
        return a.id < b.id;
    }
    // The entry of `id` moved to the queue (a new key takes it out of order).
    Entry& Requeue(uint32_t id);
    void Resolve(Entry& e, const SpriteLibrary& library) const;
    // Puts a queued entry into a hole at its place in draw order, or into the
    // nearest one by moving the entries between, at most `budget` of them
    // (less what it moved). With `endFree` the place just past the placed
    // entries counts as a hole: taking it grows them by one.
    enum Placing { kFilled, kGrew, kUnplaced };
    Placing Place(Entry q, bool endFree, size_t& budget);
    // How far a run of holes is looked through for the live entry after it.
    static constexpr size_t kReach = 32;
    // Holes are drawn past while at most one in kHoleShare of the placed entries.
    static constexpr size_t kHoleShare = 16;
    // Holes out, order kept; for when nothing draws for a long while.
    void Compact();

    const World& world_;
    // [0, sorted_) in draw order (holes allowed), then the queue in no order.
    std::vector<Entry> entries_;
    size_t sorted_ = 0;
    size_t holes_ = 0;
    std::vector<Entry> merged_;  // scratch of the merge, capacity kept
    std::vector<Record> records_;
    // Each id's place in entries_, apart from its record: every merge moves
    // most places, and a dense array of them is a few cache lines a hundred
    // sprites where the records would be one each.
    std::vector<uint32_t> places_;
    std::vector<uint32_t> free_;
    // What the ids in entries_ were looked up in.
    const SpriteLibrary* library_ = nullptr;
    uint32_t libraryGeneration_ = 0;
};

}  // namespace engine
