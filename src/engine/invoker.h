#pragma once
// Delayed and repeating calls by name, on scaled game time. They belong to a
// component but ignore its active and enabled flags: they keep running while
// the object is inactive, and only a cancel or the component's destruction
// ends them.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/handle.h"

namespace engine {

class Component;

class Invoker {
public:
    // Shortest period a repeating call accepts; anything faster would spin.
    static constexpr float kMinPeriod = 1e-5f;

    Invoker() = default;
    Invoker(const Invoker&) = delete;
    Invoker& operator=(const Invoker&) = delete;

    // Runs `fn` once `delay` seconds of game time from now, then every `period`
    // seconds (period < 0: once). Scheduling the same name twice runs both.
    // `owner` may be null for a call that belongs to no component.
    void Schedule(Component* owner, std::string_view name, std::function<void()> fn, float delay, float period);
    // Cancels every pending call of that name on the owner.
    void Cancel(Component* owner, std::string_view name);
    void CancelAll(Component* owner);
    bool IsInvoking(const Component* owner, std::string_view name) const;
    // The delayed-call phase: runs what fell due, by due time, then scheduling
    // order; a repeating call runs once for every period the step spans.
    void Tick(float scaledDelta);

    size_t pendingCount() const { return live_; }

private:
    static constexpr uint32_t kNone = 0xffffffffu;
    struct Call {
        SlotRef owner{};
        std::string name;
        std::function<void()> fn;
        double due = 0;
        double period = -1;
        uint64_t seq = 0;
        bool live = false;
    };
    struct DueEntry {
        double due;
        uint64_t seq;
        uint32_t index;
    };
    static bool Later(const DueEntry& a, const DueEntry& b) {
        return a.due != b.due ? a.due > b.due : a.seq > b.seq;
    }
    uint32_t Allocate();
    void Free(uint32_t index);
    void Retire(Call& call);
    void Push(uint32_t index);
    size_t OwnerCount(SlotRef owner) const;
    void CompactIfSparse();

    std::vector<Call> calls_;
    std::vector<uint32_t> free_;
    std::vector<DueEntry> heap_;      // min-heap by (due, seq)
    std::vector<uint32_t> arrivals_;  // scheduled during a tick: join after it
    std::vector<uint32_t> ownerCounts_;  // live calls by component slot index
    std::vector<uint32_t> scratch_;
    double now_ = 0;
    uint64_t nextSeq_ = 1;
    size_t live_ = 0;
    size_t cancelled_ = 0;  // dead entries still sitting in the heap
    bool ticking_ = false;
};

}  // namespace engine
