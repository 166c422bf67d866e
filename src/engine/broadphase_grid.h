#pragma once
// A uniform hash grid over one set of shapes, rebuilt every step into reused
// storage. It is built over the smaller side of a meeting pair of layers when
// that side is more than a few (a wave of enemies meeting the player's
// bullets, a layer meeting itself) and queried with every shape of the larger
// side, so a query costs a hash lookup or two, not one test per shape. A few
// targets the physics tests directly.
#include <cstdint>
#include <vector>

#include "engine/shape2d.h"

namespace engine {

class BroadphaseGrid {
public:
    // Indexes shapes[items[0..count)]. `shapes` must stay put until the last query.
    void Build(const Shape2D* shapes, const uint32_t* items, size_t count);

    // Calls fn(item) once for every indexed item whose bounds overlap q's
    // bounds. Order follows the grid, not the items: callers sort.
    template <class Fn>
    void Query(const Shape2D& q, Fn&& fn) const {
        if (items_.empty() || q.minX() > maxX_ || q.maxX() < minX_ || q.minY() > maxY_ || q.maxY() < minY_) return;
        if (items_.size() <= kBruteForceItems) {
            for (uint32_t item : items_)
                if (BoundsOverlap(q, shapes_[item])) fn(item);
            return;
        }
        int32_t x0 = Cell(q.minX()), x1 = Cell(q.maxX()), y0 = Cell(q.minY()), y1 = Cell(q.maxY());
        int64_t span = (int64_t(x1) - x0 + 1) * (int64_t(y1) - y0 + 1);
        if (span > int64_t(items_.size()) || span > kMaxQueryCells) {
            // Walking the cells would cost more than testing everything.
            for (uint32_t item : items_)
                if (BoundsOverlap(q, shapes_[item])) fn(item);
            return;
        }
        for (int32_t cy = y0; cy <= y1; ++cy) {
            for (int32_t cx = x0; cx <= x1; ++cx) {
                uint32_t b = Bucket(cx, cy);
                for (uint32_t k = start_[b], end = start_[b + 1]; k < end; ++k) {
                    const Entry& e = entries_[k];
                    if (e.cx != cx || e.cy != cy) continue;
                    // A pair of shapes sharing several cells is reported only
                    // in the first cell they share.
                    if ((e.minX > x0 ? e.minX : x0) != cx || (e.minY > y0 ? e.minY : y0) != cy) continue;
                    if (BoundsOverlap(q, shapes_[e.item])) fn(e.item);
                }
            }
        }
        for (uint32_t item : large_)
            if (BoundsOverlap(q, shapes_[item])) fn(item);
    }

    size_t size() const { return items_.size(); }

private:
    // A shape covering more cells than this lives in a side list that every
    // query tests, so one huge floor does not fill the grid.
    static constexpr int64_t kMaxItemCells = 16;
    static constexpr int64_t kMaxQueryCells = 64;
    // Below this many items a query just tests them all.
    static constexpr size_t kBruteForceItems = 4;

    struct Entry {
        int32_t cx, cy;      // the cell
        int32_t minX, minY;  // the item's first cell, to report a pair once
        uint32_t item;
    };

    int32_t Cell(float v) const {
        float f = v * inverseCell_;
        // Far-off or broken coordinates fold into the edge cells rather than
        // overflowing the integer.
        if (!(f >= -1.0e9f)) f = -1.0e9f;
        if (!(f <= 1.0e9f)) f = 1.0e9f;
        // Floor by hand: the library call costs more than the rest of a query.
        int32_t i = int32_t(f);
        return i - (f < float(i) ? 1 : 0);
    }
    uint32_t Bucket(int32_t cx, int32_t cy) const {
        uint32_t h = uint32_t(cx) * 0x9E3779B1u ^ uint32_t(cy) * 0x85EBCA77u;
        h ^= h >> 15;
        return h & mask_;
    }

    const Shape2D* shapes_ = nullptr;
    float minX_ = 0, maxX_ = 0, minY_ = 0, maxY_ = 0;  // around every item
    float inverseCell_ = 1;
    uint32_t mask_ = 0;
    std::vector<uint32_t> items_;
    std::vector<uint32_t> large_;
    std::vector<uint32_t> start_;  // bucket b holds entries_[start_[b], start_[b+1])
    std::vector<Entry> entries_;
    std::vector<Entry> unsorted_;
    std::vector<uint32_t> buckets_;
};

}  // namespace engine
