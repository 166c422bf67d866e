#pragma once
#include "../bullet_test_support.h"
#include "bullets/qev_shot_ctrl.h"

namespace bullettest {

// An enemy with a controller that does not start itself and one shot under it.
template <class Shot>
class ShotWorld : public BulletWorld {
protected:
    ShotWorld() {
        enemy = world.CreateObject("Enemy");
        ctrl = enemy->AddComponent<game::QevShotCtrl>();
        ctrl->StartOnAwake = false;
        shot = world.CreateObject("Shot", enemy)->template AddComponent<Shot>();
        shot->BulletPrefab = bulletTemplate->handle();
        receiver = world.CreateObject("Receiver")->template AddComponent<Receiver>();
        shot->CallbackReceiver = receiver->gameObject().handle();
        shot->CallbackMethod = "OnFinished";
        Step();
    }
    engine::GameObject* enemy;
    game::QevShotCtrl* ctrl;
    Shot* shot;
    Receiver* receiver;
};

}  // namespace bullettest
