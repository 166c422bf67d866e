#pragma once
// The demo's player ship. It fires from the pool on a fixed period and moves
// at its ship's speed: on a touch screen in the direction the finger moved
// since the last frame (it does not jump to the finger), elsewhere by the
// arrow keys. It stays inside the camera's view when the manager fits the
// field to it, else inside the background's rectangle. One touch of an enemy
// or an enemy bullet ends the game.
#include "bullets/qev_behaviour.h"
#include "bullets/qev_util.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "engine/routine.h"
#include "engine/schema.h"

namespace engine {
class AudioSource;
class Transform;
}

namespace game {

class QevSpaceship;
class QevManager;

class QevPlayer : public QevBehaviour {
public:
    static constexpr const char* kTypeName = "QevPlayer";
    static constexpr const char* NAME_ENEMY_BULLET = "EnemyBullet";
    static constexpr const char* NAME_ENEMY = "Enemy";
    static void Describe(engine::Schema& s);

    engine::ObjectHandle BulletTemplate{};
    float ShotDelay = 0;
    MoveAxis UseAxis = MoveAxis::X_AND_Y;
    engine::Vec2 viewportMin{0, 0};
    engine::Vec2 viewportMax{1, 1};

    engine::Handle<QevSpaceship> spaceship{};
    engine::Handle<QevManager> manager{};
    engine::ObjectHandle backgroundTransform{};
    bool isDragging = false;
    float lastPointerX = 0, lastPointerY = 0;
    engine::Vec2 moveInput{};
    engine::Handle<engine::AudioSource> shotAudio{};

    void Move(engine::Vec2 direction);
    void Shoot();
    void HitCheck(engine::GameObject& other);
    // The rectangle the ship is kept in, world x and y.
    void Bounds(engine::Vec2& min, engine::Vec2& max) const;

    void Start() override;
    void Update() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;

private:
    engine::Routine FireLoop();
    void MoveByPointer();
    void MoveByAxis();
    // One death per ship, however many hits the same contact pass brings.
    bool destroyed_ = false;
};

}  // namespace game
