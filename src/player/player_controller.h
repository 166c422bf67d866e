#pragma once
// The player's ship. It follows the finger by relative drag inside a fixed
// box, fires volleys on a timer whose period depends on the weapon kind,
// keeps the power mode alive for a while after the last Power pickup, slows
// the game down while the finger is off the ship, loses a life on every hit
// and comes back from below behind a shield.
//
// A built-in pilot (or any tool) can steer without touches: SetPilotTarget
// makes the ship fly towards a point at pilotSpeed, inside the same box.
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "engine/routine.h"
#include "engine/schema.h"
#include "shell/event_id.h"

namespace engine {
class Collider2D;
class ParticleSystem;
class SpriteRenderer;
class UiButton;
}  // namespace engine

namespace game {

class LoadMap;
class Rocket;

class PlayerController : public engine::Component {
public:
    static constexpr const char* kTypeName = "PlayerController";
    static void Describe(engine::Schema& s);

    static constexpr float kStartY = -8.0f;
    static constexpr float kPlayY = -4.0f;
    static constexpr float kFlyInSeconds = 2.0f;
    static constexpr float kMaxPowerSeconds = 5.0f;
    static constexpr float kFirstFireDelay = 0.5f;
    static constexpr float kStartFirePeriod = 0.1f;
    static constexpr float kSlowMotion = 0.4f;
    // A press on the ship this close to the rocket anchor or the pause button
    // belongs to that button, not to the ship.
    static constexpr float kButtonReach = 0.5f;
    static constexpr float kRamDamage = 50.0f;
    static constexpr float kDeathSeconds = 1.0f;
    static constexpr float kShieldFirstSeconds = 1.0f;
    static constexpr float kShieldAfterLoadSeconds = 4.0f;

    // Seconds between volleys for a weapon kind.
    static float FirePeriod(BulletKind kind);

    // Bounds of the ship's position, each included.
    float minX = -3.5f;
    float minY = -5.0f;
    float maxX = 3.5f;
    float maxY = 5.5f;
    // Gun points; the first is where the bullets start.
    std::vector<engine::ObjectHandle> arrGun1;
    // Taken from the ship's own object at creation.
    engine::Handle<engine::SpriteRenderer> spriteRenderer;
    // The rocket button; the ship binds it to ClickRocket.
    engine::Handle<engine::UiButton> btnRocket;
    // The rocket template.
    engine::ObjectHandle goRocket;
    engine::Handle<engine::UiButton> btnPause;
    // The shield picture; while it is up the ship cannot be hit.
    engine::ObjectHandle goSafe;
    // Taken from the ship's own object at creation.
    engine::Handle<engine::Collider2D> shipCollider;

    // The ship is not in play: dead, or the stage has not started yet.
    static inline bool isDie = false;

    float deathX = 0;
    float respawnY = -8.0f;
    // Ship position minus finger position, taken when a touch begins.
    engine::Vec3 deltaPos{};
    engine::ObjectHandle trContent;
    // Anchor near the ship where the rocket button is shown.
    engine::ObjectHandle trRocket;
    engine::Handle<engine::ParticleSystem> eff;
    engine::Handle<engine::ParticleSystem> effDie;
    // Power mode: twelve-bullet volleys.
    bool isMaxBullet = false;
    engine::ObjectHandle fxPower;
    // The first second of the death sequence; touches are ignored.
    bool isDying = false;

    // Pilot speed in world units per second of game time.
    float pilotSpeed = 10.0f;

    // Brings the ship (back) into play: PLAY, shield, flight in from below.
    void OnInit();
    // After a weapon pickup: in power mode restarts its countdown, otherwise
    // restarts the fire timer with the current kind's period, first volley now.
    void RefreshWeapon();
    // One hit (enemy bullets and hostile items send it by name).
    void TakeDamage();
    void ShowButtons(bool show);
    // Spends one rocket and launches it; with none left nothing happens.
    void ClickRocket();
    // A rocket at the ship, under trContent; none without a template.
    Rocket* InstanceRocket();
    // Timer callbacks.
    void FireTick();
    void EndPower();

    // Steering without touches. The target is clamped to the bounds; touches
    // still win while one is down.
    void SetPilotTarget(engine::Vec2 target);
    void ClearPilotTarget() { hasPilotTarget_ = false; }
    bool hasPilotTarget() const { return hasPilotTarget_; }
    engine::Vec2 pilotTarget() const { return pilotTarget_; }

    // The period of the fire timer now running.
    float firePeriod() const { return firePeriod_; }
    bool shieldUp() const;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void OnMouseDown() override;
    void OnMouseUp() override;

private:
    engine::Vec3 Clamped(float x, float y) const;
    // Contact with an enemy's hit collider: 50 to the enemy, one hit to the ship.
    void Ram(engine::Collider2D& other);
    void StartFireTimer(float delay, float period);
    void StartShield();
    engine::Routine SafeRoutine();
    engine::Routine DeathRoutine();
    // Watches for the ship's return; hosted by the stage runner, so it outlives
    // the ship's deactivation and ends with the stage.
    static engine::Routine WaveCheckRoutine(engine::Handle<LoadMap> runner);
    void StartWaveCheck();
    bool NearButton(engine::Vec2 pressWorld) const;
    void PlaceRocketButton();

    float firePeriod_ = 0;
    engine::RoutineHandle safe_;
    bool hasPilotTarget_ = false;
    engine::Vec2 pilotTarget_{};
};

}  // namespace game
