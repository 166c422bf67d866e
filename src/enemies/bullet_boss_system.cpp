#include "enemies/bullet_boss_system.h"

#include "enemies/bullet_boss.h"
#include "engine/game_object.h"
#include "engine/physics2d.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "shell/event_shortcuts.h"
#include "shell/scene_singleton.h"

namespace game {

namespace {
SceneSingleton<BulletBossSystem> gSystem;
}

BulletBossSystem* BulletBossSystem::InstanceIfAny() {
    if (BulletBossSystem* s = gSystem.Get()) return s;
    engine::World* world = engine::World::CurrentOrNull();
    if (!world) return nullptr;
    BulletBossSystem* found = world->FindObjectOfType<BulletBossSystem>();
    if (found) gSystem.Set(found);
    return found;
}

BulletBossSystem& BulletBossSystem::Instance() {
    if (BulletBossSystem* s = InstanceIfAny()) return *s;
    engine::GameObject* object = engine::World::Current().CreateObject(kTypeName);
    return *object->AddComponent<BulletBossSystem>();
}

void BulletBossSystem::Awake() {
    if (!gSystem.Get()) gSystem.Set(this);
    // Enemy bullets pass through one another; left to meet, thousands of
    // them would cost the contact step more than everything else together.
    gameObject().world().physics().SetLayerCollision(BulletBoss::kLayer, BulletBoss::kLayer, false);
    EventShortcuts::RegisterListener(*this, EventId::BulletEnemy, &BulletBossSystem::OnBulletEnemy);
    listening_ = true;
}


void BulletBossSystem::OnDestroy() {
    for (const Entry& e : entries_)
        if (BulletBoss* b = e.bullet.Get()) {
            b->index_ = BulletBoss::kNotListed;
            b->system_ = {};
        }
    entries_.clear();
    if (gSystem.Is(this)) gSystem.Clear();
}

void BulletBossSystem::Add(BulletBoss& bullet) {
    if (bullet.system_.Get() == this) return;
    if (BulletBossSystem* other = bullet.system_.Get()) other->Remove(bullet);
    bullet.index_ = uint32_t(entries_.size());
    bullet.system_ = HandleAs<BulletBossSystem>();
    entries_.push_back({bullet.gameObject().transform().slot(), bullet.HandleAs<BulletBoss>()});
}

void BulletBossSystem::Remove(BulletBoss& bullet) {
    const uint32_t i = bullet.index_;
    if (i >= entries_.size() || !(entries_[i].bullet == bullet.HandleAs<BulletBoss>())) return;
    if (i + 1 != entries_.size()) {
        entries_[i] = entries_.back();
        if (BulletBoss* moved = entries_[i].bullet.Get()) moved->index_ = i;
    }
    entries_.pop_back();
    bullet.index_ = BulletBoss::kNotListed;
    bullet.system_ = {};
}

void BulletBossSystem::LateUpdate() { Sweep(); }

void BulletBossSystem::Sweep() {
    const engine::TransformStore& store = gameObject().world().transforms();
    constexpr float kLimit = BulletBoss::kOutOfRange * BulletBoss::kOutOfRange;
    collected_.clear();
    // The bullets sit in runs under one pool holder, a plain root: its
    // plainness and position are looked up once per run, and a bullet's world
    // position is its local one moved, as TransformStore::Position gives it.
    uint32_t lastParent = engine::TransformData::kNoParent;
    bool lastParentPlain = false;
    engine::Vec3 lastParentPosition{};
    // The entries follow the order bullets were listed in, not their slots:
    // each store read is a miss unless fetched well ahead.
    constexpr size_t kAhead = 16;
    const Entry* entries = entries_.data();
    const size_t count = entries_.size();
    for (size_t i = 0; i < count; ++i) {
        if (i + kAhead < count) __builtin_prefetch(&store.at(entries[i + kAhead].slot));
        const Entry& e = entries[i];
        const engine::TransformData& d = store.at(e.slot);
        engine::Vec3 p;
        if (d.parent == engine::TransformData::kNoParent) {
            p = d.localPosition;
        } else {
            if (d.parent != lastParent) {
                lastParent = d.parent;
                lastParentPlain = store.IsPlainRoot(d.parent);
                lastParentPosition = store.at(d.parent).localPosition;
            }
            p = lastParentPlain ? d.localPosition + lastParentPosition : store.Position(e.slot);
        }
        if (p.x * p.x + p.y * p.y > kLimit) collected_.push_back(e.bullet);
    }
    DeactivateCollected();
}

void BulletBossSystem::ClearAll() {
    collected_.clear();
    for (const Entry& e : entries_) collected_.push_back(e.bullet);
    DeactivateCollected();
}

void BulletBossSystem::DeactivateCollected() {
    // A disable hook may take other bullets back too; a handle already gone
    // or inactive is simply passed over.
    for (const auto& h : collected_)
        if (BulletBoss* b = h.Get())
            if (b->gameObject().activeSelf()) b->gameObject().SetActive(false);
    collected_.clear();
}

void BulletBossSystem::OnBulletEnemy(const EventPayload&) { ClearAll(); }

}  // namespace game
