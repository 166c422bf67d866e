#pragma once
// Runs routines that must outlive the component that asked for them; they
// end with the host's scene.
#include "bullets/qev_singleton_behaviour.h"
#include "engine/routine.h"

namespace game {

class QevRoutineHost : public QevSingletonBehaviour<QevRoutineHost> {
public:
    static constexpr const char* kTypeName = "QevRoutineHost";
    static engine::RoutineHandle StartIE(engine::Routine routine);
};

}  // namespace game
