/*
 * Carries bullets from the pool into flight and back on behalf of the shot patterns. A bullet goes
 * through TakeBullet, FireBullet and ScheduleAutoRelease in that order: one already flying can
 * have its release timed by the bullet batch, while any other falls back to a routine here. The
 * controller is looked up when first needed and kept as a handle, and it supplies the plane the
 * bullets fly in.
 */
#include "bullets/qev_base_shot.h"

#include <vector>

#include "bullets/qev_bullet.h"
#include "bullets/qev_bullet_system.h"
#include "bullets/qev_object_pool.h"
#include "bullets/qev_routine_host.h"
#include "bullets/qev_shot_ctrl.h"
#include "bullets/qev_timer.h"
#include "engine/log.h"

namespace game {

// The names differ from the members by a leading underscore. Run-time state, such as shooting_ and
// the controller handle, stays out of the schema.
void QevBaseShot::Describe(engine::Schema& s) {
    s.Field("_BulletPrefab", &QevBaseShot::BulletPrefab)
        .Field("_BulletNum", &QevBaseShot::BulletNum)
        .Field("_BulletSpeed", &QevBaseShot::BulletSpeed)
        .Field("_AccelerationSpeed", &QevBaseShot::AccelerationSpeed)
        .Field("_AccelerationTurn", &QevBaseShot::AccelerationTurn)
        .Field("_UsePauseAndResume", &QevBaseShot::UsePauseAndResume)
        .Field("_PauseTime", &QevBaseShot::PauseTime)
        .Field("_ResumeTime", &QevBaseShot::ResumeTime)
        .Field("_InitialPooling", &QevBaseShot::InitialPooling)
        .Field("_UseAutoRelease", &QevBaseShot::UseAutoRelease)
        .Field("_AutoReleaseTime", &QevBaseShot::AutoReleaseTime)
        .Field("_CallbackReceiver", &QevBaseShot::CallbackReceiver)
        .Field("_CallbackMethod", &QevBaseShot::CallbackMethod);
}

// Fills the pool ahead of the first run. With BulletNum at 10 it takes up to ten bullets; zero or
// less takes none, and an unset prefab logs a warning per attempt.
void QevBaseShot::Awake() {
    if (!InitialPooling) return;
    std::vector<engine::ObjectHandle> made;
    for (int32_t i = 0; i < BulletNum; ++i)
        if (QevBullet* bullet = TakeBullet({0, 0, 0}, engine::Quat::Identity(), true))
            made.push_back(bullet->gameObject().handle());
    // Given back after the whole loop, so that no bullet released here can be handed out again to
    // a later turn of it.
    QevObjectPool& pool = QevObjectPool::Instance();
    for (const engine::ObjectHandle& h : made)
        if (engine::GameObject* o = h.Get()) pool.ReleaseGameObject(o, false);
}

void QevBaseShot::OnDisable() { shooting_ = false; }

void QevBaseShot::SetShotCtrl(QevShotCtrl* ctrl) {
    shotCtrl_ = ctrl ? ctrl->HandleAs<QevShotCtrl>() : engine::Handle<QevShotCtrl>{};
}

// A controller found once is kept while it lives, even if the shot moves to another parent. A
// failed search is not remembered and runs again on the next call.
QevShotCtrl* QevBaseShot::FindShotCtrl() {
    if (QevShotCtrl* ctrl = shotCtrl_.Get()) return ctrl;
    if (QevShotCtrl::instances() == 0) {
        shotCtrl_ = {};
        return nullptr;
    }
    QevShotCtrl* ctrl = gameObject().GetComponentInParent<QevShotCtrl>();
    shotCtrl_ = ctrl ? ctrl->HandleAs<QevShotCtrl>() : engine::Handle<QevShotCtrl>{};
    return ctrl;
}

MoveAxis QevBaseShot::AxisMove() {
    QevShotCtrl* ctrl = FindShotCtrl();
    return ctrl ? ctrl->AxisMove : MoveAxis::X_AND_Y;
}

QevBullet* QevBaseShot::TakeBullet(engine::Vec3 position, engine::Quat rotation, bool forceInstantiate) {
    engine::GameObject* prefab = engine::World::Resolve(BulletPrefab);
    if (!prefab) {
        engine::Log::Warning("Cannot generate a bullet because BulletPrefab is not set.");
        return nullptr;
    }
    engine::GameObject* object = QevObjectPool::Instance().GetGameObject(prefab, position, rotation, forceInstantiate);
    if (!object) return nullptr;
    if (QevBullet* bullet = QevBullet::Find(*object)) return bullet;
    // The prefab carried no bullet component, so the object gets one now.
    return object->AddComponent<QevBullet>();
}

void QevBaseShot::FireBullet(QevBullet* bullet, float speed, float angle, bool homing,
                             engine::ObjectHandle homingTarget, float homingAngleSpeed, bool wave, float waveSpeed,
                             float waveRangeSize) {
    if (!bullet) return;
    bullet->Shot(speed, angle, AccelerationSpeed, AccelerationTurn, homing, homingTarget, homingAngleSpeed, wave,
                 waveSpeed, waveRangeSize, UsePauseAndResume, PauseTime, ResumeTime, AxisMove());
}

namespace {
// The release of an object that is not a flying bullet: it follows the
// object's time in the pool, ending when the object leaves it.
engine::Routine ReleaseLater(engine::ObjectHandle object, engine::Handle<QevBullet> bullet, uint32_t flight,
                             engine::Handle<QevBaseShot> shot, float releaseTime) {
    // Age grows by pattern time from the frame after the start. With a release time of 0.05 and
    // deltas of 0.02 it reads 0, 0.02, 0.04, 0.06, so the release comes on the third frame.
    float age = 0;
    for (;;) {
        engine::GameObject* o = object.Get();
        if (!o || !o->activeInHierarchy()) co_return;
        // The object may have been pooled and fired again since the last check; releasing it now
        // would cut short a flight this routine was not started for.
        if (QevBullet* b = bullet.Get(); b && b->flight() != flight) co_return;
        // Follows changes to the shot's setting while the shot exists; afterwards the last value
        // read still applies.
        if (QevBaseShot* s = shot.Get()) releaseTime = s->AutoReleaseTime;
        if (age >= releaseTime) {
            QevObjectPool::Instance().ReleaseGameObject(o, false);
            co_return;
        }
        co_await engine::NextFrame{};
        age += QevTimer::Instance().DeltaTime();
    }
}
}  // namespace

void QevBaseShot::ScheduleAutoRelease(QevBullet* bullet) {
    // Written as a negated comparison so that NaN is refused along with negative times.
    if (!UseAutoRelease || !(AutoReleaseTime >= 0)) return;
    if (!bullet) return;
    engine::GameObject* bulletObject = &bullet->gameObject();
    if (!bulletObject->activeInHierarchy()) return;
    // A time of zero releases the bullet within this call.
    if (0 >= AutoReleaseTime) {
        QevObjectPool::Instance().ReleaseGameObject(bulletObject, false);
        return;
    }
    if (bullet->Shooting() && QevBulletSystem::Instance().AttachRelease(*bullet, *this)) return;
    QevRoutineHost::StartIE(ReleaseLater(bulletObject->handle(), bullet->HandleAs<QevBullet>(), bullet->flight(),
                                         HandleAs<QevBaseShot>(), AutoReleaseTime));
}

// An empty method name or a receiver that is gone sends no message, and the run still ends.
void QevBaseShot::FinishShot() {
    if (!CallbackMethod.empty())
        if (engine::GameObject* receiver = CallbackReceiver.Get()) receiver->SendMessage(CallbackMethod);
    shooting_ = false;
}

}  // namespace game
