#pragma once
// A host for routines that must outlive the component that asked for them
// (a fade that runs across a scene change, a reward sequence after its popup
// closed). The persistent host is one object kept across scene loads.
#include "engine/component.h"
#include "engine/routine.h"

namespace engine {

class RoutineHost : public Component {
public:
    static constexpr const char* kTypeName = "RoutineHost";

    // The world's persistent host, made on first use (a root object kept
    // across scene loads). Woken up again if someone deactivated it.
    static RoutineHost& Persistent(World& world);
};

// Starts `routine` on the world's persistent host. The routine must not keep
// pointers into the component that asked for it: pass handles.
RoutineHandle StartPersistentRoutine(World& world, Routine routine);

}  // namespace engine
