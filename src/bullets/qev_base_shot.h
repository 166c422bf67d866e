#pragma once
// The base of every shot type: the settings all patterns share and the
// services they fire through (take a bullet from the pool, start it, schedule
// its release, report the end of a run, find the controller). The pattern
// itself is each derived type's Shot.
#include <cstdint>
#include <string>

#include "bullets/qev_behaviour.h"
#include "bullets/qev_util.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "engine/schema.h"

namespace game {

class QevBullet;
class QevShotCtrl;
class QevBulletSystem;

class QevBaseShot : public QevBehaviour {
public:
    static constexpr const char* kTypeName = "QevBaseShot";

    engine::ObjectHandle BulletPrefab{};
    int32_t BulletNum = 10;
    float BulletSpeed = 2.0f;
    float AccelerationSpeed = 0;
    float AccelerationTurn = 0;
    bool UsePauseAndResume = false;
    float PauseTime = 0;
    float ResumeTime = 0;
    bool InitialPooling = false;
    bool UseAutoRelease = false;
    float AutoReleaseTime = 10.0f;
    engine::ObjectHandle CallbackReceiver{};
    std::string CallbackMethod;

    static void Describe(engine::Schema& s);

    // Starts one run of the pattern.
    virtual void Shot() = 0;
    void SetShotCtrl(QevShotCtrl* ctrl);
    bool shooting() const { return shooting_; }

    void Awake() override;
    void OnDisable() override;

protected:
    QevShotCtrl* FindShotCtrl();
    // The plane bullets of this shot fly in: the controller's, else X_AND_Y.
    MoveAxis AxisMove();
    QevBullet* TakeBullet(engine::Vec3 position, engine::Quat rotation, bool forceInstantiate);
    void FireBullet(QevBullet* bullet, float speed, float angle, bool homing, engine::ObjectHandle homingTarget,
                    float homingAngleSpeed, bool wave, float waveSpeed, float waveRangeSize);
    // Takes the bullet TakeBullet gave: its object's first bullet, so no
    // search for it again.
    void ScheduleAutoRelease(QevBullet* bullet);
    void FinishShot();

    bool shooting_ = false;

private:
    friend class QevBulletSystem;
    engine::Handle<QevShotCtrl> shotCtrl_{};
    // Where the bullet batch keeps this shot's live _AutoReleaseTime.
    uint32_t releaseCell_ = 0xFFFFFFFFu;
    engine::Handle<QevBulletSystem> releaseSystem_{};
};

}  // namespace game
