/*
 * Gives each test a fresh world in which bullets fly only as far as the test steps it. The fixture
 * builds an inactive-by-pool source template, tests fire copies of it through shots, and Step
 * advances frames so that the results can be read from the pool and the bullet system. Pool, timer
 * and bullet system are reached through their Instance() calls, while the world and log belong to
 * the fixture.
 */
#pragma once
// A world with a pattern timer, a bullet template and frame stepping for the
// bullet-pattern tests.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bullets/qev_bullet.h"
#include "bullets/qev_bullet_system.h"
#include "bullets/qev_object_pool.h"
#include "bullets/qev_timer.h"
#include "engine/collider2d.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/schema.h"
#include "engine/world.h"

namespace bullettest {

// Records the finish callback of a shot.
struct Receiver : engine::Component {
    static constexpr const char* kTypeName = "Receiver";
    int finished = 0;
    std::vector<uint64_t> frames;
    void OnFinished() {
        ++finished;
        frames.push_back(engine::World::Current().time().frameCount());
    }
    static void Describe(engine::Schema& s) { s.Message("OnFinished", &Receiver::OnFinished); }
};

class BulletWorld : public ::testing::Test {
protected:
    BulletWorld() {
        timer = &game::QevTimer::Instance();
        bulletTemplate = world.CreateTemplateObject("EnemyBullet");
        bulletTemplate->AddComponent<game::QevBullet>();
        auto* collider = bulletTemplate->AddComponent<engine::CircleCollider2D>();
        collider->SetRadius(0.1f);
        collider->SetIsTrigger(true);
    }

    // Reads dt on each call, so a test picks its frame length by assigning dt first; Step(3) at
    // 0.25 advances 0.75 seconds.
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world.Frame(dt);
    }
    uint64_t frame() const { return world.time().frameCount(); }

    game::QevBulletSystem& system() { return game::QevBulletSystem::Instance(); }
    game::QevObjectPool& pool() { return game::QevObjectPool::Instance(); }
    // Lists copies of bulletTemplate alone, flying or idle; copies of another template need their
    // own PooledObjects call.
    std::vector<engine::GameObject*> Pooled() { return pool().PooledObjects(*bulletTemplate); }
    std::vector<engine::GameObject*> Flying() {
        std::vector<engine::GameObject*> out;
        for (engine::GameObject* o : Pooled())
            if (o->activeSelf()) out.push_back(o);
        return out;
    }
    float FacingOf(engine::GameObject* o) {
        game::QevBulletSystem::FlightView view;
        // A failed lookup is recorded without ending the test, and the object must carry a
        // QevBullet because the pointer is dereferenced.
        EXPECT_TRUE(system().View(*o->GetComponent<game::QevBullet>(), view));
        return view.facing;
    }
    std::vector<float> FacingsOf(const std::vector<engine::GameObject*>& objects) {
        std::vector<float> out;
        for (auto* o : objects) out.push_back(FacingOf(o));
        return out;
    }

    engine::World world;
    engine::LogCapture log;
    float dt = 0.02f;
    game::QevTimer* timer = nullptr;
    engine::GameObject* bulletTemplate = nullptr;
};

inline int CountText(const engine::LogCapture& log, const std::string& text) {
    // Counts whole-message matches, so a message that merely contains the text adds nothing.
    int n = 0;
    for (const auto& m : log.messages())
        if (m.message == text) ++n;
    return n;
}

}  // namespace bullettest
