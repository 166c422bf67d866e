/*
 * Moves the routine into the singleton host, which starts it.
 */
#include "bullets/qev_routine_host.h"

namespace game {

engine::RoutineHandle QevRoutineHost::StartIE(engine::Routine routine) {
    return Instance().StartRoutine(std::move(routine));
}

}  // namespace game
