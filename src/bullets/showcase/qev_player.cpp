/*
 * Runs the player ship along two independent paths. A routine begun in Start looks up the ship,
 * manager, background and audio source, then fires for as long as it lives; Update turns pointer
 * or axis input into a unit direction and passes it to Move, which scales it by the ship's speed
 * and clamps it to Bounds. Contacts go through HitCheck, which ends the game at most once per
 * ship. Until the routine has filled the handles the ship has no speed.
 */
#include "bullets/showcase/qev_player.h"

#include <algorithm>
#include <cmath>

#include "bullets/qev_object_pool.h"
#include "bullets/showcase/qev_background.h"
#include "bullets/showcase/qev_manager.h"
#include "bullets/showcase/qev_spaceship.h"
#include "engine/audio_source.h"
#include "engine/camera.h"
#include "engine/collider2d.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/transform.h"
#include "engine/world.h"

namespace game {

namespace {
engine::Vec2 Normalised(engine::Vec2 v) {
    const float length = std::sqrt(v.x * v.x + v.y * v.y);
    // The cut-off avoids dividing by zero: no input gives a zero direction and so no movement.
    return length > 0.00001f ? engine::Vec2{v.x / length, v.y / length} : engine::Vec2{0, 0};
}
}  // namespace

void QevPlayer::Describe(engine::Schema& s) {
    s.Field("_BulletTemplate", &QevPlayer::BulletTemplate)
        .Field("_ShotDelay", &QevPlayer::ShotDelay)
        .Field("_UseAxis", &QevPlayer::UseAxis)
        .Field("viewportMin", &QevPlayer::viewportMin)
        .Field("viewportMax", &QevPlayer::viewportMax);
}

void QevPlayer::Start() { StartRoutine(FireLoop()); }

// The handles are resolved once, ahead of the first shot, so a manager or background created later
// is not picked up by Bounds. The first shot comes before any wait.
engine::Routine QevPlayer::FireLoop() {
    engine::GameObject& self = gameObject();
    if (auto* ship = self.GetComponent<QevSpaceship>()) spaceship = ship->HandleAs<QevSpaceship>();
    if (QevManager* m = QevManager::Find()) manager = m->HandleAs<QevManager>();
    if (auto* background = self.world().FindObjectOfType<QevBackground>())
        backgroundTransform = background->gameObject().handle();
    if (auto* audio = self.GetComponent<engine::AudioSource>()) shotAudio = audio->HandleAs<engine::AudioSource>();
    for (;;) {
        Shoot();
        // With no delay the wait still ends on the next frame: one shot a frame.
        co_await engine::WaitSeconds(ShotDelay);
    }
}

void QevPlayer::Shoot() {
    engine::GameObject* bullet = BulletTemplate.Get();
    // Leaving here also skips the sound, so a missing template makes no noise without a bullet.
    if (!bullet) return;
    QevObjectPool::Instance().GetGameObject(bullet, transform().position(), transform().rotation(), false);
    if (engine::AudioSource* audio = shotAudio.Get()) audio->Play();
}

void QevPlayer::Update() {
    if (QevUtil::IsTouchPlatform())
        MoveByPointer();
    else
        MoveByAxis();
}

void QevPlayer::MoveByPointer() {
    const engine::Input& input = gameObject().world().input();
    engine::Camera* camera = engine::Camera::main(gameObject().world());
    auto pointerWorld = [&]() -> engine::Vec2 {
        // Without a camera each sample is the same point, so a drag yields no direction and the
        // ship stays put.
        if (!camera) return {0, 0};
        const engine::Vec2 p = input.pointerPosition();
        return camera->ScreenToWorldPoint({p.x, p.y, 0}).xy();
    };
    engine::Vec2 p{0, 0};
    if (input.GetMouseButtonDown(0)) {
        // The press only records where the drag starts; movement needs a second sample to compare
        // with.
        isDragging = true;
        p = pointerWorld();
    } else if (input.GetMouseButton(0)) {
        p = pointerWorld();
        if (isDragging) {
            // Dragging from x 2 to 2.5 gives a moveInput of 5 but a direction of 1: how far the
            // finger went does not change the speed.
            moveInput = {(p.x - lastPointerX) * 10, (p.y - lastPointerY) * 10};
            Move(Normalised(moveInput));
        }
    } else if (input.GetMouseButtonUp(0)) {
        isDragging = false;
    }
    lastPointerX = p.x;
    lastPointerY = p.y;
}

void QevPlayer::MoveByAxis() {
    const engine::Input& input = gameObject().world().input();
    moveInput = {input.GetAxisRaw("Horizontal"), input.GetAxisRaw("Vertical")};
    // Both axes held give (1, 1), which becomes about (0.71, 0.71), so a diagonal is no faster
    // than a straight line.
    Move(Normalised(moveInput));
}

void QevPlayer::Bounds(engine::Vec2& min, engine::Vec2& max) const {
    const QevManager* m = manager.Get();
    engine::Camera* camera = engine::Camera::main(gameObject().world());
    if (m && m->ScaleToFit && camera) {
        min = camera->ViewportToWorldPoint({viewportMin.x, viewportMin.y, 0}).xy();
        max = camera->ViewportToWorldPoint({viewportMax.x, viewportMax.y, 0}).xy();
        return;
    }
    if (const engine::GameObject* background = backgroundTransform.Get()) {
        const engine::Vec3 s = background->transform().localScale();
        min = {s.x * -0.5f, s.y * -0.5f};
        max = {s.x * 0.5f, s.y * 0.5f};
        return;
    }
    // No field to keep to: anywhere goes.
    min = {-INFINITY, -INFINITY};
    // Infinite limits let Move clamp as usual without a special case for a missing field.
    max = {INFINITY, INFINITY};
}

void QevPlayer::Move(engine::Vec2 direction) {
    engine::Vec2 min, max;
    Bounds(min, max);
    engine::Transform& t = transform();
    const engine::Vec3 world = t.position();
    const bool ground = UseAxis == MoveAxis::X_AND_Z;
    // The second component of c stands for world z in ground mode and for world y otherwise.
    engine::Vec2 c{world.x, ground ? world.z : world.y};
    const QevSpaceship* ship = spaceship.Get();
    // Scaling by frame time keeps speed independent of frame rate: Speed 5 over 0.02 seconds moves
    // 0.1 units.
    const float step = (ship ? ship->Speed : 0) * gameObject().world().time().deltaTime();
    c = {c.x + direction.x * step, c.y + direction.y * step};
    c.x = std::clamp(c.x, min.x, max.x);
    c.y = std::clamp(c.y, min.y, max.y);
    // Ground mode keeps the current height; the other mode puts the ship back on z 0 with every
    // move.
    t.SetPosition(ground ? engine::Vec3{c.x, world.y, c.y} : engine::Vec3{c.x, c.y, 0});
}

void QevPlayer::OnTriggerEnter2D(engine::Collider2D& other) { HitCheck(other.gameObject()); }

void QevPlayer::HitCheck(engine::GameObject& other) {
    const std::string& n = other.name();
    // The collider sits on a child of the bullet, so the parent goes back to the pool. This comes
    // before the destroyed_ test, so further bullets in the same contact pass are still released.
    if (n.find(NAME_ENEMY_BULLET) != std::string::npos)
        if (engine::GameObject* bullet = other.parent()) QevObjectPool::Instance().ReleaseGameObject(bullet, false);
    // "EnemyBullet" contains "Enemy", so a bullet passes this test too and is as deadly as an
    // enemy.
    if (destroyed_ || n.find(NAME_ENEMY) == std::string::npos) return;
    destroyed_ = true;
    if (QevManager* m = QevManager::Find()) m->GameOver();
    if (QevSpaceship* ship = spaceship.Get()) ship->Explosion();
    gameObject().world().Destroy(&gameObject());
}

}  // namespace game
