#pragma once
// Removes an effect once its particles are done: checked every whole second
// of game time after each enable, so at most a second late and never sooner
// than a second after the effect appeared.
#include "bullets/qev_behaviour.h"
#include "engine/routine.h"

namespace game {

class QevAutoDespawnParticle : public QevBehaviour {
public:
    static constexpr const char* kTypeName = "QevAutoDespawnParticle";
    static constexpr float kCheckInterval = 1.0f;

    void OnEnable() override;

private:
    engine::Routine DespawnCheckRoutine();
};

}  // namespace game
