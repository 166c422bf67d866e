#include "engine/routine.h"

namespace engine {
RoutineHandle RoutineScheduler::Start(Component*, Routine) { return {}; }
void RoutineScheduler::Stop(const RoutineHandle&) {}
void RoutineScheduler::StopAll(Component*) {}
void RoutineScheduler::ResumeAll(World&) {}
void RoutineScheduler::Clear() {}
}  // namespace engine
