#pragma once
// The demo's enemy ship: flies down its own down axis at its ship's speed,
// may stop once below a height, flashes "Damage" on a hit it survives, and
// scores its points and explodes when its hit points run out.
#include <cstdint>

#include "bullets/qev_behaviour.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "engine/schema.h"

namespace game {

class QevSpaceship;

class QevEnemy : public QevBehaviour {
public:
    static constexpr const char* kTypeName = "QevEnemy";
    static constexpr const char* NAME_PLAYER_BULLET = "PlayerBullet";
    static constexpr const char* kDamageTrigger = "Damage";
    static void Describe(engine::Schema& s);

    int32_t Hp = 1;
    int32_t Point = 100;
    bool UseStop = false;
    float StopPoint = 2;
    engine::Handle<QevSpaceship> spaceship{};

    void Move(engine::Vec2 direction);

    void Start() override;
    void Update() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;

private:
    // Set when it is destroyed: a second bullet in the same contact pass
    // must not score it again.
    bool destroyed_ = false;
};

}  // namespace game
