#pragma once
// Feeds the demo with waves, one at a time for as long as the scene runs: a
// copy of the current wave template under the emitter, kept until every
// child of it is gone, then the next template, round and round. It spawns
// only while the manager says play is under way; a wave in play stays until
// it is empty either way.
#include <cstdint>
#include <vector>

#include "bullets/qev_behaviour.h"
#include "engine/handle.h"
#include "engine/routine.h"
#include "engine/schema.h"

namespace game {

class QevManager;

class QevEmitter : public QevBehaviour {
public:
    static constexpr const char* kTypeName = "QevEmitter";
    static void Describe(engine::Schema& s);

    std::vector<engine::ObjectHandle> Waves;

    int32_t waveIndex() const { return waveIndex_; }
    // The copy in play, none between waves.
    engine::ObjectHandle currentWave() const { return currentWave_; }
    // Copies made so far.
    int32_t spawned() const { return spawned_; }

    void Start() override;

private:
    engine::Routine EmitRoutine();
    int32_t waveIndex_ = 0;
    engine::Handle<QevManager> manager_{};
    engine::ObjectHandle currentWave_{};
    int32_t spawned_ = 0;
};

}  // namespace game
