#include "engine/routine.h"

#include <algorithm>
#include <exception>
#include <new>
#include <string>

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/world.h"

// Under the address sanitizer frames go straight to the heap, so a frame used
// after it was freed is caught instead of landing in a recycled block.
#if defined(__SANITIZE_ADDRESS__)
#define ZARNOTH_ROUTINE_POOL 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZARNOTH_ROUTINE_POOL 0
#endif
#endif
#ifndef ZARNOTH_ROUTINE_POOL
#define ZARNOTH_ROUTINE_POOL 1
#endif

namespace engine {

namespace {

// Summed frame deltas drift by a few ulps from the decimal the designer wrote
// (sixty steps of 1/60 s fall a hair short of 1); a microsecond of slack keeps
// such a wait from running a frame late.
constexpr double kTimeSlack = 1e-6;

#if ZARNOTH_ROUTINE_POOL
// Coroutine frames of one routine function all have the same size, so a few
// size classes with free lists serve steady start/stop cycles without the heap.
// Single-threaded, like the rest of the engine. Never torn down: a frame may
// be freed during static destruction.
constexpr size_t kGranule = 64;
constexpr size_t kClasses = 16;  // frames up to 1 KiB are pooled
constexpr size_t kMaxFreePerClass = size_t(1) << 16;

struct FreeBlock {
    FreeBlock* next;
};
struct FramePool {
    FreeBlock* head[kClasses] = {};
    size_t count[kClasses] = {};
};
FramePool& Pool() {
    static FramePool pool;
    return pool;
}
size_t ClassOf(size_t size) { return (size + kGranule - 1) / kGranule - 1; }
#endif

}  // namespace

// --- Routine -------------------------------------------------------------------

void* Routine::promise_type::operator new(std::size_t size) {
#if ZARNOTH_ROUTINE_POOL
    size_t c = ClassOf(size);
    if (c < kClasses) {
        FramePool& pool = Pool();
        if (FreeBlock* b = pool.head[c]) {
            pool.head[c] = b->next;
            --pool.count[c];
            return b;
        }
        return ::operator new((c + 1) * kGranule);
    }
#endif
    return ::operator new(size);
}

void Routine::promise_type::operator delete(void* p, std::size_t size) noexcept {
#if ZARNOTH_ROUTINE_POOL
    size_t c = ClassOf(size);
    if (c < kClasses) {
        FramePool& pool = Pool();
        if (pool.count[c] < kMaxFreePerClass) {
            auto* b = static_cast<FreeBlock*>(p);
            b->next = pool.head[c];
            pool.head[c] = b;
            ++pool.count[c];
            return;
        }
    }
#else
    (void)size;
#endif
    ::operator delete(p);
}

void Routine::promise_type::unhandled_exception() noexcept {
    // The routine ends here; the game goes on.
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("a routine ended with an exception: ") + e.what());
    } catch (...) {
        Log::Error("a routine ended with an exception");
    }
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (coroutine_) coroutine_.destroy();
        coroutine_ = std::exchange(other.coroutine_, {});
        spent_ = std::exchange(other.spent_, true);
    }
    return *this;
}

Routine::~Routine() {
    if (coroutine_) coroutine_.destroy();
}

bool RoutineHandle::IsRunning() const {
    if (ref_.IsNone()) return false;
    World* w = World::CurrentOrNull();
    return w && w->routines().IsRunning(*this);
}

// --- RoutineScheduler ------------------------------------------------------------

RoutineScheduler::~RoutineScheduler() { Clear(); }

uint64_t RoutineScheduler::frameNow() const { return world_ ? world_->time().frameCount() : 0; }

bool RoutineScheduler::IsRunning(const RoutineHandle& routine) const {
    SlotRef ref = routine.ref();
    if (ref.IsNone() || ref.index >= slots_.size()) return false;
    const Slot& s = slots_[ref.index];
    return s.generation == ref.generation && s.state == State::Live;
}

uint32_t RoutineScheduler::Allocate() {
    if (!free_.empty()) {
        uint32_t index = free_.back();
        free_.pop_back();
        return index;
    }
    slots_.emplace_back();
    return uint32_t(slots_.size() - 1);
}

RoutineHandle RoutineScheduler::Start(Component* host, Routine routine) {
    if (!routine.coroutine_) {
        Log::Warning(routine.spent_ ? "StartRoutine: resetting a routine is not supported (this one was already started)"
                                    : "StartRoutine: the routine is empty");
        return {};
    }
    Routine::CoroutineHandle coroutine = std::exchange(routine.coroutine_, {});
    routine.spent_ = true;
    if (!host) {
        Log::Warning("StartRoutine: no host component");
        coroutine.destroy();
        return {};
    }
    GameObject& object = host->gameObject();
    if (!object.activeInHierarchy() || !host->enabled()) {
        Log::Warning("StartRoutine: cannot start a routine on '" + object.name() +
                     "': the object is inactive or the component disabled");
        coroutine.destroy();
        return {};
    }
    world_ = &object.world();
    uint32_t index = Allocate();
    Slot& s = slots_[index];
    s.coroutine = coroutine;
    s.host = host->handle().ref();
    s.state = State::Live;
    s.inStep = false;
    s.waiterHead = s.nextWaiter = kNone;
    s.wait = {};
    s.serial = nextSerial_++;
    s.waitFrame = 0;
    s.elapsed = 0;
    LinkHost(index);
    ++running_;
    order_.push_back({index, s.generation});
    RoutineHandle handle(SlotRef{index, s.generation});
    Step(index);
    return handle;
}

void RoutineScheduler::Step(uint32_t index) {
    Routine::CoroutineHandle coroutine = slots_[index].coroutine;
    slots_[index].inStep = true;
    slots_[index].wait = {};
    coroutine.promise().wait = {};
    coroutine.resume();
    // The step may have started routines: slots_ may have moved.
    Slot& s = slots_[index];
    s.inStep = false;
    if (s.state == State::Stopped) {
        // Stopped during its own step; the frame could not go while it ran.
        graveyard_.push_back(index);
        Reap();
        return;
    }
    if (coroutine.done()) {
        Kill(index);
        Reap();
        return;
    }
    s.wait = coroutine.promise().wait;
    // Suspended on something that is not one of our waits: treat it as a frame.
    if (s.wait.kind == detail::RoutineWaitKind::None) s.wait.kind = detail::RoutineWaitKind::NextFrame;
    s.waitFrame = frameNow();
    s.elapsed = 0;
    if (s.wait.kind == detail::RoutineWaitKind::Routine) {
        SlotRef o = s.wait.other;
        if (o.index < slots_.size() && o.index != index && slots_[o.index].generation == o.generation &&
            slots_[o.index].state == State::Live) {
            s.nextWaiter = slots_[o.index].waiterHead;
            slots_[o.index].waiterHead = index;
        } else {
            s.wait.kind = detail::RoutineWaitKind::Released;
            if (iterating_) ready_.push_back({index, s.generation});
        }
    }
}

bool RoutineScheduler::Due(uint32_t index, uint64_t frame, float delta, float unscaledDelta) {
    Slot& s = slots_[index];
    using K = detail::RoutineWaitKind;
    // The awaited routine ended: resume in this same frame, whenever the wait began.
    if (s.wait.kind == K::Released) return true;
    // A wait begun in this frame (in a hook, or earlier in this phase) ends no
    // sooner than the next one.
    if (s.waitFrame >= frame) return false;
    switch (s.wait.kind) {
        case K::NextFrame:
            return true;
        case K::Seconds:
            if (delta <= 0) return false;
            s.elapsed += delta;
            return s.elapsed + kTimeSlack >= double(s.wait.seconds);
        case K::RealSeconds:
            s.elapsed += unscaledDelta;
            return s.elapsed + kTimeSlack >= double(s.wait.seconds);
        case K::Until: {
            bool (*test)(void*) = s.wait.test;
            void* context = s.wait.context;
            if (!test(context)) return false;
            // The predicate may have stopped this very routine.
            return slots_[index].state == State::Live;
        }
        case K::Routine:
            return false;  // ended by ReleaseWaiters
        default:
            return true;
    }
}

void RoutineScheduler::ResumeAll(World& world) {
    world_ = &world;
    const uint64_t frame = world.time().frameCount();
    const float delta = world.time().deltaTime();
    const float unscaledDelta = world.time().unscaledDeltaTime();
    iterating_ = true;
    // Routines started during this phase sit past `count` and wait for the next frame.
    const size_t count = order_.size();
    for (size_t i = 0; i < count; ++i) {
        const Entry e = order_[i];
        const Slot& s = slots_[e.index];
        if (s.generation != e.generation || s.state != State::Live || s.inStep) continue;
        if (!Due(e.index, frame, delta, unscaledDelta)) continue;
        Step(e.index);
        DrainReady();
    }
    DrainReady();
    iterating_ = false;
    std::erase_if(order_, [this](const Entry& e) {
        const Slot& s = slots_[e.index];
        return s.generation != e.generation || s.state != State::Live;
    });
}

void RoutineScheduler::DrainReady() {
    // Waiters released by the step that just ran; each resumption may release more.
    for (size_t k = 0; k < ready_.size(); ++k) {
        const Entry e = ready_[k];
        const Slot& s = slots_[e.index];
        if (s.generation != e.generation || s.state != State::Live || s.inStep ||
            s.wait.kind != detail::RoutineWaitKind::Released)
            continue;
        Step(e.index);
    }
    ready_.clear();
}

void RoutineScheduler::Stop(const RoutineHandle& routine) {
    if (!IsRunning(routine)) return;
    Kill(routine.ref().index);
    Reap();
}

void RoutineScheduler::StopAll(Component* host) {
    if (!host) return;
    const uint32_t h = host->handle().ref().index;
    if (h >= hostHeads_.size()) return;
    // Kill only does bookkeeping (it unlinks the head); frames go in Reap.
    while (hostHeads_[h] != kNone) Kill(hostHeads_[h]);
    Reap();
}

void RoutineScheduler::Clear() {
    for (uint32_t i = 0; i < slots_.size(); ++i)
        if (slots_[i].state == State::Live) Kill(i);
    Reap();
    order_.clear();
    ready_.clear();
    std::fill(hostHeads_.begin(), hostHeads_.end(), kNone);
    persistentHost_ = {};
}

void RoutineScheduler::Kill(uint32_t index) {
    Slot& s = slots_[index];
    if (s.state != State::Live) return;
    s.state = State::Stopped;
    --running_;
    UnlinkHost(index);
    if (s.wait.kind == detail::RoutineWaitKind::Routine) UnlinkWaiter(index);
    ReleaseWaiters(index);
    if (!s.inStep) graveyard_.push_back(index);
}

void RoutineScheduler::Reap() {
    if (reaping_) return;  // the outer call picks up what this one was asked for
    reaping_ = true;
    while (!graveyard_.empty()) {
        uint32_t index = graveyard_.back();
        graveyard_.pop_back();
        Slot& s = slots_[index];
        Routine::CoroutineHandle coroutine = std::exchange(s.coroutine, {});
        s.state = State::Free;
        s.wait = {};
        if (++s.generation == 0) s.generation = 1;
        free_.push_back(index);
        // Locals' destructors run here and may stop or start routines.
        if (coroutine) coroutine.destroy();
    }
    reaping_ = false;
}

void RoutineScheduler::LinkHost(uint32_t index) {
    Slot& s = slots_[index];
    const uint32_t h = s.host.index;
    if (h >= hostHeads_.size()) hostHeads_.resize(size_t(h) + 1, kNone);
    s.hostPrev = kNone;
    s.hostNext = hostHeads_[h];
    if (s.hostNext != kNone) slots_[s.hostNext].hostPrev = index;
    hostHeads_[h] = index;
}

void RoutineScheduler::UnlinkHost(uint32_t index) {
    Slot& s = slots_[index];
    if (s.hostPrev != kNone) slots_[s.hostPrev].hostNext = s.hostNext;
    else if (hostHeads_[s.host.index] == index) hostHeads_[s.host.index] = s.hostNext;
    if (s.hostNext != kNone) slots_[s.hostNext].hostPrev = s.hostPrev;
    s.hostPrev = s.hostNext = kNone;
}

void RoutineScheduler::UnlinkWaiter(uint32_t index) {
    Slot& s = slots_[index];
    const SlotRef o = s.wait.other;
    if (o.index < slots_.size() && slots_[o.index].generation == o.generation) {
        uint32_t* link = &slots_[o.index].waiterHead;
        while (*link != kNone) {
            if (*link == index) {
                *link = s.nextWaiter;
                break;
            }
            link = &slots_[*link].nextWaiter;
        }
    }
    s.nextWaiter = kNone;
}

void RoutineScheduler::ReleaseWaiters(uint32_t index) {
    Slot& s = slots_[index];
    const SlotRef self{index, s.generation};
    uint32_t w = std::exchange(s.waiterHead, kNone);
    const size_t firstReady = ready_.size();
    while (w != kNone) {
        Slot& ws = slots_[w];
        const uint32_t next = std::exchange(ws.nextWaiter, kNone);
        if (ws.state == State::Live && ws.wait.kind == detail::RoutineWaitKind::Routine && ws.wait.other == self) {
            ws.wait.kind = detail::RoutineWaitKind::Released;
            // Inside the phase the waiter goes right after the step that ended
            // this routine; outside it, the phase picks it up in this frame.
            if (iterating_) ready_.push_back({w, ws.generation});
        }
        w = next;
    }
    // Several waiters of one routine go in start order, as the phase would take them.
    std::sort(ready_.begin() + std::ptrdiff_t(firstReady), ready_.end(),
              [this](const Entry& a, const Entry& b) { return slots_[a.index].serial < slots_[b.index].serial; });
}

}  // namespace engine
