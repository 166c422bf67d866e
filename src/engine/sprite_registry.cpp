#include "engine/sprite_registry.h"

#include <algorithm>
#include <iterator>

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
    }
    const GameObject& o = renderer.gameObject();
    Record& r = records_[id];
    r.renderer = renderer.HandleAs<SpriteRenderer>();
    r.tint = renderer.color();
    r.at = uint32_t(entries_.size());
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
    Record& r = records_[id];
    entries_[r.at].id = kNone;
    ++holes_;
    r = Record{};
    free_.push_back(id);
    if (holes_ > kHolesBeforeCompacting && holes_ * 2 > entries_.size()) Compact();
}

SpriteRegistry::Entry& SpriteRegistry::Requeue(uint32_t id) {
    Record& r = records_[id];
    if (r.at >= sorted_) return entries_[r.at];  // queued already: changed in place
    Entry moved = entries_[r.at];
    entries_[r.at].id = kNone;
    ++holes_;
    r.at = uint32_t(entries_.size());
    entries_.push_back(moved);
    return entries_.back();
}

void SpriteRegistry::SetOrder(uint32_t id, int32_t order) {
    if (entries_[records_[id].at].order == order) return;
    Requeue(id).order = order;
}

void SpriteRegistry::SetSpriteChanged(uint32_t id) { Requeue(id).flags |= Entry::kUnresolved; }

void SpriteRegistry::SetColor(uint32_t id, Color color) {
    Record& r = records_[id];
    r.tint = color;
    entries_[r.at].color = PackColor(color);
}

void SpriteRegistry::SetFlips(uint32_t id, bool flipX, bool flipY) {
    Entry& e = entries_[records_[id].at];
    e.flags = uint8_t((e.flags & ~(Entry::kFlipX | Entry::kFlipY)) | (flipX ? Entry::kFlipX : 0) |
                      (flipY ? Entry::kFlipY : 0));
}

void SpriteRegistry::Resolve(Entry& e, const SpriteLibrary& library) const {
    const auto* r = static_cast<const SpriteRenderer*>(world_.ResolveComponent(records_[e.id].renderer.ref()));
    e.sprite = r ? r->spriteId(library) : 0;
    e.flags &= uint8_t(~Entry::kUnresolved);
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
    entries_.erase(std::remove_if(queue, entries_.end(), IsHole), entries_.end());
    for (auto it = queue; it != entries_.end(); ++it)
        if (it->flags & Entry::kUnresolved) Resolve(*it, library);
    std::sort(queue, entries_.end(), Before);
    const auto placed = std::remove_if(entries_.begin(), queue, IsHole);

    merged_.clear();
    merged_.reserve(entries_.size());
    std::merge(entries_.begin(), placed, queue, entries_.end(), std::back_inserter(merged_), Before);
    entries_.swap(merged_);
    for (size_t i = 0; i < entries_.size(); ++i) records_[entries_[i].id].at = uint32_t(i);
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
    for (size_t i = 0; i < entries_.size(); ++i) records_[entries_[i].id].at = uint32_t(i);
    holes_ = 0;
}

}  // namespace engine
