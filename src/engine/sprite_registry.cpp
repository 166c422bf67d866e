#include "engine/sprite_registry.h"

#include <algorithm>

#include "engine/game_object.h"
#include "engine/sprite_library.h"
#include "engine/sprite_renderer.h"
#include "engine/world.h"

namespace engine {

namespace {
bool IsHole(const SpriteRegistry::Entry& e) { return e.id == SpriteRegistry::kNone; }
// Nothing may draw for a long while (a world with no backend): holes are
// squeezed out once they outnumber the live entries.
constexpr size_t kHolesBeforeCompacting = 256;
}  // namespace

uint32_t SpriteRegistry::Add(const SpriteRenderer& renderer) {
    uint32_t id;
    if (!free_.empty()) {
        id = free_.back();
        free_.pop_back();
    } else {
        id = uint32_t(records_.size());
        records_.emplace_back();
        places_.push_back(kNone);
    }
    const GameObject& o = renderer.gameObject();
    Record& r = records_[id];
    r.renderer = renderer.HandleAs<SpriteRenderer>();
    r.tint = renderer.color();
    places_[id] = uint32_t(entries_.size());
    Entry e;
    e.order = renderer.sortingOrder();
    e.serial = o.serial();
    e.slot = o.transform().slot();
    e.color = PackColor(r.tint);
    e.id = id;
    e.flags = uint8_t((renderer.flipX() ? Entry::kFlipX : 0) | (renderer.flipY() ? Entry::kFlipY : 0) |
                      Entry::kUnresolved);
    entries_.push_back(e);
    return id;
}

void SpriteRegistry::Remove(uint32_t id) {
    entries_[places_[id]].id = kNone;
    ++holes_;
    records_[id] = Record{};
    places_[id] = kNone;
    free_.push_back(id);
    if (holes_ > kHolesBeforeCompacting && holes_ * 2 > entries_.size()) Compact();
}

SpriteRegistry::Entry& SpriteRegistry::Requeue(uint32_t id) {
    uint32_t& at = places_[id];
    if (at >= sorted_) return entries_[at];  // queued already: changed in place
    Entry moved = entries_[at];
    entries_[at].id = kNone;
    ++holes_;
    at = uint32_t(entries_.size());
    entries_.push_back(moved);
    return entries_.back();
}

void SpriteRegistry::SetOrder(uint32_t id, int32_t order) {
    if (entries_[places_[id]].order == order) return;
    Requeue(id).order = order;
}

void SpriteRegistry::SetSpriteChanged(uint32_t id) { Requeue(id).flags |= Entry::kUnresolved; }

void SpriteRegistry::SetColor(uint32_t id, Color color) {
    records_[id].tint = color;
    entries_[places_[id]].color = PackColor(color);
}

void SpriteRegistry::SetFlips(uint32_t id, bool flipX, bool flipY) {
    Entry& e = entries_[places_[id]];
    e.flags = uint8_t((e.flags & ~(Entry::kFlipX | Entry::kFlipY)) | (flipX ? Entry::kFlipX : 0) |
                      (flipY ? Entry::kFlipY : 0));
}

void SpriteRegistry::Resolve(Entry& e, const SpriteLibrary& library) const {
    const auto* r = static_cast<const SpriteRenderer*>(world_.ResolveComponent(records_[e.id].renderer.ref()));
    e.sprite = r ? r->spriteId(library) : 0;
    e.flags &= uint8_t(~Entry::kUnresolved);
}

SpriteRegistry::Placing SpriteRegistry::Place(const Entry q, bool endFree, size_t& budget) {
    // Holes keep the key they had, so [0, sorted_) stays sorted by (order,
    // sprite, creation) holes and all, and a binary search finds where q goes.
    Entry* const placed = entries_.data();
    const size_t end = sorted_;
    auto keyLess = [](const Entry& a, const Entry& b) {
        if (a.order != b.order) return a.order < b.order;
        if (a.sprite != b.sprite) return a.sprite < b.sprite;
        return a.serial < b.serial;
    };
    const size_t p = size_t(std::partition_point(placed, placed + end, [&](const Entry& e) { return keyLess(e, q); }) -
                            placed);
    // Every live entry before p comes before q; the first live one from p on
    // must come after it (a tie on the key, two renderers of one object, is
    // left to the merge).
    size_t live = p;
    while (live < end && live - p < kReach && IsHole(placed[live])) ++live;
    if (live < end && (IsHole(placed[live]) || !Before(q, placed[live]))) return kUnplaced;
    auto put = [&](size_t at) {
        placed[at] = q;
        places_[q.id] = uint32_t(at);
    };
    if (live > p || (p > 0 && IsHole(placed[p - 1]))) {
        // A hole where q goes: most often the one its own object left.
        put(live > p ? p : p - 1);
        --holes_;
        return kFilled;
    }
    // The nearest hole, the entries between moved one place towards it, as
    // long as that moves fewer than a merge would. The place past the end
    // counts as one when nothing is queued before q.
    auto holeAt = [&](size_t i) { return i < end ? IsHole(placed[i]) : i == end && endFree; };
    for (size_t d = 0; d <= budget && (p + d <= end || d < p); ++d) {
        if (holeAt(p + d)) {
            for (size_t k = p + d; k > p; --k) {
                placed[k] = placed[k - 1];
                places_[placed[k].id] = uint32_t(k);
            }
            put(p);
            budget -= d;
            if (p + d == end) return kGrew;
            --holes_;
            return kFilled;
        }
        if (d > 0 && d < p && IsHole(placed[p - 1 - d])) {
            for (size_t k = p - 1 - d; k < p - 1; ++k) {
                placed[k] = placed[k + 1];
                places_[placed[k].id] = uint32_t(k);
            }
            put(p - 1);
            budget -= d;
            --holes_;
            return kFilled;
        }
    }
    return kUnplaced;
}

const std::vector<SpriteRegistry::Entry>& SpriteRegistry::InDrawOrder(const SpriteLibrary& library) {
    // Another library, or sprites loaded or replaced: every id is looked up
    // again and the whole array sorted afresh.
    if (&library != library_ || library.generation() != libraryGeneration_) {
        library_ = &library;
        libraryGeneration_ = library.generation();
        for (Entry& e : entries_) e.flags |= Entry::kUnresolved;
        sorted_ = 0;
    }
    if (sorted_ == entries_.size() && holes_ == 0) return entries_;

    const auto queue = entries_.begin() + std::ptrdiff_t(sorted_);
    const size_t queuedHoles = size_t(std::count_if(queue, entries_.end(), IsHole));
    entries_.erase(std::remove_if(queue, entries_.end(), IsHole), entries_.end());
    holes_ -= queuedHoles;
    for (auto it = queue; it != entries_.end(); ++it)
        if (it->flags & Entry::kUnresolved) Resolve(*it, library);

    // A frame of bullets coming and going puts each new entry into a hole
    // near its place, most often the one its own object left: the array is
    // drawn holes and all while they are few, and merged afresh only when
    // they are many or an entry finds none within reach.
    std::sort(entries_.begin() + std::ptrdiff_t(sorted_), entries_.end(), Before);
    if (sorted_ > 0) {
        // In order, so that what goes after everything placed (the newest
        // copies of the last run) joins the end as it comes.
        size_t kept = sorted_;
        size_t budget = sorted_ / 8;
        for (size_t k = sorted_; k < entries_.size(); ++k) {
            // Once one stays queued, the place past the end is taken.
            const Placing placing = Place(entries_[k], kept == sorted_, budget);
            if (placing == kFilled) continue;
            if (placing == kGrew) {
                ++sorted_;
                ++kept;
                continue;
            }
            entries_[kept] = entries_[k];
            places_[entries_[kept].id] = uint32_t(kept);
            ++kept;
        }
        entries_.resize(kept);
        if (kept == sorted_ && holes_ * kHoleShare <= sorted_) return entries_;
    }

    // One pass: the placed entries less their holes merged with the queue,
    // each id's new place noted as it goes. The queue is a few entries
    // against thousands placed: the placed ones before each queued one go
    // across in a loop of their own, written in place, not pushed.
    if (merged_.size() < entries_.size()) merged_.resize(entries_.size());
    Entry* const out = merged_.data();
    uint32_t* const places = places_.data();
    uint32_t written = 0;
    auto put = [&](const Entry& e) {
        out[written] = e;
        places[e.id] = written;
        ++written;
    };
    const Entry* a = entries_.data();
    const Entry* const aEnd = a + sorted_;
    const Entry* b = aEnd;
    const Entry* const bEnd = entries_.data() + entries_.size();
    for (; b != bEnd; ++b) {
        for (; a != aEnd && (IsHole(*a) || !Before(*b, *a)); ++a)
            if (!IsHole(*a)) put(*a);
        put(*b);
    }
    for (; a != aEnd; ++a)
        if (!IsHole(*a)) put(*a);
    merged_.resize(written);
    entries_.swap(merged_);
    sorted_ = entries_.size();
    holes_ = 0;
    return entries_;
}

void SpriteRegistry::Compact() {
    const auto queue = entries_.begin() + std::ptrdiff_t(sorted_);
    const auto placed = std::remove_if(entries_.begin(), queue, IsHole);
    const auto queued = std::remove_if(queue, entries_.end(), IsHole);
    const auto end = std::move(queue, queued, placed);
    sorted_ = size_t(placed - entries_.begin());
    entries_.erase(end, entries_.end());
    for (size_t i = 0; i < entries_.size(); ++i) places_[entries_[i].id] = uint32_t(i);
    holes_ = 0;
}

}  // namespace engine
