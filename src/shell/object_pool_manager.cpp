/*
 * Keeps one pool per template in the current manager's map, and the static calls all work on that
 * manager whoever makes them. Spawn goes through Init, so the first request for a template builds
 * its pool and later ones only take a copy. Despawn merely deactivates the copy and never touches
 * the map, since being inactive is what makes a copy free.
 */
#include "shell/object_pool_manager.h"

#include "engine/game_object.h"
#include "engine/world.h"
#include "shell/scene_singleton.h"

namespace game::yq48 {

namespace {
SceneSingleton<ObjectPoolManager> gCurrent;

uint64_t KeyOf(const engine::GameObject& o) {
    const engine::SlotRef r = o.handle().ref();
    // Generation in the high half, slot index in the low: generation 2, index 5 gives 0x200000005.
    // Objects sharing an index but not a generation get different keys.
    return (uint64_t(r.generation) << 32) | r.index;
}
}  // namespace

ObjectPoolManager& ObjectPoolManager::Current() {
    if (ObjectPoolManager* m = gCurrent.Get()) return *m;
    engine::GameObject* o = engine::World::Current().CreateObject("ObjectPoolManager");
    return *o->AddComponent<ObjectPoolManager>();
}

// Only the first manager becomes current; later ones keep their own pools.
void ObjectPoolManager::Awake() {
    if (!gCurrent.Get()) gCurrent.Set(this);
}

void ObjectPoolManager::OnDestroy() {
    // A later manager that never became current must not clear the first one's registration.
    if (gCurrent.Is(this)) gCurrent.Clear();
}

void ObjectPoolManager::Init(engine::GameObject* templ, int count) {
    if (!templ) return;
    ObjectPoolManager& m = Current();
    const uint64_t key = KeyOf(*templ);
    if (m.pools_.count(key)) return;
    m.pools_.emplace(key, TemplatePool(templ, &m.gameObject(), count));
}

engine::GameObject* ObjectPoolManager::Spawn(engine::GameObject* templ, int count) {
    if (!templ) return nullptr;
    Init(templ, count);
    // The at() finds its key because Init has just made sure of the pool.
    return Current().pools_.at(KeyOf(*templ)).Take();
}

engine::GameObject* ObjectPoolManager::Spawn(engine::GameObject* templ, engine::Vec3 position, engine::Quat rotation,
                                             int count) {
    engine::GameObject* copy = Spawn(templ, count);
    if (!copy) return nullptr;
    copy->transform().SetPosition(position);
    copy->transform().SetRotation(rotation);
    return copy;
}

void ObjectPoolManager::Despawn(engine::GameObject* object) {
    if (object) object->SetActive(false);
}

void ObjectPoolManager::DelayDespawn(engine::GameObject*, float) {}

const TemplatePool* ObjectPoolManager::PoolOf(const engine::GameObject* templ) const {
    if (!templ) return nullptr;
    auto it = pools_.find(KeyOf(*templ));
    return it == pools_.end() ? nullptr : &it->second;
}

}  // namespace game::yq48
