#pragma once
// The player's volley builder. Each volley gathers as many bullets as the
// weapon level allows (twelve in power mode), reusing the spent ones that
// wait inactive at the front of its children, and lays them out by a fixed
// table per weapon kind and level: where each starts next to the gun, its
// angle, speed and damage factor. Its children are the pool, so steady
// firing makes no new objects once enough spares exist.
#include <cstdint>
#include <span>
#include <vector>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "engine/schema.h"
#include "shell/event_id.h"

namespace game {

class Bullet;

class BulletManager : public engine::Component {
public:
    static constexpr const char* kTypeName = "BulletManager";
    static void Describe(engine::Schema& s);

    static constexpr int32_t kMaxVolley = 12;

    // One armed bullet of a layout.
    struct Shot {
        engine::Vec2 offset{};
        float angle = 0;
        float factor = 1;
        float speed = 8;
        constexpr bool operator==(const Shot&) const = default;
    };

    // Bullet templates; the first is the one copied.
    std::vector<engine::Handle<Bullet>> prbBullet;

    // The recorded manager while it lives, else the first active one in the
    // scene; nullptr when there is none.
    static BulletManager* Instance();

    // The armed bullets of a volley of n of that kind, in volley order. A
    // volley above twelve uses the twelve layout; kinds without a table and
    // n below 1 arm nothing.
    static std::span<const Shot> Layout(BulletKind kind, int32_t n);

    void Fire();

    void Awake() override;
    void OnDestroy() override;

private:
    // Reused by every volley; grows only when the weapon level does.
    std::vector<Bullet*> volley_;
    bool warnedNoTemplate_ = false;
};

}  // namespace game
