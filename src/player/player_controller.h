#pragma once
// The player ship. What the shell asks of it: bring it back into play
// (OnInit), restart its automatic fire after a weapon change, and the dead
// and maximum-power flags. Steering, hits and the guns come with the ship's
// own controls.
#include "engine/component.h"
#include "engine/handle.h"
#include "engine/schema.h"

namespace game {

class PlayerController : public engine::Component {
public:
    static constexpr const char* kTypeName = "PlayerController";
    static void Describe(engine::Schema& s);

    static constexpr float kStartY = -8.0f;
    static constexpr float kPlayY = -4.0f;
    static constexpr float kFlyInSeconds = 2.0f;
    static constexpr float kMaxPowerSeconds = 5.0f;

    // True while the ship is dead.
    static inline bool isDie = false;

    bool isMaxBullet = false;
    engine::ObjectHandle fxPower;

    // Requests PLAY, wakes the ship and flies it in from below.
    void OnInit();
    void RestartFiring();

    // The period of the automatic fire now running; 0 before the first start.
    float firePeriod() const { return firePeriod_; }

private:
    void Fire() {}  // the guns arrive with the ship's weapons
    void EndMaxPower();
    float firePeriod_ = 0;
};

}  // namespace game
