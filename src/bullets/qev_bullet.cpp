/*
 * Starts a bullet's flight and cleans up after it, leaving the movement to the bullet batch. Shot
 * packs the flight's settings into a Launch and adds the bullet to the batch; disabling ends the
 * flight but keeps the bullet's place there, and destruction gives the place up.
 */
#include "bullets/qev_bullet.h"

#include "bullets/qev_bullet_system.h"
#include "engine/routine.h"
#include "engine/transform.h"
#include "engine/world.h"

namespace game {

// Compares the address of the type record and returns the first match, or null when the object has
// no bullet.
QevBullet* QevBullet::Find(const engine::GameObject& object) {
    const engine::ComponentType* type = &engine::TypeOf<QevBullet>();
    for (engine::Component* c : object.components())
        if (&c->type() == type) return static_cast<QevBullet*>(c);
    return nullptr;
}

void QevBullet::Shot(float speed, float angle, float accelerationSpeed, float accelerationTurn, bool homing,
                     engine::ObjectHandle homingTarget, float homingAngleSpeed, bool wave, float waveSpeed,
                     float waveRangeSize, bool pauseAndResume, float pauseTime, float resumeTime,
                     MoveAxis moveAxis) {
    if (shooting_) return;
    // A flight on an inactive bullet would never be stepped nor reset.
    if (!gameObject().activeInHierarchy() || !isActiveAndEnabled()) return;
    shooting_ = true;
    QevBulletSystem::Launch launch;
    launch.speed = speed;
    launch.angle = angle;
    launch.accelerationSpeed = accelerationSpeed;
    launch.accelerationTurn = accelerationTurn;
    launch.homing = homing;
    launch.homingTarget = homingTarget;
    launch.homingAngleSpeed = homingAngleSpeed;
    launch.wave = wave;
    launch.waveSpeed = waveSpeed;
    launch.waveRangeSize = waveRangeSize;
    launch.pauseAndResume = pauseAndResume;
    launch.pauseTime = pauseTime;
    launch.resumeTime = resumeTime;
    launch.moveAxis = moveAxis;
    QevBulletSystem::Instance().Add(*this, launch);
}

void QevBullet::OnDisable() {
    if (batchIndex_ != kNoPlace)
        if (QevBulletSystem* system = engine::World::Resolve(system_)) system->Remove(*this);
    // The world stopped this bullet's routines just before this hook; only
    // one started since would still be running.
    engine::RoutineScheduler& routines = gameObject().world().routines();
    if (routines.Hosts(handle().ref())) StopAllRoutines();
    // Reset after the batch has let go of the bullet, so the next flight starts from a neutral
    // local pose.
    transform().SetLocalPosition({0, 0, 0});
    transform().SetLocalRotation(engine::Quat::Identity());
    shooting_ = false;
    // Makes releases still waiting on the old flight stale: one noted for flight 4 finds 5 and is
    // dropped.
    ++flight_;
}

void QevBullet::OnDestroy() {
    if (batchIndex_ != kNoPlace)
        if (QevBulletSystem* system = engine::World::Resolve(system_)) system->Forget(*this);
}

}  // namespace game
