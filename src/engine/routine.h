#pragma once
// STUB: to be completed (C++20 coroutine routines).
#include <coroutine>
#include <cstdint>

#include "engine/handle.h"

namespace engine {

class World;
class Component;

class Routine {
public:
    struct promise_type;
    Routine() = default;
};

class RoutineHandle {
public:
    bool IsRunning() const { return false; }
};

class RoutineScheduler {
public:
    RoutineHandle Start(Component* host, Routine routine);
    void Stop(const RoutineHandle& routine);
    void StopAll(Component* host);
    void ResumeAll(World& world);
    void Clear();
};

}  // namespace engine
