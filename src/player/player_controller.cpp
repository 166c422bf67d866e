/*
 * Runs the player's ship: steering by touch or pilot target, timed fire, rockets, the shield, and
 * death and return. Most actions first check the play state and the isDie flag, which SafeRoutine
 * clears and TakeDamage sets. A hit leads through DeathRoutine to the GAMEOVER state and an
 * inactive ship; OnInit brings it back, flies it in and raises the shield again. Lifting the
 * pointer slows time and shows the buttons, while pressing away from them restores normal speed.
 */
#include "player/player_controller.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "enemies/enemy.h"
#include "enemies/thien_thach.h"
#include "engine/camera.h"
#include "engine/collider2d.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/particle_system.h"
#include "engine/sprite_renderer.h"
#include "engine/tween.h"
#include "engine/ui_button.h"
#include "engine/ui_rect.h"
#include "engine/world.h"
#include "player/bullet_manager.h"
#include "player/rocket.h"
#include "shell/camera_shake.h"
#include "shell/game_manager.h"
#include "shell/game_play_manager.h"
#include "shell/screens/loading_manager.h"
#include "shell/sound_manager.h"
#include "stage/load_map.h"

namespace game {

namespace {

GamePlayManager* PlayOwner() { return GameManager::Instance().gamePlayManager.Get(); }

bool Playing() { return GamePlayManager::state == PlayState::PLAY; }

// Goes through the loading manager to reach the stage, and gives null when either link is missing,
// which callers must check.
LoadMap* StageRunner() {
    if (LoadingManager* lm = GameManager::Instance().loadManager.Get()) return lm->loadMap.Get();
    return nullptr;
}

const char* StateName(PlayState s) {
    switch (s) {
        case PlayState::LOADING: return "LOADING";
        case PlayState::PLAY: return "PLAY";
        case PlayState::PAUSE: return "PAUSE";
        case PlayState::NEXTLEVEL: return "NEXTLEVEL";
        case PlayState::GAMEOVER: return "GAMEOVER";
    }
    return "?";
}

// Whether an active object under `root` (itself excluded) carries a T.
template <class T>
bool HasActiveBelow(const engine::GameObject& root) {
    for (int i = 0; i < root.childCount(); ++i) {
        const engine::GameObject* child = root.GetChild(i);
        // An inactive child is skipped with its whole subtree, since nothing below it can be
        // active in the hierarchy.
        if (!child || !child->activeInHierarchy()) continue;
        if (child->GetComponent<T>() || HasActiveBelow<T>(*child)) return true;
    }
    return false;
}

void SetObjectActive(const engine::ObjectHandle& h, bool on) {
    if (engine::GameObject* o = h.Get()) o->SetActive(on);
}

}  // namespace

void PlayerController::Describe(engine::Schema& s) {
    s.Field("minX", &PlayerController::minX)
        .Field("minY", &PlayerController::minY)
        .Field("maxX", &PlayerController::maxX)
        .Field("maxY", &PlayerController::maxY)
        .Field("arrGun1", &PlayerController::arrGun1)
        .Field("btnRocket", &PlayerController::btnRocket)
        .Field("goRocket", &PlayerController::goRocket)
        .Field("btnPause", &PlayerController::btnPause)
        .Field("goSafe", &PlayerController::goSafe)
        .Field("respawnY", &PlayerController::respawnY)
        .Field("trContent", &PlayerController::trContent)
        .Field("trRocket", &PlayerController::trRocket)
        .Field("eff", &PlayerController::eff)
        .Field("effDie", &PlayerController::effDie)
        .Field("isMaxBullet", &PlayerController::isMaxBullet)
        .Field("fxPower", &PlayerController::fxPower)
        .Field("pilotSpeed", &PlayerController::pilotSpeed);
    // Registered by name so other objects can hit the ship with a message, without knowing its
    // type.
    s.Message("TakeDamage", &PlayerController::TakeDamage);
}

float PlayerController::FirePeriod(BulletKind kind) {
    switch (kind) {
        case BulletKind::Bullet1: return 0.1f;
        case BulletKind::Bullet2: return 0.12f;
        case BulletKind::Bullet3: return 0.08f;
        default: return 0.4f;
    }
}

// The shield object's own active flag is the shield state; with no such object the shield never
// counts as up.
bool PlayerController::shieldUp() const {
    const engine::GameObject* shield = goSafe.Get();
    return shield && shield->activeSelf();
}

void PlayerController::Awake() {
    engine::GameObject& o = gameObject();
    if (auto* c = o.GetComponent<engine::Collider2D>()) {
        shipCollider = c->HandleAs<engine::Collider2D>();
        c->SetEnabled(true);
    }
    if (auto* r = o.GetComponent<engine::SpriteRenderer>()) {
        spriteRenderer = r->HandleAs<engine::SpriteRenderer>();
        r->SetEnabled(true);
    }
    isMaxBullet = false;
    SetObjectActive(fxPower, false);
    // The listener keeps a handle instead of this, so a click that comes after the ship is gone
    // finds null and does nothing.
    engine::Handle<PlayerController> self = HandleAs<PlayerController>();
    if (engine::UiButton* rocket = btnRocket.Get())
        rocket->AddListener([self](engine::UiButton&) {
            if (PlayerController* ship = self.Get()) ship->ClickRocket();
        });
}

void PlayerController::ClickRocket() {
    GamePlayManager* gpm = PlayOwner();
    if (!gpm || gpm->rocket <= 0) return;
    gpm->SetRocket(-1);
    if (Rocket* rocket = InstanceRocket()) rocket->Init();
}

Rocket* PlayerController::InstanceRocket() {
    const engine::GameObject* templ = goRocket.Get();
    if (!templ) {
        engine::Log::Warning("[PlayerController] no rocket template: the rocket is spent and nothing flies");
        return nullptr;
    }
    engine::World& world = gameObject().world();
    engine::GameObject* copy = world.Instantiate(*templ, nullptr, engine::Pose{transform().position(), engine::Quat::Identity()}, true);
    if (!copy) return nullptr;
    if (engine::GameObject* content = trContent.Get()) copy->SetParent(content, true);
    // Set after the change of parent, so whatever local scale that leaves is overwritten.
    copy->transform().SetLocalScale({1, 1, 1});
    return copy->GetComponent<Rocket>();
}

void PlayerController::OnEnable() { StartShield(); }

void PlayerController::Start() {
    StartShield();
    StartFireTimer(kFirstFireDelay, kStartFirePeriod);
    // While isDie is set, FireTick does not shoot and TakeDamage ignores hits; a run of
    // SafeRoutine clears it.
    isDie = true;
    ShowButtons(false);
    // ShowButtons(false) hides the pause button too when in play, so it is switched back on here.
    if (engine::UiButton* pause = btnPause.Get()) pause->gameObject().SetActive(true);
    OnMouseUp();
}

void PlayerController::StartShield() {
    // Enabling and the first start both raise the shield; one shield runs.
    if (safe_.IsRunning()) StopRoutine(safe_);
    safe_ = StartRoutine(SafeRoutine());
}

void PlayerController::StartFireTimer(float delay, float period) {
    // The timer is known by its name; without the cancel, each weapon change would add another one
    // and the ship would fire on both. A period of 0.1 means ten ticks a second.
    CancelInvoke("FireTick");
    firePeriod_ = period;
    InvokeRepeating("FireTick", [this] { FireTick(); }, delay, period);
}

engine::Vec3 PlayerController::Clamped(float x, float y) const {
    // std::clamp needs minX <= maxX and minY <= maxY, so the scene's limits must keep that order.
    // The depth is always set to 0.
    return {std::clamp(x, minX, maxX), std::clamp(y, minY, maxY), 0.0f};
}

void PlayerController::SetPilotTarget(engine::Vec2 target) {
    engine::Vec3 c = Clamped(target.x, target.y);
    pilotTarget_ = {c.x, c.y};
    // Update does not clear this on arrival, so the ship holds at the target and heads back to it
    // once a touch ends.
    hasPilotTarget_ = true;
}

void PlayerController::Update() {
    if (!Playing() || isDying) return;
    engine::World& world = gameObject().world();
    engine::Input& input = world.input();
    // A touch takes precedence over the pilot target, even while the finger rests.
    if (input.touchCount() > 0) {
        engine::Camera* cam = engine::Camera::main(world);
        if (!cam) return;
        const engine::Touch touch = input.GetTouch(0);
        if (touch.phase == engine::TouchPhase::Began) {
            engine::Vec3 w = cam->ScreenToWorldPoint({touch.position.x, touch.position.y, 0});
            engine::Vec3 p = transform().position();
            // Keeps the offset between ship and finger, so the ship does not jump under it. A
            // touch at (1, 1) with the ship at (3, 2) stores (2, 1); moving the finger to (1.5, 1)
            // puts the ship at (3.5, 2).
            deltaPos = {p.x - w.x, p.y - w.y, 0};
        } else if (touch.phase == engine::TouchPhase::Moved) {
            engine::Vec3 w = cam->ScreenToWorldPoint({touch.position.x, touch.position.y, 0});
            transform().SetPosition(Clamped(w.x + deltaPos.x, w.y + deltaPos.y));
        }
        return;
    }
    if (!hasPilotTarget_) return;
    engine::Vec3 p = transform().position();
    float dx = pilotTarget_.x - p.x, dy = pilotTarget_.y - p.y;
    float dist = std::sqrt(dx * dx + dy * dy);
    float step = pilotSpeed * world.time().deltaTime();
    // The last step lands on the target rather than passing it, and a zero distance never reaches
    // the division. Otherwise an offset of (3, 4) with step 1 gives k = 0.2 and a move of (0.6,
    // 0.8).
    if (dist <= step || dist == 0.0f) {
        transform().SetPosition(Clamped(pilotTarget_.x, pilotTarget_.y));
    } else {
        float k = step / dist;
        transform().SetPosition(Clamped(p.x + dx * k, p.y + dy * k));
    }
}

// Takes the press in world coordinates, so both distances are measured in world units against the
// same reach.
bool PlayerController::NearButton(engine::Vec2 press) const {
    if (const engine::GameObject* anchor = trRocket.Get()) {
        engine::Vec3 a = anchor->transform().position();
        if (engine::Vec2::Distance(press, {a.x, a.y}) <= kButtonReach) return true;
    }
    // The pause button lives on the screen-space canvas: its place is taken in
    // screen pixels and brought into the world before measuring.
    if (const engine::UiButton* pause = btnPause.Get()) {
        if (engine::Camera* cam = engine::Camera::main(gameObject().world())) {
            engine::Vec2 centre = engine::UiRect::FrameOf(pause->gameObject()).ToScreen().center();
            engine::Vec3 w = cam->ScreenToWorldPoint({centre.x, centre.y, 0});
            if (engine::Vec2::Distance(press, {w.x, w.y}) <= kButtonReach) return true;
        }
    }
    return false;
}

void PlayerController::OnMouseDown() {
    if (!Playing()) {
        engine::Log::Info(std::string("Player pressed in state ") + StateName(GamePlayManager::state));
        return;
    }
    engine::World& world = gameObject().world();
    engine::Camera* cam = engine::Camera::main(world);
    if (cam) {
        engine::Vec2 screen = world.input().pointerPosition();
        engine::Vec3 w = cam->ScreenToWorldPoint({screen.x, screen.y, 0});
        // A press by a button leaves the slow motion and the buttons as they are; hiding them here
        // would take the button away from under the finger.
        if (NearButton({w.x, w.y})) return;
    }
    // Ends the fly-in begun by OnInit, which would otherwise keep moving the ship against the
    // player's drag.
    world.tweens().Kill(&gameObject());
    world.time().SetTimeScale(1.0f);
    ShowButtons(false);
}

void PlayerController::OnMouseUp() {
    if (!Playing()) return;
    gameObject().world().time().SetTimeScale(kSlowMotion);
    ShowButtons(true);
}

void PlayerController::ShowButtons(bool show) {
    if (!Playing()) return;
    GamePlayManager* gpm = PlayOwner();
    // Without a play manager the count is taken as 0, which hides the rocket button and makes it
    // inert.
    const int32_t rockets = gpm ? gpm->rocket : 0;
    if (engine::UiButton* rocket = btnRocket.Get()) {
        rocket->gameObject().SetActive(show && !isDie && rockets > 0);
        rocket->SetInteractable(rockets > 0);
    }
    if (engine::UiButton* pause = btnPause.Get()) pause->gameObject().SetActive(show);
    PlaceRocketButton();
}

void PlayerController::PlaceRocketButton() {
    engine::UiButton* rocket = btnRocket.Get();
    const engine::GameObject* anchor = trRocket.Get();
    engine::Camera* cam = engine::Camera::main(gameObject().world());
    if (!rocket || !anchor || !cam) return;
    engine::Vec3 target = cam->WorldToScreenPoint(anchor->transform().position());
    engine::GameObject& button = rocket->gameObject();
    engine::UiFrame frame = engine::UiRect::FrameOf(button);
    engine::Vec2 now = frame.ToScreen().center();
    if (frame.scale.x == 0 || frame.scale.y == 0) return;
    // The transform's local position moves the element in canvas units.
    engine::Vec3 local = button.transform().localPosition();
    // Screen pixels are divided by the frame's scale to get canvas units: a target at 300 and a
    // centre at 200 with scale 2 move the button by 50.
    local.x += (target.x - now.x) / frame.scale.x;
    local.y += (target.y - now.y) / frame.scale.y;
    button.transform().SetLocalPosition(local);
}

void PlayerController::FireTick() {
    // The timer keeps running through death and pause; the ticks simply do nothing until play
    // resumes.
    if (isDie || !Playing()) return;
    if (BulletManager* bullets = BulletManager::Instance()) bullets->Fire();
}

void PlayerController::RefreshWeapon() {
    if (isMaxBullet) {
        // At full power a refresh only restarts the power's time. Cancelling first leaves one
        // EndPower pending, so an earlier one cannot cut the new period short.
        CancelInvoke("EndPower");
        Invoke("EndPower", [this] { EndPower(); }, kMaxPowerSeconds);
        return;
    }
    GamePlayManager* gpm = PlayOwner();
    // The zero delay brings the new weapon's first shot without waiting out a period. No play
    // manager means the Bullet1 period.
    StartFireTimer(0.0f, FirePeriod(gpm ? gpm->typeBullet : BulletKind::Bullet1));
}

void PlayerController::EndPower() {
    isMaxBullet = false;
    SetObjectActive(fxPower, false);
}

void PlayerController::TakeDamage() {
    if (isDie || shieldUp() || !Playing()) return;
    // The test mode spares the ship every hit, enemy bullets included, so an
    // unattended run can always reach its boss.
    if (GameManager::Instance().isTest) return;
    if (GamePlayManager* gpm = PlayOwner()) gpm->SetHealth(-1);
    // A hit can come while the pointer is up and time is slowed; the death sequence should start
    // at normal speed.
    gameObject().world().time().SetTimeScale(1.0f);
    deathX = transform().position().x;
    if (engine::UiButton* rocket = btnRocket.Get()) rocket->gameObject().SetActive(false);
    // Set before the routine starts, so a second contact in the same frame returns at the top and
    // costs no further health.
    isDie = true;
    StartRoutine(DeathRoutine());
}

void PlayerController::OnCollisionEnter2D(const engine::Collision2D& collision) {
    if (collision.collider) Ram(*collision.collider);
}

void PlayerController::OnTriggerEnter2D(engine::Collider2D& other) {
    // Enemies whose hit collider is a trigger meet the solid ship as a trigger
    // contact; under the shield the ship's own collider is the trigger and
    // nothing rams.
    const engine::Collider2D* own = shipCollider.Get();
    if (own && !own->isTrigger()) Ram(other);
}

void PlayerController::Ram(engine::Collider2D& other) {
    if (!other.CompareTag("Enemy")) return;
    if (GameManager::Instance().isTest) return;
    // The message goes to the parent of the object that carries the collider. It is sent before
    // the ship's own checks, so the enemy is hurt even when TakeDamage then ignores the hit.
    if (engine::GameObject* enemy = other.gameObject().parent()) enemy->SendMessage("TakeDamage", kRamDamage);
    TakeDamage();
}

engine::Routine PlayerController::SafeRoutine() {
    isDie = false;
    SetObjectActive(goSafe, true);
    // As a trigger the ship passes through enemies, and OnTriggerEnter2D reads this same flag to
    // skip ramming.
    if (engine::Collider2D* c = shipCollider.Get()) c->SetIsTrigger(true);
    co_await engine::WaitSeconds(kShieldFirstSeconds);
    // The shield outlasts a loading screen of any length, then stays a little longer so play does
    // not open with an instant hit. A missing loading manager counts as finished loading.
    co_await engine::WaitUntil([] {
        LoadingManager* lm = GameManager::Instance().loadManager.Get();
        return !lm || !lm->gameObject().activeSelf();
    });
    co_await engine::WaitSeconds(kShieldAfterLoadSeconds);
    SetObjectActive(goSafe, false);
    if (engine::Collider2D* c = shipCollider.Get()) c->SetIsTrigger(false);
}

engine::Routine PlayerController::DeathRoutine() {
    // Stops Update from steering while the explosion plays; it is cleared again below, before the
    // ship goes inactive.
    isDying = true;
    if (CameraShake* shake = CameraShake::Instance()) shake->Vibrate(0.4f, 0.3f);
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayPlayerSound(0);
    isDie = true;
    if (engine::Collider2D* c = shipCollider.Get()) c->SetEnabled(false);
    if (engine::SpriteRenderer* r = spriteRenderer.Get()) r->SetEnabled(false);
    if (engine::ParticleSystem* flame = eff.Get()) flame->Stop();
    if (engine::ParticleSystem* boom = effDie.Get()) {
        boom->gameObject().SetActive(true);
        boom->Play();
    }
    co_await engine::WaitSeconds(kDeathSeconds);
    if (GamePlayManager* gpm = PlayOwner()) gpm->ChangeState(PlayState::GAMEOVER);
    // Has to come before the ship is deactivated, and runs on the stage's component because the
    // ship's own routines end there.
    StartWaveCheck();
    transform().SetPosition({deathX, respawnY, 0});
    isDying = false;
    // Last: deactivating the ship ends this routine.
    gameObject().SetActive(false);
}

void PlayerController::StartWaveCheck() {
    LoadMap* runner = StageRunner();
    if (!runner || !runner->isActiveAndEnabled()) return;
    runner->StartRoutine(WaveCheckRoutine(runner->HandleAs<LoadMap>()));
}

engine::Routine PlayerController::WaveCheckRoutine(engine::Handle<LoadMap> runner) {
    // Waits for the returning ship's SafeRoutine to clear isDie. The stage may be gone by then, so
    // it is held by handle and looked up again afterwards.
    co_await engine::WaitUntil([] { return !PlayerController::isDie; });
    LoadMap* map = runner.Get();
    if (!map) co_return;
    const engine::GameObject* meteors = map->trnThienThach.Get();
    // A meteor or enemy still active means the wave is not over, so its progress is left alone;
    // only an empty field gets the restart.
    if (meteors && HasActiveBelow<ThienThach>(*meteors)) co_return;
    if (HasActiveBelow<Enemy>(map->gameObject())) co_return;
    map->RestartWaveProgress();
}

void PlayerController::OnInit() {
    // A half-wired scene must not stop a run from starting again: every
    // piece is looked up and skipped when missing.
    if (GamePlayManager* gpm = PlayOwner()) gpm->ChangeState(PlayState::PLAY);
    engine::GameObject& o = gameObject();
    if (engine::Collider2D* c = shipCollider.Get()) c->SetEnabled(true);
    if (engine::SpriteRenderer* r = spriteRenderer.Get()) r->SetEnabled(true);
    // Read before SetActive, because waking an inactive ship runs OnEnable, which starts the
    // shield itself; only a ship that was already active needs the explicit call.
    const bool wasActive = o.activeSelf();
    o.SetActive(true);
    // Coming back always means a fresh shield, even when the ship never left.
    if (wasActive && o.activeInHierarchy()) StartShield();
    if (engine::ParticleSystem* flame = eff.Get()) flame->Play();
    if (engine::ParticleSystem* boom = effDie.Get()) boom->gameObject().SetActive(false);
    engine::World& world = o.world();
    // An older tween on the ship would compete with the new fly-in, so it is removed before the
    // ship is placed at its starting height.
    world.tweens().Kill(&o);
    o.transform().SetPosition({0, kStartY, 0});
    world.tweens().MoveY(&o, kPlayY, kFlyInSeconds);
}

}  // namespace game
