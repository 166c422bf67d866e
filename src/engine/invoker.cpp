#include "engine/invoker.h"

#include <algorithm>

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/world.h"

namespace engine {

namespace {
// Due times are sums of frame deltas; a microsecond of slack keeps a call
// whose due time is a decimal the deltas only approach from below (ten steps
// of 0.1 s against one second) from slipping a whole frame.
constexpr double kTimeSlack = 1e-6;
}  // namespace

uint32_t Invoker::Allocate() {
    if (!free_.empty()) {
        uint32_t index = free_.back();
        free_.pop_back();
        return index;
    }
    calls_.emplace_back();
    return uint32_t(calls_.size() - 1);
}

void Invoker::Free(uint32_t index) {
    // The function's captures die last, after the bookkeeping, in case their
    // destructors reach back in here.
    std::function<void()> dead = std::move(calls_[index].fn);
    calls_[index].fn = nullptr;
    calls_[index].live = false;
    free_.push_back(index);
}

void Invoker::Retire(Call& call) {
    if (!call.live) return;
    call.live = false;
    --live_;
    if (!call.owner.IsNone() && call.owner.index < ownerCounts_.size()) --ownerCounts_[call.owner.index];
}

void Invoker::Push(uint32_t index) {
    heap_.push_back({calls_[index].due, calls_[index].seq, index});
    std::push_heap(heap_.begin(), heap_.end(), Later);
}

size_t Invoker::OwnerCount(SlotRef owner) const {
    return owner.index < ownerCounts_.size() ? ownerCounts_[owner.index] : 0;
}

void Invoker::Schedule(Component* owner, std::string_view name, std::function<void()> fn, float delay,
                       float period) {
    if (!fn) {
        Log::Warning("Invoke '" + std::string(name) + "': nothing to call");
        return;
    }
    if (period >= 0 && period < kMinPeriod) {
        Log::Warning("InvokeRepeating '" + std::string(name) + "': the period must be at least 0.00001 s");
        return;
    }
    // "From now" means from the world's clock at this moment: a call made in
    // an update hook does not count the frame that has already elapsed. The
    // world's game time and our clock are the same sum of the same deltas.
    double base = now_;
    if (owner) base = std::max(base, owner->gameObject().world().time().timeAsDouble());
    uint32_t index = Allocate();
    Call& c = calls_[index];
    c.owner = owner ? owner->handle().ref() : SlotRef{};
    c.name.assign(name);
    c.fn = std::move(fn);
    c.due = base + std::max(0.0f, delay);
    c.period = period < 0 ? -1.0 : double(period);
    c.seq = nextSeq_++;
    c.live = true;
    ++live_;
    if (!c.owner.IsNone()) {
        if (c.owner.index >= ownerCounts_.size()) ownerCounts_.resize(size_t(c.owner.index) + 1, 0);
        ++ownerCounts_[c.owner.index];
    }
    // A call scheduled by a call waits for the next tick, so a zero delay
    // cannot spin inside one frame.
    if (ticking_) arrivals_.push_back(index);
    else Push(index);
}

void Invoker::Cancel(Component* owner, std::string_view name) {
    const SlotRef ref = owner ? owner->handle().ref() : SlotRef{};
    if (owner && OwnerCount(ref) == 0) return;
    for (Call& c : calls_)
        if (c.live && c.owner == ref && c.name == name) {
            Retire(c);
            ++cancelled_;
        }
    CompactIfSparse();
}

void Invoker::CancelAll(Component* owner) {
    if (!owner) return;
    const SlotRef ref = owner->handle().ref();
    if (OwnerCount(ref) == 0) return;
    for (Call& c : calls_)
        if (c.live && c.owner == ref) {
            Retire(c);
            ++cancelled_;
        }
    CompactIfSparse();
}

bool Invoker::IsInvoking(const Component* owner, std::string_view name) const {
    const SlotRef ref = owner ? owner->handle().ref() : SlotRef{};
    if (owner && OwnerCount(ref) == 0) return false;
    for (const Call& c : calls_)
        if (c.live && c.owner == ref && c.name == name) return true;
    return false;
}

void Invoker::CompactIfSparse() {
    // Cancelled calls leave their entries in the heap until they fall due; a
    // long-delay call cancelled over and over would pile up without this.
    if (ticking_ || cancelled_ <= 32 || cancelled_ * 2 <= heap_.size()) return;
    scratch_.clear();
    auto dead = std::partition(heap_.begin(), heap_.end(),
                               [this](const DueEntry& d) { return calls_[d.index].live; });
    for (auto it = dead; it != heap_.end(); ++it) scratch_.push_back(it->index);
    heap_.erase(dead, heap_.end());
    std::make_heap(heap_.begin(), heap_.end(), Later);
    cancelled_ = 0;
    for (uint32_t index : scratch_) Free(index);
    scratch_.clear();
}

void Invoker::Tick(float scaledDelta) {
    // Nothing on game time moves while the clock is frozen.
    if (scaledDelta <= 0) return;
    now_ += scaledDelta;
    const double limit = now_ + kTimeSlack;
    ticking_ = true;
    while (!heap_.empty() && heap_.front().due <= limit) {
        std::pop_heap(heap_.begin(), heap_.end(), Later);
        const DueEntry d = heap_.back();
        heap_.pop_back();
        Call& c = calls_[d.index];
        if (!c.live) {
            if (cancelled_ > 0) --cancelled_;
            Free(d.index);
            continue;
        }
        const bool repeating = c.period >= 0;
        if (!repeating) Retire(c);  // done as far as IsInvoking and cancels go
        // Called from a local: the call may schedule more, and calls_ may move.
        std::function<void()> fn = std::move(c.fn);
        fn();
        Call& after = calls_[d.index];
        if (repeating && after.live) {
            // Catching up: the next period may already be due in this same tick.
            after.fn = std::move(fn);
            after.due += after.period;
            Push(d.index);
        } else {
            Free(d.index);
        }
    }
    ticking_ = false;
    for (uint32_t index : arrivals_) {
        if (calls_[index].live) Push(index);
        else Free(index);
    }
    arrivals_.clear();
    CompactIfSparse();
}

}  // namespace engine
