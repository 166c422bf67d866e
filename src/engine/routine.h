#pragma once
// Routines: C++20 coroutines hosted by a component, resumed once per frame
// after the per-frame hooks.
//
//   engine::Routine Blink(engine::ObjectHandle target) {
//       for (int i = 0; i < 3; ++i) {
//           if (auto* o = target.Get()) o->SetActive(!o->activeSelf());
//           co_await engine::WaitSeconds(0.25f);
//       }
//   }
//   handle_ = StartRoutine(Blink(gameObject().handle()));
//
// A Routine is lazy: making one runs nothing. Starting it on a host runs its
// first step inside the start call, up to its first wait. The host's lifetime
// bounds the routine: disabling the component, deactivating its object or
// destroying it stops the routine for good.
//
// A member-function routine keeps `this`: start it on its own component, so
// the two die together. A coroutine lambda reads its captures from the lambda
// object, which is usually gone long before the routine: pass what it needs
// as parameters instead (parameters are copied into the coroutine frame).
// Across waits, hold other objects by handle, never by pointer.
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/handle.h"

namespace engine {

class World;
class Component;
class RoutineScheduler;

namespace detail {
enum class RoutineWaitKind : uint8_t {
    None,         // not waiting (running, or suspended on something foreign)
    NextFrame,
    Seconds,      // scaled game time
    RealSeconds,  // unscaled time
    Until,        // a predicate, tested once per frame
    Routine,      // another routine's end
    Released,     // the awaited routine ended: resume at the next chance
};

// What a routine is suspended on. Written by the wait objects into the
// promise; the scheduler copies it into its own dense slot after each step.
struct RoutineWaitState {
    RoutineWaitKind kind = RoutineWaitKind::None;
    float seconds = 0;
    bool (*test)(void*) = nullptr;  // Until: the awaiter lives in the coroutine frame
    void* context = nullptr;
    SlotRef other{};  // Routine: the awaited routine's slot
};
}  // namespace detail

class Routine {
public:
    struct promise_type {
        detail::RoutineWaitState wait;

        Routine get_return_object() noexcept {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        // The scheduler frees finished frames itself, after the step returns.
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept;

        // Frames come from size-class free lists, so steady start/stop cycles
        // reuse memory instead of going to the heap each time.
        static void* operator new(std::size_t size);
        static void operator delete(void* p, std::size_t size) noexcept;
    };
    using CoroutineHandle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& other) noexcept
        : coroutine_(std::exchange(other.coroutine_, {})), spent_(std::exchange(other.spent_, true)) {}
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    // Holds a coroutine that has not been started yet.
    bool startable() const { return bool(coroutine_); }

private:
    friend class RoutineScheduler;
    explicit Routine(CoroutineHandle h) : coroutine_(h) {}
    CoroutineHandle coroutine_{};
    bool spent_ = false;  // its coroutine was handed on (started or moved away)
};

// A generation-checked reference to a started routine. Reads as not running
// once the routine finished or was stopped; a stale handle is harmless.
class RoutineHandle {
public:
    RoutineHandle() = default;
    // Resolves through the current world.
    bool IsRunning() const;
    bool IsNone() const { return ref_.IsNone(); }
    SlotRef ref() const { return ref_; }
    bool operator==(const RoutineHandle&) const = default;

private:
    friend class RoutineScheduler;
    explicit RoutineHandle(SlotRef ref) : ref_(ref) {}
    SlotRef ref_{};
};

// --- waits ------------------------------------------------------------------
// Each is used as `co_await engine::WaitSeconds(1)` inside a Routine.

// Resumes at the next frame's routine phase.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::CoroutineHandle h) const noexcept {
        h.promise().wait = {.kind = detail::RoutineWaitKind::NextFrame};
    }
    void await_resume() const noexcept {}
};

// Scaled game time: ends on the first frame at which the scaled deltas summed
// since the wait began reach `seconds`. Never ends while time is frozen.
struct WaitSeconds {
    explicit WaitSeconds(float s) : seconds(s) {}
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::CoroutineHandle h) const noexcept {
        h.promise().wait = {.kind = detail::RoutineWaitKind::Seconds, .seconds = seconds};
    }
    void await_resume() const noexcept {}
};

// Unscaled time: runs on while the time scale is 0 (pause menus, fades).
struct WaitRealSeconds {
    explicit WaitRealSeconds(float s) : seconds(s) {}
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::CoroutineHandle h) const noexcept {
        h.promise().wait = {.kind = detail::RoutineWaitKind::RealSeconds, .seconds = seconds};
    }
    void await_resume() const noexcept {}
};

// Goes on at once if the predicate already holds, else tests it once per
// frame in the routine phase. The predicate is stored here, in the coroutine
// frame, so waiting costs no allocation.
template <class Pred>
struct WaitUntil {
    explicit WaitUntil(Pred p) : pred(std::move(p)) {}
    Pred pred;
    static bool Test(void* self) { return bool(static_cast<WaitUntil*>(self)->pred()); }
    bool await_ready() { return bool(pred()); }
    void await_suspend(Routine::CoroutineHandle h) noexcept {
        h.promise().wait = {.kind = detail::RoutineWaitKind::Until, .test = &WaitUntil::Test, .context = this};
    }
    void await_resume() const noexcept {}
};
template <class Pred>
WaitUntil(Pred) -> WaitUntil<Pred>;

// The mirror image: waits as long as the predicate holds.
template <class Pred>
struct WaitWhile {
    explicit WaitWhile(Pred p) : pred(std::move(p)) {}
    Pred pred;
    static bool Test(void* self) { return !static_cast<WaitWhile*>(self)->pred(); }
    bool await_ready() { return !pred(); }
    void await_suspend(Routine::CoroutineHandle h) noexcept {
        h.promise().wait = {.kind = detail::RoutineWaitKind::Until, .test = &WaitWhile::Test, .context = this};
    }
    void await_resume() const noexcept {}
};
template <class Pred>
WaitWhile(Pred) -> WaitWhile<Pred>;

// `co_await handle` (or `co_await StartRoutine(...)`) waits for another
// routine to finish or be stopped; the waiter resumes in the same frame.
struct RoutineAwaiter {
    RoutineHandle routine;
    bool await_ready() const { return !routine.IsRunning(); }
    void await_suspend(Routine::CoroutineHandle h) const noexcept {
        h.promise().wait = {.kind = detail::RoutineWaitKind::Routine, .other = routine.ref()};
    }
    void await_resume() const noexcept {}
};
inline RoutineAwaiter operator co_await(RoutineHandle routine) { return RoutineAwaiter{routine}; }

// --- the scheduler ----------------------------------------------------------

// Owned by the world. Routines live in dense slots, resumed in start order.
class RoutineScheduler {
public:
    RoutineScheduler() = default;
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs the first step now. Refused (with a warning, returning a none
    // handle) for a routine already started, an empty one, or a host that is
    // disabled or on an inactive object.
    RoutineHandle Start(Component* host, Routine routine);
    // Safe from anywhere, the routine's own step included: a step in progress
    // finishes, the routine never resumes, and its frame is freed once no step
    // of it is running.
    void Stop(const RoutineHandle& routine);
    void StopAll(Component* host);
    // Whether routines run on the component in that slot: most components
    // never host one, and disabling them need not call StopAll.
    bool Hosts(SlotRef component) const {
        return component.index < hostHeads_.size() && hostHeads_[component.index] != kNone;
    }
    // The routine phase of a frame.
    void ResumeAll(World& world);
    // Stops everything (world teardown).
    void Clear();

    bool IsRunning(const RoutineHandle& routine) const;
    size_t runningCount() const { return running_; }

    // Where RoutineHost keeps the world's persistent host.
    Handle<Component> persistentHost() const { return persistentHost_; }
    void SetPersistentHost(Handle<Component> host) { persistentHost_ = host; }

private:
    static constexpr uint32_t kNone = 0xffffffffu;
    enum class State : uint8_t { Free, Live, Stopped };
    struct Slot {
        Routine::CoroutineHandle coroutine{};
        SlotRef host{};
        uint32_t generation = 1;
        State state = State::Free;
        bool inStep = false;
        // This host's routines, as a list through the slots.
        uint32_t hostPrev = kNone, hostNext = kNone;
        // Routines awaiting this one, and the next one awaiting the same.
        uint32_t waiterHead = kNone, nextWaiter = kNone;
        detail::RoutineWaitState wait;
        uint64_t serial = 0;     // start order
        uint64_t waitFrame = 0;  // frame in which the current wait began
        double elapsed = 0;      // seconds summed since then
    };
    struct Entry {
        uint32_t index;
        uint32_t generation;
    };

    uint32_t Allocate();
    void Step(uint32_t index);
    bool Due(uint32_t index, uint64_t frame, float delta, float unscaledDelta);
    void DrainReady();
    void Kill(uint32_t index);
    void Reap();
    void LinkHost(uint32_t index);
    void UnlinkHost(uint32_t index);
    void UnlinkWaiter(uint32_t index);
    void ReleaseWaiters(uint32_t index);
    uint64_t frameNow() const;

    std::vector<Slot> slots_;
    std::vector<uint32_t> free_;
    std::vector<Entry> order_;       // start order; dead entries compacted after each phase
    std::vector<Entry> ready_;       // waiters released during the phase, resumed at once
    std::vector<uint32_t> graveyard_;  // stopped, frame not yet freed
    std::vector<uint32_t> hostHeads_;  // by component slot index
    World* world_ = nullptr;         // the world that owns this scheduler
    size_t running_ = 0;
    uint64_t nextSerial_ = 1;
    bool iterating_ = false;
    bool reaping_ = false;
    Handle<Component> persistentHost_{};
};

}  // namespace engine
