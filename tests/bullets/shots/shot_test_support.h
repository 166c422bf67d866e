#pragma once
#include <cmath>
#include <functional>
#include <map>
#include <string>

#include "../bullet_test_support.h"
#include "bullets/qev_base_shot.h"
#include "bullets/qev_shot_ctrl.h"

namespace bullettest {

// One bullet as it left: the frame it was first seen flying in, and its
// facing, speed and place then.
struct Fired {
    uint64_t frame;
    float facing;
    float speed;
    engine::Vec3 position;
};

// Frames a pattern wait of `seconds` lasts at a fixed step: the wait adds the
// step once a frame, the first in the frame it starts, in single precision.
inline int WaitFrames(float seconds, float step) {
    float elapsed = 0;
    int frames = 0;
    while (elapsed < seconds) {
        elapsed += step;
        ++frames;
    }
    return frames;
}

// An enemy with a controller that does not start itself, a finish receiver,
// and shots added under the enemy; what the current shot fires is noted.
class FamilyWorld : public BulletWorld {
public:
    FamilyWorld() {
        enemy = world.CreateObject("Enemy");
        ctrl = enemy->AddComponent<game::QevShotCtrl>();
        ctrl->StartOnAwake = false;
        receiver = world.CreateObject("Receiver")->template AddComponent<Receiver>();
    }

    // A new shot under the enemy, firing copies of a template of its own so
    // that its bullets come as new copies, in firing order.
    template <class S>
    S* Add() {
        if (current) FreshTemplate();
        auto* s = world.CreateObject(S::kTypeName, enemy)->template AddComponent<S>();
        s->BulletPrefab = bulletTemplate->handle();
        s->CallbackReceiver = receiver->gameObject().handle();
        s->CallbackMethod = "OnFinished";
        current = s;
        fired.clear();
        seen_.clear();
        return s;
    }

    // Notes every bullet that has begun flying since the last call.
    void Collect() {
        for (engine::GameObject* o : Flying()) {
            if (seen_.count(o)) continue;
            seen_[o] = true;
            game::QevBulletSystem::FlightView v;
            EXPECT_TRUE(system().View(*o->GetComponent<game::QevBullet>(), v));
            fired.push_back({frame(), v.facing, v.speed, o->transform().position()});
        }
    }
    // Fires the current shot, then steps `frames` frames noting what leaves.
    void ShootAndStep(int frames) {
        current->Shot();
        Collect();
        for (int i = 0; i < frames; ++i) {
            Step();
            Collect();
        }
    }
    std::vector<float> Facings() const {
        std::vector<float> out;
        for (const Fired& f : fired) out.push_back(f.facing);
        return out;
    }
    std::vector<float> Speeds() const {
        std::vector<float> out;
        for (const Fired& f : fired) out.push_back(f.speed);
        return out;
    }
    // Bullets per frame that fired any, as (frames after the Shot call, count).
    std::vector<std::pair<int, int>> Volleys(uint64_t shotFrame) const {
        std::map<int, int> m;
        for (const Fired& f : fired) ++m[int(f.frame - shotFrame)];
        return {m.begin(), m.end()};
    }
    // The current shot again, on a fresh template and with nothing noted.
    void ClearFired() {
        for (auto* o : Flying()) o->SetActive(false);
        FreshTemplate();
        current->BulletPrefab = bulletTemplate->handle();
        fired.clear();
        seen_.clear();
    }

    engine::GameObject* enemy;
    game::QevShotCtrl* ctrl;
    Receiver* receiver;
    game::QevBaseShot* current = nullptr;
    std::vector<Fired> fired;

private:
    void FreshTemplate() {
        bulletTemplate = world.CreateTemplateObject("EnemyBullet");
        bulletTemplate->AddComponent<game::QevBullet>();
    }
    std::map<engine::GameObject*, bool> seen_;
};

// One shot of the given type under the enemy, as `shot`.
template <class Shot>
class ShotWorld : public FamilyWorld {
protected:
    ShotWorld() {
        shot = Add<Shot>();
        Step();
    }
    Shot* shot;
};

// Angles compared within single-precision noise.
inline void ExpectAngles(const std::vector<float>& got, const std::vector<float>& want, const std::string& what) {
    ASSERT_EQ(got.size(), want.size()) << what;
    for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-3f) << what << " bullet " << i;
}

}  // namespace bullettest
