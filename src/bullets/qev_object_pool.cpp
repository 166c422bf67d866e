#include "bullets/qev_object_pool.h"

#include <bit>

namespace game {

void QevPoolEntry::OnDisable() {
    if (QevObjectPool* pool = pool_.Get()) pool->Mark(template_, index_);
}

void QevPoolEntry::OnDestroy() {
    // A destroyed copy must be dropped by the next scan, so it is marked too.
    if (QevObjectPool* pool = pool_.Get()) pool->Mark(template_, index_);
}

uint64_t QevObjectPool::KeyOf(const engine::GameObject& prefab) {
    engine::SlotRef ref = prefab.handle().ref();
    return (uint64_t(ref.index) << 32) | ref.generation;
}

void QevObjectPool::SetBit(List& list, uint32_t index) {
    uint32_t word = index >> 6;
    list.maybeFree[word] |= uint64_t(1) << (index & 63);
    list.summary[word >> 6] |= uint64_t(1) << (word & 63);
}

void QevObjectPool::ClearBit(List& list, uint32_t index) {
    uint32_t word = index >> 6;
    list.maybeFree[word] &= ~(uint64_t(1) << (index & 63));
    if (list.maybeFree[word] == 0) list.summary[word >> 6] &= ~(uint64_t(1) << (word & 63));
}

int64_t QevObjectPool::HighestMarked(const List& list) {
    for (size_t s = list.summary.size(); s-- > 0;) {
        uint64_t bits = list.summary[s];
        if (!bits) continue;
        size_t word = s * 64 + (63 - size_t(std::countl_zero(bits)));
        uint64_t entries = list.maybeFree[word];
        return int64_t(word * 64 + (63 - size_t(std::countl_zero(entries))));
    }
    return -1;
}

void QevObjectPool::Mark(uint32_t templateIndex, uint32_t index) {
    if (templateIndex >= templateIds_.size()) return;
    auto it = pooledObjects_.find(templateIds_[templateIndex]);
    if (it == pooledObjects_.end() || index >= it->second.objects.size()) return;
    SetBit(it->second, index);
}

void QevObjectPool::RebuildMarks() {
    // Copies that went inactive while the pool itself was inactive raised no
    // disable hook; one pass finds them.
    for (auto& [key, list] : pooledObjects_)
        for (uint32_t i = 0; i < list.objects.size(); ++i) {
            engine::GameObject* o = list.objects[i].Get();
            if (!o || !o->activeSelf()) SetBit(list, i);
        }
}

void QevObjectPool::OnEnable() { RebuildMarks(); }

engine::GameObject* QevObjectPool::GetGameObject(engine::GameObject* prefab, engine::Vec3 position,
                                                 engine::Quat rotation, bool forceInstantiate) {
    if (!prefab) return nullptr;
    uint64_t key = KeyOf(*prefab);
    auto it = pooledObjects_.find(key);
    if (it == pooledObjects_.end()) {
        it = pooledObjects_.try_emplace(key, uint32_t(templateIds_.size())).first;
        templateIds_.push_back(key);
    }
    List& list = it->second;

    if (!forceInstantiate) {
        for (int64_t found = HighestMarked(list); found >= 0; found = HighestMarked(list)) {
            uint32_t index = uint32_t(found);
            ClearBit(list, index);
            engine::GameObject* object = list.objects[index].Get();
            if (!object) {
                list.objects[index] = {};
                continue;
            }
            if (object->activeSelf()) continue;
            object->transform().SetPosition(position);
            object->transform().SetRotation(rotation);
            object->SetActive(true);
            return object;
        }
    }

    engine::World& world = gameObject().world();
    engine::GameObject* copy = world.Instantiate(*prefab, &gameObject(), engine::Pose{position, rotation});
    if (!copy) return nullptr;
    uint32_t index = uint32_t(list.objects.size());
    list.objects.push_back(copy->handle());
    if (list.objects.size() > list.maybeFree.size() * 64) {
        list.maybeFree.push_back(0);
        if (list.maybeFree.size() > list.summary.size() * 64) list.summary.push_back(0);
    }
    auto* entry = copy->AddComponent<QevPoolEntry>();
    entry->pool_ = HandleAs<QevObjectPool>();
    entry->template_ = list.templateIndex;
    entry->index_ = index;
    if (!copy->activeSelf()) SetBit(list, index);
    return copy;
}

void QevObjectPool::ReleaseGameObject(engine::GameObject* object, bool destroy) {
    if (!object) return;
    if (destroy)
        gameObject().world().Destroy(object);
    else
        object->SetActive(false);
}

int32_t QevObjectPool::GetActivePooledObjectCount() const {
    int32_t count = 0;
    for (uint64_t key : templateIds_) {
        auto it = pooledObjects_.find(key);
        if (it == pooledObjects_.end()) continue;
        for (const engine::ObjectHandle& h : it->second.objects)
            if (engine::GameObject* o = h.Get(); o && o->activeInHierarchy()) ++count;
    }
    return count;
}

std::vector<engine::GameObject*> QevObjectPool::PooledObjects(const engine::GameObject& prefab) const {
    std::vector<engine::GameObject*> out;
    auto it = pooledObjects_.find(KeyOf(prefab));
    if (it == pooledObjects_.end()) return out;
    out.reserve(it->second.objects.size());
    for (const engine::ObjectHandle& h : it->second.objects)
        if (engine::GameObject* o = h.Get()) out.push_back(o);
    return out;
}

size_t QevObjectPool::PooledEntryCount(const engine::GameObject& prefab) const {
    auto it = pooledObjects_.find(KeyOf(prefab));
    return it == pooledObjects_.end() ? 0 : it->second.objects.size();
}

}  // namespace game
