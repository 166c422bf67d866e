/*
 * Hands out copies of templates and takes them back for reuse. Spawn pops a live copy from the
 * template's stack or instantiates one, then records it as spawned; Recycle uses that record to
 * find the stack to return it to. The static calls work on the single pool that instance() finds
 * or creates. Records sit in a dense vector, with bySlot_ mapping an object's slot to its record,
 * so each change to one must be matched in the other.
 */
#include "shell/object_pool.h"

#include "engine/game_object.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "shell/scene_singleton.h"

namespace game {

namespace {
constexpr uint32_t kNoEntry = 0xFFFFFFFFu;
SceneSingleton<ObjectPool> gPool;
}  // namespace

ObjectPool* ObjectPool::instance() {
    if (ObjectPool* p = gPool.Get()) return p;
    engine::World& world = engine::World::Current();
    if (ObjectPool* found = world.FindObjectOfType<ObjectPool>()) {
        gPool.Set(found);
        return found;
    }
    engine::GameObject* object = world.CreateObject("ObjectPool");
    // Awake records it.
    return object->AddComponent<ObjectPool>();
}

void ObjectPool::Awake() { gPool.Set(this); }

// Clears the record only if it names this pool, so destroying a spare pool does not unset the one
// in use.
void ObjectPool::OnDestroy() {
    if (gPool.Is(this)) gPool.Clear();
}

// Packs the slot index into the high half and the generation into the low half: index 3,
// generation 2 gives 0x0000000300000002. A new object in a reused slot therefore gets a different
// key.
uint64_t ObjectPool::KeyOf(engine::ObjectHandle object) {
    return (uint64_t(object.ref().index) << 32) | object.ref().generation;
}

engine::GameObject* ObjectPool::Spawn(engine::GameObject* prefab, engine::GameObject* parent, engine::Vec3 position,
                                      engine::Quat rotation) {
    if (!prefab) return nullptr;
    return instance()->SpawnCopy(*prefab, parent, position, rotation);
}

engine::GameObject* ObjectPool::SpawnCopy(engine::GameObject& prefab, engine::GameObject* parent,
                                          engine::Vec3 position, engine::Quat rotation) {
    engine::GameObject* copy = nullptr;
    if (auto it = pooledObjects_.find(KeyOf(prefab.handle())); it != pooledObjects_.end()) {
        auto& stack = it->second;
        // A popped copy that was destroyed meanwhile is dropped.
        while (!stack.empty() && !copy) {
            copy = stack.back().Get();
            stack.pop_back();
        }
        if (copy) {
            // Parent, position and rotation are set while the copy is still inactive, so its
            // enable hooks see the new place and not the old one.
            copy->SetParent(parent, false);
            copy->transform().SetLocalPosition(position);
            copy->transform().SetLocalRotation(rotation);
            copy->SetActive(true);
        }
    }
    if (!copy) {
        // Placed before it may activate, so its enable hooks see where it is.
        copy = gameObject().world().Instantiate(prefab, parent, std::nullopt, false);
        copy->transform().SetLocalPosition(position);
        copy->transform().SetLocalRotation(rotation);
        copy->SetActive(prefab.activeSelf());
    }
    // The check keeps a copy from being recorded twice.
    if (FindSpawned(*copy) < 0) RecordSpawned(*copy, prefab.handle());
    return copy;
}

// The slot alone is not enough: the full handle is compared, so a record left by a destroyed copy
// in slot 5 does not match a newer object in slot 5.
int64_t ObjectPool::FindSpawned(const engine::GameObject& copy) const {
    const engine::ObjectHandle h = copy.handle();
    const uint32_t slot = h.ref().index;
    if (slot >= bySlot_.size() || bySlot_[slot] == kNoEntry) return -1;
    const uint32_t i = bySlot_[slot];
    return spawnedObjects_[i].copy == h ? int64_t(i) : -1;
}

void ObjectPool::RecordSpawned(engine::GameObject& copy, engine::ObjectHandle prefab) {
    const uint32_t slot = copy.handle().ref().index;
    // Grows by half as much again, so rising slot numbers do not force a resize each time: slot
    // 100 makes room for 151 entries.
    if (slot >= bySlot_.size()) bySlot_.resize(size_t(slot) + 1 + slot / 2, kNoEntry);
    // The slot may still name a destroyed copy's record: that record goes first.
    if (bySlot_[slot] != kNoEntry) ForgetSpawned(bySlot_[slot]);
    // The size is read only now because ForgetSpawned above may have shortened the vector.
    bySlot_[slot] = uint32_t(spawnedObjects_.size());
    spawnedObjects_.push_back({copy.handle(), prefab});
}

// Removes in constant time by moving the last record into the gap, so order is not kept.
// Forgetting B in A, B, C, D gives A, D, C, and D's slot must then point to index 1.
void ObjectPool::ForgetSpawned(size_t index) {
    bySlot_[spawnedObjects_[index].copy.ref().index] = kNoEntry;
    if (index + 1 != spawnedObjects_.size()) {
        spawnedObjects_[index] = spawnedObjects_.back();
        bySlot_[spawnedObjects_[index].copy.ref().index] = uint32_t(index);
    }
    spawnedObjects_.pop_back();
}

// Walks backwards because ForgetSpawned fills the gap from the end, with a record this loop has
// already checked.
void ObjectPool::DropDeadSpawned() {
    for (size_t i = spawnedObjects_.size(); i-- > 0;)
        if (!spawnedObjects_[i].copy.Get()) ForgetSpawned(i);
}

// The template handle is taken by value: callers pass it from the spawned record, which this
// method removes.
void ObjectPool::ReturnToPool(engine::GameObject& copy, engine::ObjectHandle prefab) {
    copy.SetParent(&gameObject(), false);
    copy.SetActive(false);
    pooledObjects_[KeyOf(prefab)].push_back(copy.handle());
    if (int64_t i = FindSpawned(copy); i >= 0) ForgetSpawned(size_t(i));
}

// A copy already back in the pool has no record, so recycling it a second time destroys it. Its
// handle stays on the stack until SpawnCopy pops and skips it.
void ObjectPool::Recycle(engine::GameObject* object) {
    if (!object) return;
    ObjectPool* pool = instance();
    if (int64_t i = pool->FindSpawned(*object); i >= 0) {
        pool->ReturnToPool(*object, pool->spawnedObjects_[size_t(i)].prefab);
        return;
    }
    object->world().Destroy(object);
}

void ObjectPool::Recycle(engine::Component* component) {
    if (component) Recycle(&component->gameObject());
}

// A null template means every spawned copy, whatever its template.
void ObjectPool::RecycleMatching(const engine::GameObject* prefab) {
    DropDeadSpawned();
    tempList_.clear();
    for (const Spawned& s : spawnedObjects_)
        if (!prefab || s.prefab == prefab->handle()) tempList_.push_back(s.copy);
    // Recycling reorders the records, so work from the snapshot.
    for (const engine::ObjectHandle& h : tempList_)
        if (engine::GameObject* o = h.Get())
            if (int64_t i = FindSpawned(*o); i >= 0) ReturnToPool(*o, spawnedObjects_[size_t(i)].prefab);
    tempList_.clear();
}

void ObjectPool::RecycleAll() { instance()->RecycleMatching(nullptr); }

// Null is stopped here because RecycleMatching would take it as a request to recycle everything.
void ObjectPool::RecycleAll(const engine::GameObject* prefab) {
    if (prefab) instance()->RecycleMatching(prefab);
}

bool ObjectPool::IsSpawned(const engine::GameObject* object) {
    return object && instance()->FindSpawned(*object) >= 0;
}

int32_t ObjectPool::CountPooled(const engine::GameObject* prefab) {
    if (!prefab) return 0;
    ObjectPool* pool = instance();
    auto it = pool->pooledObjects_.find(KeyOf(prefab->handle()));
    if (it == pool->pooledObjects_.end()) return 0;
    int32_t n = 0;
    // Copies destroyed while pooled still have handles on the stack, so only the live ones are
    // counted.
    for (const auto& h : it->second) n += h.Get() ? 1 : 0;
    return n;
}

int32_t ObjectPool::CountSpawned(const engine::GameObject* prefab) {
    if (!prefab) return 0;
    ObjectPool* pool = instance();
    pool->DropDeadSpawned();
    int32_t n = 0;
    for (const Spawned& s : pool->spawnedObjects_) n += s.prefab == prefab->handle() ? 1 : 0;
    return n;
}

int32_t ObjectPool::CountAllPooled() {
    int32_t n = 0;
    for (const auto& [key, stack] : instance()->pooledObjects_)
        for (const auto& h : stack) n += h.Get() ? 1 : 0;
    return n;
}

std::vector<engine::GameObject*>& ObjectPool::GetPooled(const engine::GameObject* prefab,
                                                        std::vector<engine::GameObject*>& list, bool appendToList) {
    if (!appendToList) list.clear();
    if (!prefab) return list;
    ObjectPool* pool = instance();
    auto it = pool->pooledObjects_.find(KeyOf(prefab->handle()));
    if (it == pool->pooledObjects_.end()) return list;
    for (auto h = it->second.rbegin(); h != it->second.rend(); ++h)
        if (engine::GameObject* o = h->Get()) list.push_back(o);
    return list;
}

std::vector<engine::GameObject*> ObjectPool::GetPooled(const engine::GameObject* prefab) {
    std::vector<engine::GameObject*> list;
    GetPooled(prefab, list, false);
    return list;
}

// The order is that of the records, which removals shuffle, so callers cannot rely on the oldest
// copy coming first.
std::vector<engine::GameObject*>& ObjectPool::GetSpawned(const engine::GameObject* prefab,
                                                         std::vector<engine::GameObject*>& list, bool appendToList) {
    if (!appendToList) list.clear();
    if (!prefab) return list;
    ObjectPool* pool = instance();
    pool->DropDeadSpawned();
    for (const Spawned& s : pool->spawnedObjects_)
        if (s.prefab == prefab->handle())
            if (engine::GameObject* o = s.copy.Get()) list.push_back(o);
    return list;
}

std::vector<engine::GameObject*> ObjectPool::GetSpawned(const engine::GameObject* prefab) {
    std::vector<engine::GameObject*> list;
    GetSpawned(prefab, list, false);
    return list;
}

void ObjectPool::DestroyPooled(const engine::GameObject* prefab) {
    if (!prefab) return;
    ObjectPool* pool = instance();
    auto it = pool->pooledObjects_.find(KeyOf(prefab->handle()));
    if (it == pool->pooledObjects_.end()) return;
    for (const auto& h : it->second)
        if (engine::GameObject* o = h.Get()) o->world().Destroy(o);
    it->second.clear();
}

// Recycling comes first so that copies in use join the stack DestroyPooled empties: with 2 in use
// and 3 pooled, all 5 are destroyed.
void ObjectPool::DestroyAll(const engine::GameObject* prefab) {
    RecycleAll(prefab);
    DestroyPooled(prefab);
}

}  // namespace game
