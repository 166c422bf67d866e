/*
 * Builds the hash grid in one pass over the items and a counting sort. Each item is listed under
 * every cell its bounds touch, or in the large list when there are too many, and the entries are
 * then packed by bucket so a query reads one contiguous range per cell.
 */
#include "engine/broadphase_grid.h"

#include <algorithm>

namespace engine {

void BroadphaseGrid::Build(const Shape2D* shapes, const uint32_t* items, size_t count) {
    shapes_ = shapes;
    items_.assign(items, items + count);
    large_.clear();
    unsorted_.clear();
    // Queries return early on empty items_, so the old bounds and tables may stay.
    if (count == 0) return;

    // Cells about the size of an average item: most items then sit in one to
    // four cells.
    double extent = 0;
    float x0 = shapes[items[0]].minX(), x1 = shapes[items[0]].maxX();
    float y0 = shapes[items[0]].minY(), y1 = shapes[items[0]].maxY();
    for (size_t i = 0; i < count; ++i) {
        const Shape2D& s = shapes[items[i]];
        extent += 2.0 * double(std::max(s.hx, s.hy));
        x0 = std::min(x0, s.minX());
        x1 = std::max(x1, s.maxX());
        y0 = std::min(y0, s.minY());
        y1 = std::max(y1, s.maxY());
    }
    minX_ = x0;
    maxX_ = x1;
    minY_ = y0;
    maxY_ = y1;
    // Items with longest sides 1 and 3 give a cell of 2.
    float cell = float(extent / double(count));
    if (!(cell > 1e-4f)) cell = 1e-4f;
    if (cell > 1e6f) cell = 1e6f;
    inverseCell_ = 1.0f / cell;

    for (size_t i = 0; i < count; ++i) {
        const Shape2D& s = shapes[items[i]];
        int32_t x0 = Cell(s.minX()), x1 = Cell(s.maxX()), y0 = Cell(s.minY()), y1 = Cell(s.maxY());
        // A shape over 4 by 4 cells is still gridded; 5 by 4 goes to the large list.
        if ((int64_t(x1) - x0 + 1) * (int64_t(y1) - y0 + 1) > kMaxItemCells) {
            large_.push_back(items[i]);
            continue;
        }
        for (int32_t cy = y0; cy <= y1; ++cy)
            for (int32_t cx = x0; cx <= x1; ++cx) unsorted_.push_back({cx, cy, x0, y0, items[i]});
    }

    // A power of two, so the mask can replace a modulo: 20 entries need 40, giving 64 buckets.
    uint32_t buckets = 16;
    while (buckets < unsorted_.size() * 2) buckets *= 2;
    mask_ = buckets - 1;
    start_.assign(size_t(buckets) + 1, 0);
    buckets_.resize(unsorted_.size());
    for (size_t k = 0; k < unsorted_.size(); ++k) {
        buckets_[k] = Bucket(unsorted_[k].cx, unsorted_[k].cy);
        ++start_[buckets_[k] + 1];
    }
    // Running totals turn counts into bucket ends: counts 1, 0, 2 become 1, 1, 3.
    for (uint32_t b = 0; b < buckets; ++b) start_[b + 1] += start_[b];
    entries_.resize(unsorted_.size());
    // Place from the back so each bucket keeps the items' own order.
    for (size_t k = unsorted_.size(); k-- > 0;) entries_[--start_[buckets_[k] + 1]] = unsorted_[k];
    // Each start_[b + 1] was counted down to the beginning of bucket b.
    for (uint32_t b = 0; b < buckets; ++b) start_[b] = start_[b + 1];
    start_[buckets] = uint32_t(entries_.size());
}

}  // namespace engine
