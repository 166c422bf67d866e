#pragma once
// Every bullet of the pattern engine carries one. A shot places the bullet
// and calls Shot once with the whole flight; from then on the bullet batch
// (QevBulletSystem) steers and moves it once per frame in pattern time until
// its object is deactivated, which is how a bullet returns to the pool.
#include <cstdint>

#include "bullets/qev_behaviour.h"
#include "bullets/qev_util.h"
#include "engine/handle.h"

namespace game {

class QevBulletSystem;

// Final, so that a component is a bullet exactly when it carries the
// bullet's type record: Find tells one apart without a dynamic_cast.
class QevBullet final : public QevBehaviour {
public:
    static constexpr const char* kTypeName = "QevBullet";

    // The object's bullet, as GetComponent<QevBullet> would find it.
    static QevBullet* Find(const engine::GameObject& object);

    // Starts the flight; the first turn and move happen inside this call.
    // Ignored while already flying, and on a bullet whose object is not
    // active in the hierarchy.
    void Shot(float speed, float angle, float accelerationSpeed, float accelerationTurn, bool homing,
              engine::ObjectHandle homingTarget, float homingAngleSpeed, bool wave, float waveSpeed,
              float waveRangeSize, bool pauseAndResume, float pauseTime, float resumeTime, MoveAxis moveAxis);

    bool Shooting() const { return shooting_; }
    // Changes whenever the bullet returns to the pool, so whatever waits on
    // one flight (its auto release) can tell a later flight apart.
    uint32_t flight() const { return flight_; }

    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class QevBulletSystem;
    static constexpr uint32_t kNoPlace = 0xFFFFFFFFu;
    bool shooting_ = false;
    uint32_t flight_ = 0;
    // The bullet's place in the batch's columns, kept between flights.
    uint32_t batchIndex_ = kNoPlace;
    engine::Handle<QevBulletSystem> system_{};
};

}  // namespace game
