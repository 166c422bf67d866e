#pragma once
// 2D contacts: moves bodies, finds overlapping collider pairs, and calls the
// enter hooks of new pairs; also answers overlap queries.
//
// A step: (1) integrate bodies, (2) read every registered collider's pose and
// layer from the transform store (its shape settings are a dense copy made
// when they change), and for a continuous collider that moved far the box
// around its path, (3) per pair of meeting layers, test each collider of the
// larger side against every collider of the other that it can meet when those
// are few (a run of bullets whose one target is the item it was the step
// before was tested against it in (2) already), and
// otherwise build a hash grid on the smaller side and query it with the
// larger side, (4) push dynamic bodies out of solid non-dynamic colliders, (5)
// look each pair up among the previous step's (a trigger pair that stays is
// done with as it is found; the rest are sorted by key), (6) dispatch the new
// pairs in collider id order. All storage is reused from
// step to step.
//
// A pair of two quiet colliders (triggers whose objects have no component
// with a contact hook) is never looked for: nobody would hear its enter and
// no response follows, and a heap of enemies on top of each other would
// otherwise cost a pair for every two of them.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/broadphase_grid.h"
#include "engine/chunked_array.h"
#include "engine/collider2d.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "engine/rigidbody2d.h"
#include "engine/shape2d.h"

namespace engine {

class World;

class Physics2D {
public:
    static constexpr int kLayerCount = 32;
    static constexpr uint32_t kAllLayers = 0xFFFFFFFFu;
    // A side of a meeting pair of layers with at most this many colliders (of
    // those the other side can meet) is tested directly by every collider of
    // the other side instead of through a grid.
    static constexpr uint32_t kFewTargets = 32;

    Physics2D();
    Physics2D(const Physics2D&) = delete;
    Physics2D& operator=(const Physics2D&) = delete;

    void Step(World& world, float dt);

    // Which layers meet; symmetric, all pairs meet by default. Layers outside
    // 0..31 are ignored here and read as layer 0 on objects.
    void SetLayerCollision(int a, int b, bool collide);
    bool GetLayerCollision(int a, int b) const;

    Vec2 gravity() const { return gravity_; }
    void SetGravity(Vec2 g) { gravity_ = g; }
    // An approach slower than this (units per second, along the contact normal)
    // does not bounce: the normal velocity becomes exactly zero.
    float restThreshold() const { return restThreshold_; }
    void SetRestThreshold(float speed) { restThreshold_ = speed; }

    // Every active collider, triggers included, on a layer in `layerMask`
    // (bit n = layer n) touching the area, by collider id. `out` is cleared
    // first. Shapes are read at the time of the call.
    void OverlapPoint(Vec2 point, uint32_t layerMask, std::vector<Collider2D*>& out) const;
    void OverlapBox(Vec2 centre, Vec2 size, uint32_t layerMask, std::vector<Collider2D*>& out) const;
    void OverlapCircle(Vec2 centre, float radius, uint32_t layerMask, std::vector<Collider2D*>& out) const;

    size_t colliderCount() const { return dense_.size(); }
    size_t bodyCount() const { return bodies_.size(); }

    // --- used by colliders and bodies -----------------------------------------
    uint32_t NextColliderId() { return nextId_++; }
    void Register(Collider2D& c);
    void Unregister(Collider2D& c);
    // A registered collider's shape settings changed.
    void Refresh(Collider2D& c);
    void Register(Rigidbody2D& b);
    void Unregister(Rigidbody2D& b);
    // A component with a contact hook joined `object`: its colliders are no
    // longer quiet, and their pairs with quiet ones enter at the next step.
    void ListenerAdded(GameObject& object);

private:
    // The read pass's four-wide sibling steps, apart so that a copy of them
    // can be built for a wider instruction set (physics2d.cpp).
    friend struct SiblingBlocks;
    // A registered collider's position in dense_ is kept on the collider
    // itself (Collider2D::dense_).
    struct Proxy {
        Collider2D* collider = nullptr;  // set only while registered
        uint64_t epoch = 0;              // new for every registration; 0 when free
    };
    // What every step reads of a registered collider, in registration order
    // and kept small so the read pass streams through it: 16 bytes.
    enum : uint8_t { kBox = 1, kQuiet = 2, kContinuous = 4, kOffset = 8, kHasLast = 16 };
    struct DenseShape {
        uint32_t slot = 0;  // the owner's slot in the transform store
        Vec2 extent{};
        uint8_t flags = 0;  // kBox, kQuiet (a trigger nobody hears), kContinuous, kOffset (non-zero), kHasLast
        // Always zero, so that the read pass compares the flags as a whole word.
        uint8_t rest[3] = {};
    };
    // The rest of a registered collider's settings, at the same position in
    // denseInfo_: read when a pair is found, for a collider with an offset or
    // a parent that is not plain, and for a continuous one's path.
    struct DenseInfo {
        uint32_t proxy = 0;
        uint32_t id = 0;
        Vec2 offset{};
        bool trigger = false;
        bool listening = false;  // a component of its object has a contact hook
        // The detection it registered before (see generation_): in that one
        // its pairs all count as new. Beside the rest, so that the pass over
        // this step's pairs tells a pair that stays without reading either
        // proxy.
        uint32_t joinedAt = 0;
    };
    // Key: lower id << 32 | higher id << 1 | trigger. Sorting by key is the
    // dispatch order, and a pair that turns trigger reads as a new pair.
    struct Pair {
        uint64_t key;
        uint32_t lo, hi;  // indices into dense_ and shapes_ (this step's order)
        bool operator<(const Pair& o) const { return key < o.key; }
    };
    struct Entered {
        Handle<Collider2D> collider[2];  // lower id first
        uint32_t proxy[2];
        uint64_t epoch[2];
        bool trigger;
        Vec2 normal;  // from the higher-id collider towards the lower-id one
    };
    // Targets [begin, end), then never-meeting padding up to a whole block.
    static constexpr uint32_t kTargetBlock = 4;
    struct Range {
        uint32_t begin = 0, end = 0, blockEnd = 0;
    };

    static void CopySettings(const Collider2D& c, DenseShape& x, DenseInfo& info);
    static uint8_t QuietFlag(const DenseInfo& info) { return info.trigger && !info.listening ? kQuiet : 0; }
    void Integrate(float dt);
    void ReadColliders();
    // Item i's world shape as the read pass works it out, given its parent's
    // plainness and position (the pass looks those up once per run).
    void ShapeOf(size_t i, const TransformData& d, bool plain, float baseX, float baseY, float& cx, float& cy, float& hx,
                 float& hy, ShapeKind2D& kind) const;
    // A continuous collider's move since its last step, when it is long
    // enough to sweep.
    void KeepPath(size_t i, Vec2 moved);
    void FindPairs();
    // Pairs of layers with few items on one side: every item of the larger
    // side against each of the few, no grid.
    void FindDirectPairs(const Shape2D* broad);
    void FindGridPairs(const Shape2D* broad);
    uint32_t Count(size_t layer) const { return layerStart_[layer + 1] - layerStart_[layer]; }
    // Every layer `a` with members, and each other layer `b` it meets that
    // has members and is no larger (the larger side walks; ties go to the
    // lower layer): visit(a, na, b, nb). The direct and the grid pass both
    // split this same set of pairs, each taking its own share.
    template <class Visit>
    void ForEachWalkingPair(Visit visit) const;
    bool Quiet(uint32_t item) const { return group_[item] & kQuietGroup; }
    // Collects items a and b if they touch this step: where they stand, or
    // along the paths of those that swept. A pair that met only along a path
    // and is apart again where they stand passes: it counts for this step
    // (it enters if new) but is not carried into the next.
    void Meet(uint32_t a, uint32_t b) {
        if (swept_) {
            const Vec2 da = moved_[a], db = moved_[b];
            const bool ma = da.x != 0 || da.y != 0, mb = db.x != 0 || db.y != 0;
            if (ma || mb) {
                // While pairs are found, the shapes of those that swept hold
                // the boxes around their paths.
                const Shape2D& sa = ma ? ownShapes_[a] : shapes_[a];
                const Shape2D& sb = mb ? ownShapes_[b] : shapes_[b];
                if (SweptOverlap(sa, da, sb, db)) Collect(a, b, !ShapesOverlap(sa, sb));
                return;
            }
        }
        if (ShapesOverlap(shapes_[a], shapes_[b])) Collect(a, b, false);
    }
    void Collect(uint32_t a, uint32_t b, bool passing);
    void Respond();
    void Dispatch();
    bool StillThere(const Entered& e, int side) const;
    void Deliver(const Entered& e, int side);
    template <class Test>
    void Query(uint32_t layerMask, std::vector<Collider2D*>& out, Test&& test) const;

    const TransformStore* store_ = nullptr;  // the stepping world's
    std::array<uint32_t, kLayerCount> matrix_{};
    Vec2 gravity_{0, -9.81f};
    float restThreshold_ = 1.0f;
    uint32_t nextId_ = 1;
    uint64_t nextEpoch_ = 1;
    // Counts detections from 1 (0 is no detection's): a collider registers
    // before the one numbered generation_. Nothing is cleared after a
    // detection, where a list of those that registered since was walked,
    // a look-up in scattered memory for every bullet fired.
    uint32_t generation_ = 1;
    bool Joined(const DenseInfo& info) const { return info.joinedAt == generation_; }
    bool dispatching_ = false;

    // Proxies and the settings beside the dense shapes are looked up per
    // pair found, never streamed by the read pass: in chunks, a pool of a
    // hundred thousand bullets asks for what they hold rather than a
    // doubling vector's two to three times that.
    ChunkedArray<Proxy> proxies_;
    std::vector<uint32_t> freeProxies_;
    std::vector<DenseShape> dense_;      // registered colliders
    ChunkedArray<DenseInfo> denseInfo_;  // and the rest of their settings
    // A continuous collider's centre at its last step, at its dense position:
    // apart from denseInfo_ so that the read pass streams through 8 bytes.
    std::vector<Vec2> lastCentre_;
    std::vector<Rigidbody2D*> bodies_;

    // Per-step scratch, kept for its capacity.
    std::vector<Shape2D> shapes_;  // this step's world shapes, in dense_ order
    // And their groups: the layer, plus kQuietGroup for a quiet item.
    static constexpr uint8_t kQuietGroup = 32;
    static constexpr size_t kGroupCount = 64;
    std::vector<uint8_t> group_;
    // What moved continuous colliders swept since their last step (zero for
    // the rest), and their own shapes while shapes_ holds the boxes around
    // their paths (see FindPairs); sized only in steps where something swept.
    std::vector<Vec2> moved_;
    std::vector<Shape2D> ownShapes_;
    std::vector<uint32_t> sweptItems_;  // those with a move in moved_
    // A run of bullets meets one target, the ship, step after step. The read
    // pass tests each of its four-wide steps against the item that was its
    // group's one target the step before, when that item sweeps no path, so
    // each bullet is touched once: per block of four items (item i in block
    // i / 4) kProbed and a bit for each item that meets it, or 0 for a block
    // not tested. The direct pass takes the bits when the group's one target
    // is still that item.
    static constexpr uint32_t kNoGuess = 0xFFFFFFFFu;
    static constexpr uint8_t kProbed = 0x80;
    std::array<uint32_t, kGroupCount> guess_;
    std::vector<uint8_t> probe_;
    // A probed block that met nothing leaves its shapes unwritten: only the
    // one-target test would read them, and it has its answer. The groups
    // with such blocks, and the shapes worked out after all for a group
    // whose plan turned out otherwise, before anything reads them.
    std::array<uint8_t, kGroupCount> blank_{};
    void FillBlanks(uint8_t g);
    bool swept_ = false;
    // The read pass counts each group and notes its first few items: all of
    // a small group's items.
    std::array<uint32_t, kGroupCount> tally_{};
    std::array<std::array<uint32_t, kFewTargets>, kGroupCount> firstItems_{};
    std::array<uint32_t, kLayerCount + 1> layerStart_{};  // prefix sums of the layers' counts
    // Where each run of items of one group ends, in item order: the last is
    // the item count.
    std::vector<uint32_t> runEnds_;
    std::array<uint32_t, kLayerCount> loudCount_{};
    // The direct plan: per group, the targets its items test; the targets of
    // all groups one after the other, their broadphase bounds in arrays of
    // their own so that testing an item against all of them vectorises.
    std::array<Range, kGroupCount> direct_{};
    std::vector<float> targetMinX_, targetMaxX_, targetMinY_, targetMaxY_;
    std::vector<uint32_t> targetItem_;
    // Per group, the largest half extent of its items' shapes this step
    // (swept paths aside): how far out an item's centre can be and still
    // meet a target.
    std::array<float, kGroupCount> groupHalf_{};
    // A group meeting more than a block of targets first looks each item's
    // centre up in a coarse grid laid over them: a cell holds one bit per
    // target whose bounds, widened by the group's largest half extent, reach
    // into it, so most items test no target at all. The bits are only a
    // filter; a candidate still takes the bounds test the blocks would.
    static constexpr uint32_t kCellTargets = 64;
    static constexpr uint32_t kNoLarge = 0xFFFFFFFFu;
    struct TargetCells {
        float originX = 0, originY = 0, inverse = 1, half = 0;
        uint32_t columns = 0, rows = 0, first = 0;  // first: its cells in cellBits_
        // A target that many items met the step before (a boss wading in
        // bullets) is left out of the cells: every item takes its bounds
        // test four at a time instead, where through the cells each one in
        // reach would be noted and looked up again. Its index among the
        // targets, or kNoLarge. The steps' targets differ, so the choice
        // goes by collider id: the ids of the last targets and how many
        // items each met through the cells.
        uint32_t large = kNoLarge;
        uint32_t largeId = 0;
        std::array<uint32_t, kCellTargets> ids{};
        std::array<uint32_t, kCellTargets> met{};
        bool usable = false;
        uint64_t builtAt = 0;
    };
    // Lays the grid over group g's targets; false when they cannot have one
    // (too many, or bounds with no finite extent).
    bool BuildTargetCells(size_t g, const Range& r);
    std::array<TargetCells, kGroupCount> targetCells_{};
    std::vector<uint64_t> cellBits_;
    // The items of the few-item layers, loud ones first.
    std::array<std::array<uint32_t, kFewTargets>, kLayerCount> members_{};
    std::array<uint32_t, kLayerCount> memberCount_{};
    // Item indices grouped by layer, and within a layer the ones that listen
    // (not quiet) first: [layerStart_[l], loudEnd_[l]) then the quiet ones.
    // Built only in steps where some pair of layers needs a grid.
    std::vector<uint32_t> byLayer_;
    std::array<uint32_t, kLayerCount> loudEnd_{};
    // Per layer, a grid over all its items and one over the loud ones only.
    std::array<BroadphaseGrid, kLayerCount> grids_;
    std::array<BroadphaseGrid, kLayerCount> loudGrids_;
    std::array<uint64_t, kLayerCount> gridBuiltAt_{};
    std::array<uint64_t, kLayerCount> loudGridBuiltAt_{};
    uint64_t steps_ = 0;
    // This step's pairs but the trigger pairs that go on unchanged (see Collect).
    std::vector<Pair> pairs_;
    std::vector<Pair> pairsAside_;  // the radix sort's other half
    std::array<uint32_t, 256> digitCount_{};
    // Pairs by key. Keys are unique, so any sort gives the one order; a
    // radix sort over the key bytes that differ between them costs a few
    // passes where a comparison sort of hundreds of pairs costs thousands of
    // mispredicted branches.
    void SortPairs();
    std::vector<uint64_t> passing_;  // keys of pairs that met only along a path
    // The keys of this step's pairs that go on into the next (all but the
    // passing ones), in no order.
    std::vector<uint64_t> current_;
    // Last step's, in an open-addressed table (0 is no key: ids start at 1).
    // Hundreds of bullets sit in a boss's trigger step after step: looking
    // each pair up costs a probe or two where sorting it with the new ones
    // and walking the two lists side by side cost several passes over all.
    std::vector<uint64_t> carried_;
    size_t carriedMask_ = 0;
    int carriedShift_ = 64;  // 64 less the table's size in bits
    size_t CarriedHome(uint64_t key) const { return size_t((key * 0x9E3779B97F4A7C15ull) >> carriedShift_); }
    bool Carried(uint64_t key) const {
        if (carried_.empty()) return false;
        for (size_t at = CarriedHome(key);; at = (at + 1) & carriedMask_) {
            const uint64_t k = carried_[at];
            if (k == key) return true;
            if (k == 0) return false;
        }
    }
    // Fills carried_ from current_.
    void KeepCarried();
    std::vector<Entered> entered_;
};

}  // namespace engine
