/*
 * One endless routine does the work: wait for play, copy the current template, wait until the copy
 * has no children, destroy it, step to the next index. The manager and the copy are held as
 * handles and fetched again after each wait, since either may vanish while the routine is
 * suspended.
 */
#include "bullets/showcase/qev_emitter.h"

#include <cmath>

#include "bullets/showcase/qev_manager.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/transform.h"
#include "engine/world.h"

namespace game {

void QevEmitter::Describe(engine::Schema& s) { s.Field("_Waves", &QevEmitter::Waves); }

void QevEmitter::Start() { StartRoutine(EmitRoutine()); }

engine::Routine QevEmitter::EmitRoutine() {
    if (Waves.empty()) co_return;
    QevManager* found = QevManager::Find();
    if (!found) {
        engine::Log::Warning("[" + gameObject().name() + "] QevEmitter found no QevManager; it spawns nothing");
        co_return;
    }
    manager_ = found->HandleAs<QevManager>();
    engine::World& world = gameObject().world();
    // Waves that all come and go empty would spin here for ever; one round of
    // empty templates waits a frame instead.
    int32_t emptyInARow = 0;
    for (;;) {
        for (;;) {
            QevManager* manager = manager_.Get();
            // Ends the routine for good: a manager that appears later is not picked up.
            if (!manager) co_return;
            if (manager->IsPlaying()) break;
            co_await engine::NextFrame();
        }
        const engine::GameObject* wave = Waves[size_t(waveIndex_)].Get();
        if (wave) {
            engine::GameObject* copy =
                world.Instantiate(*wave, nullptr, engine::Pose{transform().position(), engine::Quat::Identity()});
            copy->SetParent(&gameObject(), true);
            currentWave_ = copy->handle();
            ++spawned_;
            emptyInARow = copy->childCount() > 0 ? 0 : emptyInARow + 1;
            while (engine::GameObject* c = currentWave_.Get()) {
                if (c->childCount() == 0) break;
                co_await engine::NextFrame();
            }
            // The copy may already have been destroyed from elsewhere during the wait, so it is
            // fetched once more.
            if (engine::GameObject* c = currentWave_.Get()) world.Destroy(c);
            currentWave_ = {};
        } else {
            ++emptyInARow;
        }
        const float n = float(Waves.size());
        const float t = float(waveIndex_ + 1);
        // Wraps the index: with 3 waves, index 1 gives 2, and index 2 gives 3 - 1 * 3 = 0.
        waveIndex_ = int32_t(t - std::floor(t / n) * n);
        // Missing templates count as empty too. With 3 waves, three empty passes in a row cost one
        // frame, while a copy with children resets the count.
        if (emptyInARow >= int32_t(Waves.size())) {
            emptyInARow = 0;
            co_await engine::NextFrame();
        }
    }
}

}  // namespace game
