/*
 * Jitters a target object about a stored rest position until the shake time runs out. Awake must
 * settle the target before OnEnable stores its position, and Update then writes that position each
 * frame, shaking or not. Anything else that moves the target is therefore overwritten.
 */
#include "shell/camera_shake.h"

#include "engine/game_object.h"
#include "engine/random.h"
#include "engine/schema.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "shell/scene_singleton.h"

namespace game {

namespace {
SceneSingleton<CameraShake> gShake;
}

void CameraShake::Describe(engine::Schema& s) {
    s.Field("shakeTarget", &CameraShake::shakeTarget)
        .Field("remainingTime", &CameraShake::remainingTime)
        .Field("magnitude", &CameraShake::magnitude)
        .Field("decayRate", &CameraShake::decayRate);
}

CameraShake* CameraShake::Instance() { return gShake.Get(); }

void CameraShake::Awake() {
    gShake.Set(this);
    if (!shakeTarget.Get()) shakeTarget = gameObject().handle();
}

void CameraShake::OnDestroy() {
    // A newer shake may have taken the slot, and destroying an older one must not clear it.
    if (gShake.Is(this)) gShake.Clear();
}

void CameraShake::OnEnable() {
    if (engine::GameObject* t = shakeTarget.Get()) restPosition_ = t->transform().localPosition();
}

void CameraShake::Vibrate(float time, float amount) {
    remainingTime = time;
    magnitude = amount;
}

void CameraShake::Update() {
    engine::GameObject* t = shakeTarget.Get();
    if (!t) return;
    if (remainingTime > 0) {
        // The offset is added to the rest position, not the current one, so the target can't
        // drift. With remainingTime 0.5, decayRate 2 and frames of 0.02 s, each frame takes off
        // 0.04, so 13 frames jitter and the 14th puts the target back.
        t->transform().SetLocalPosition(restPosition_ + engine::Random::InsideUnitSphere() * magnitude);
        remainingTime -= gameObject().world().time().deltaTime() * decayRate;
    } else {
        remainingTime = 0;
        t->transform().SetLocalPosition(restPosition_);
    }
}

}  // namespace game
