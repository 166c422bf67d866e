/*
 * Carries a formation enemy from spawn to removal. An entry routine sets health and slot, waits
 * for the loading screen to go, then either tweens the enemy along its points or hands it to a
 * path follower. Hits count only on the field, and the one that empties Health goes to Die, which
 * makes the drops and starts Hide, and Hide switches the object off. The flags awaitingEntry,
 * isMoving and isArrived record how far this has gone, and Dive and CanComeOnScreen read them.
 */
#include "enemies/enemy.h"

#include <array>
#include <cmath>

#include "enemies/enemy_manager.h"
#include "enemies/item.h"
#include "enemies/play_field.h"
#include "engine/game_object.h"
#include "engine/random.h"
#include "engine/schema.h"
#include "engine/tween.h"
#include "engine/world.h"
#include "player/path_data.h"
#include "player/path_follower.h"
#include "player/path_follower_extensions.h"
#include "player/waypoint_manager.h"
#include "shell/event_shortcuts.h"
#include "shell/game_play_manager.h"
#include "shell/object_pool.h"
#include "shell/sound_manager.h"
#include "stage/load_map.h"
#include "ui/component_extensions.h"

namespace game {

namespace {

constexpr std::array<ItemType, 3> kCoinDrops{ItemType::Gold, ItemType::Silver, ItemType::DuiGa};
constexpr std::array<ItemType, 3> kMeatDrops{ItemType::DuiGa, ItemType::ThitGa1, ItemType::ThitGa2};
// SpawnDrop spares a list that starts with BonusBullet its coin flip, so this request is never
// declined by chance.
constexpr ItemType kBonusDrop[] = {ItemType::BonusBullet};

bool LoadingDown() { return !PlayField::LoadingScreenUp(); }

// One predicate shared by every waiting enemy; nothing is built per wait.
constexpr bool (*kLoadingDown)() = &LoadingDown;

// Asked by LayItem and Dive alike: the manager's timers may still pick these kinds, and the
// message then does nothing.
bool NeverLaysOrDives(EnemyType t) { return t == EnemyType::Enemy9 || t == EnemyType::ThanhChan; }

}  // namespace

void Enemy::Describe(engine::Schema& s) {
    s.Field("Health", &Enemy::Health)
        .Field("MaxHealth", &Enemy::MaxHealth)
        .Field("typeEnemy", &Enemy::typeEnemy)
        .Field("idBonus", &Enemy::idBonus)
        .Field("slotPosition", &Enemy::slotPosition)
        .Field("typeItem", &Enemy::typeItem)
        .Field("body", &Enemy::body);
    // The manager's timers send LayItem and Dive by these strings and the space enemy sends
    // SetBonus, so a name changed here must change at its sender too.
    s.Message("Init", &Enemy::Init)
        .Message("SetBonus", &Enemy::SetBonus)
        .Message("TakeDamage", &Enemy::TakeDamage)
        .Message("LayItem", &Enemy::LayItem)
        .Message("Dive", &Enemy::Dive);
}

bool Enemy::LoadingScreenUp() { return PlayField::LoadingScreenUp(); }

void Enemy::Awake() { EventShortcuts::RegisterListener(*this, EventId::Disable, &Enemy::OnDisableEvent); }

void Enemy::OnEnable() {
    // A pooled enemy returns with the flags of its last life. With isDie left set, TakeDamage
    // would ignore every hit.
    isDie = false;
    isArrived = false;
    isMoving = false;
    awaitingEntry = false;
    stuckReported = false;
}

bool Enemy::CanComeOnScreen() const {
    // A dying enemy leaves within its hide second.
    if (isDie || awaitingEntry || isMoving) return true;
    if (EnemyManager::IsOnScreen(transform().position())) return true;
    if (gameObject().world().tweens().IsTweening(&gameObject())) return true;
    // NamedPathRoutine never sets isMoving, so an enemy on a waypoint path is recognised by its
    // follower.
    const PathFollower* follower = gameObject().GetComponent<PathFollower>();
    return follower && follower->isFollowing();
}

void Enemy::OnDisable() {
    StopAllRoutines();
    gameObject().world().tweens().Kill(&gameObject());
}

// Goes straight to Despawn, without the hidden second that Hide waits.
void Enemy::OnDisableEvent(const EventPayload&) { ComponentExtensions::Despawn(&gameObject()); }

void Enemy::Init(const EnemyInitTable& table) {
    // Set before the routine starts, so CanComeOnScreen counts the enemy while it waits for the
    // loading screen.
    awaitingEntry = true;
    StartRoutine(PointPathRoutine(table));
    // Hide switched the body off at the end of the last life; a reused enemy would otherwise fly
    // in unseen.
    if (engine::GameObject* b = body.Get()) b->SetActive(true);
}

void Enemy::StartOnPath(std::string pathName, InfoEnemy info, float speed, bool lookForward) {
    awaitingEntry = true;
    StartRoutine(NamedPathRoutine(std::move(pathName), info, speed, lookForward));
}

void Enemy::SetBonus(BulletKind kind) { idBonus = kind; }

// The table is taken by value because the routine outlives the call: after the first wait, a
// reference to the caller's table could dangle.
engine::Routine Enemy::PointPathRoutine(EnemyInitTable table) {
    isDie = false;
    Health = MaxHealth = static_cast<float>(table.info.Health);
    // With no points the enemy's slot is where it stands.
    slotPosition = table.path.empty() ? transform().localPosition() : table.path.back();
    if (table.info.Type == EnemyType::Enemy7) OnSpaceEntry();
    // Summed only to find a path whose points all coincide; the tween itself is given the
    // duration, not the length.
    float length = 0;
    for (size_t i = 1; i < table.path.size(); ++i)
        length += engine::Vec3::Distance(table.path[i - 1], table.path[i]);

    co_await engine::WaitUntil(kLoadingDown);

    isMoving = true;
    awaitingEntry = false;
    // The whole path takes the same time whatever its length.
    const float duration = kFlightTimeFactor * table.time * table.info.Speed;
    // Writing !(duration > 0) catches NaN as well as zero and negative values, and isfinite
    // catches infinity. With time 1.5 and Speed 2 the duration is 2 * 1.5 * 2 = 6 seconds and the
    // flight goes ahead.
    if (table.path.empty() || !(duration > 0) || !(length > 0) || !std::isfinite(duration)) {
        // Nothing to fly: a zero (or broken) flight lands on the slot at once
        // instead of dividing by zero.
        transform().SetLocalPosition(slotPosition);
        isArrived = true;
        isMoving = false;
        co_return;
    }
    // The callback holds a handle, not this, since the enemy may be gone when the tween ends.
    engine::Handle<Enemy> self = HandleAs<Enemy>();
    gameObject()
        .world()
        .tweens()
        .LocalPath(&gameObject(), table.path, duration)
        .SetEase(engine::Ease::Linear)
        .OnComplete([self] {
            if (Enemy* e = self.Get()) {
                e->isArrived = true;
                e->isMoving = false;
            }
        });
}

// The waypoint entry. It leaves isArrived unset, so Dive refuses an enemy that came in this way.
engine::Routine Enemy::NamedPathRoutine(std::string pathName, InfoEnemy info, float speed, bool lookForward) {
    isDie = false;
    Health = MaxHealth = static_cast<float>(info.Health);
    slotPosition = LoadMap::SlotPosition(static_cast<float>(info.dx), static_cast<float>(info.dy), LoadMap::cellSize);
    // The enemy waits out the loading screen and its delay at the path's start; without a manager
    // or a path of that name it stays where it is.
    if (WaypointManager* wm = WaypointManager::instance())
        if (std::shared_ptr<const PathData> path = wm->GetPathData(pathName))
            transform().SetPosition(path->startPoint());
    if (info.Type == EnemyType::Enemy7) OnSpaceEntry();

    co_await engine::WaitUntil(kLoadingDown);
    co_await engine::WaitSeconds(info.Delay);

    transform().SetLocalScale({1, 1, 1});
    engine::Handle<PathFollower> follower = PathFollowerExtensions::FollowPath(
        gameObject(), pathName, speed, LoadMap::infoWave.Loop ? FollowType::Loop : FollowType::Once,
        FollowDirection::Forward);
    PathFollowerExtensions::WithLookForward(follower, lookForward);
    // Cleared only after the follower has been asked to start, so there is no gap in which the
    // enemy seems parked for good.
    awaitingEntry = false;
    LoadMap::isSpawned = true;
}

void Enemy::TakeDamage(float damage) {
    // The isDie test keeps a hit during the hide second from running Die, and so the drops, twice.
    if (isDie || LoadingScreenUp() || !EnemyManager::IsOnScreen(transform().position())) return;
    Health -= damage;
    if (SoundManager* sm = SoundManager::Instance()) sm->PlayEnemySound(0);
    // Exactly zero also kills. From Health 10, hits of 4 leave 6, 2 and -2, so the third one
    // kills.
    if (Health > 0) return;
    Die();
}

// The span only views its kinds, so an override must return storage that outlives the call, as
// these constant arrays do.
std::span<const ItemType> Enemy::DeathDropKinds() const {
    switch (typeEnemy) {
        case EnemyType::Enemy1:
        case EnemyType::Enemy2:
        case EnemyType::Enemy3:
            return kCoinDrops;
        case EnemyType::ThanhChan:
            return {};
        default:
            return kMeatDrops;
    }
}

void Enemy::Die() {
    const engine::Vec3 position = transform().position();
    EnemyManager* manager = EnemyManager::Instance();
    if (manager && typeEnemy != EnemyType::ThanhChan)
        if (Item* bonus = manager->SpawnDrop(kBonusDrop)) bonus->Init(position, idBonus);
    Health = 0;
    isDie = true;
    if (manager) ObjectPool::SpawnFromPool(manager->effEnemyDie.Get(), position);
    std::span<const ItemType> kinds = DeathDropKinds();
    // Unlike the bonus, this drop faces SpawnDrop's coin flip, so about half the deaths leave none
    // unless AlwaysDrop holds.
    if (manager && !kinds.empty())
        if (Item* drop = manager->SpawnDrop(kinds)) drop->Init(position, BulletKind::Bullet1);
    StartRoutine(Hide());
}

void Enemy::LayItem() {
    if (Health <= 0 || NeverLaysOrDives(typeEnemy)) return;
    EnemyManager* manager = EnemyManager::Instance();
    if (!manager) return;
    const ItemType kind[] = {typeItem};
    if (Item* item = manager->SpawnDrop(kind)) item->Init(transform().position(), BulletKind::Bullet1);
}

void Enemy::Dive() {
    if (!(Health > 0) || isMoving || !isArrived || NeverLaysOrDives(typeEnemy)) return;
    engine::GameObject* ship = PlayField::Ship();
    engine::GameObject* parent = gameObject().parent();
    // The tween works in the parent's local space, so the parent's position is taken off. A ship
    // at (1, -5) under a parent at (0, 2) gives (1, -7), and the offsets below then put y between
    // -6.7 and -6.5.
    engine::Vec3 target = (ship ? ship->transform().position() : engine::Vec3{}) -
                          (parent ? parent->transform().position() : engine::Vec3{});
    target.x += engine::Random::Range(-0.2f, 0.2f);
    target.y += engine::Random::Range(0.3f, 0.5f);
    // A dive while paused or over has drawn its numbers and does nothing.
    if (GamePlayManager::state != PlayState::PLAY || !ship) return;

    isMoving = true;
    // The integer Range leaves out its upper end, so this leg takes 2 or 3 seconds.
    const float legSeconds = static_cast<float>(engine::Random::Range(2, 4));
    engine::GameObject* self = &gameObject();
    engine::Handle<Enemy> me = HandleAs<Enemy>();
    engine::TweenManager& tweens = gameObject().world().tweens();
    // Three legs chained by callbacks: up to local y 0.5, down to the target, back to the slot.
    // The target was fixed at the start, so a ship that moves away is not followed. isMoving stays
    // set throughout, which keeps a second dive from starting.
    tweens.LocalMoveY(self, 0.5f, 1.0f).OnComplete([me, target, legSeconds] {
        Enemy* e = me.Get();
        if (!e) return;
        e->gameObject().world().tweens().LocalMove(&e->gameObject(), target, legSeconds).OnComplete([me] {
            if (Enemy* back = me.Get()) back->ReturnToSlot();
        });
    });
}

void Enemy::ReturnToSlot() {
    engine::Handle<Enemy> me = HandleAs<Enemy>();
    gameObject()
        .world()
        .tweens()
        .LocalMove(&gameObject(), slotPosition, 1.0f)
        .SetDelay(engine::Random::Range(0.0f, 1.0f))
        .OnComplete([me] {
            // Only now can Dive accept this enemy again.
            if (Enemy* e = me.Get()) e->isMoving = false;
        });
}

// Hides without dying: no drops, no effect, and isDie and Health stay as they were.
void Enemy::Disable() { StartRoutine(Hide()); }

engine::Routine Enemy::Hide() {
    if (engine::GameObject* b = body.Get()) b->SetActive(false);
    gameObject().world().tweens().Kill(&gameObject());
    co_await engine::WaitSeconds(kHideSeconds);
    // Must come last: switching off runs OnDisable, which stops this enemy's routines, this one
    // included.
    gameObject().SetActive(false);
}

}  // namespace game
