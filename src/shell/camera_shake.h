#pragma once
// Shakes the camera (or any object) for a moment: while time is left the
// target jitters about its rest position, and otherwise it is held there.
// The time runs down decayRate times faster than game time, so a shake of
// time t lasts t / decayRate seconds.
#include "engine/component.h"
#include "engine/handle.h"
#include "engine/math.h"

namespace engine {
class Schema;
}

namespace game {

class CameraShake : public engine::Component {
public:
    static constexpr const char* kTypeName = "CameraShake";
    static void Describe(engine::Schema& s);

    // The last one created; nullptr when there is none (nothing shakes).
    static CameraShake* Instance();

    // None: the component's own object.
    engine::ObjectHandle shakeTarget{};
    float remainingTime = 0;
    float magnitude = 0.4f;
    float decayRate = 2.0f;

    // Replaces a running shake; shakes do not add up.
    void Vibrate(float time, float amount);
    void StopVibrate() { remainingTime = 0; }

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

private:
    engine::Vec3 restPosition_{};
};

}  // namespace game
