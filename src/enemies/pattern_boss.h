#pragma once
// The pattern bosses: they wander between random points of the upper field
// firing their moving pattern (goShotList[0]) and fire their standing
// pattern (goShotList[1]) while they pause. The shot controllers on those
// objects are started and stopped only from here.
#include <vector>

#include "enemies/boss_common.h"
#include "engine/handle.h"

namespace game {

class QevShotCtrl;

template <class Base>
class PatternBoss : public BossCommon<Base> {
public:
    std::vector<engine::ObjectHandle> goShotList;
    engine::Handle<QevShotCtrl> currentShot{};

    // Stops the running pattern and starts pattern k (none when entry k is
    // missing or carries no controller).
    void Shoot(int k);
    void Move();
    void OnArrived();
    // Opens with the class's opening pattern and wanders after 2 to 5 s.
    virtual void StartFight();

    void Update() override;

protected:
    static void DescribePattern(engine::Schema& s);
    void CheckTemplate() const override;
    void StopAttacks() override;
    // Keys 1 and 2 switch patterns by hand (a debugging aid of some bosses).
    virtual bool KeySwitch() const { return false; }
    // The first move, after a delay.
    void ScheduleMove(float delay);
};

}  // namespace game
