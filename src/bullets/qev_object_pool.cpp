#include "bullets/qev_object_pool.h"

#include <bit>

namespace game {

void QevPoolEntry::OnDisable() {
    QevObjectPool* pool = engine::World::Resolve(pool_);
    if (!pool || template_ >= pool->lists_.size()) return;
    QevObjectPool::List& list = pool->lists_[template_];
    if (index_ >= list.objects.size()) return;
    QevObjectPool::SetBit(list, index_);
    // A copy going back is the first the pool hands out again, most often
    // within the same frame: what the request looks up to find it and check
    // it is fetched now, while the copy's seconds-old entry and slot would
    // otherwise be read one after the other then.
    __builtin_prefetch(&list.objects[index_]);
    gameObject().world().PrefetchSlot(gameObject().handle());
}

void QevPoolEntry::OnDestroy() {
    // A destroyed copy must be dropped by the next scan, so it is marked too.
    if (QevObjectPool* pool = pool_.Get()) pool->Mark(template_, index_);
}

uint64_t QevObjectPool::KeyOf(const engine::GameObject& prefab) {
    engine::SlotRef ref = prefab.handle().ref();
    return (uint64_t(ref.index) << 32) | ref.generation;
}

int64_t QevObjectPool::PlaceOf(const engine::GameObject& prefab) const {
    auto it = placeOf_.find(KeyOf(prefab));
    return it == placeOf_.end() ? -1 : int64_t(it->second);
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
    if (templateIndex >= lists_.size() || index >= lists_[templateIndex].objects.size()) return;
    SetBit(lists_[templateIndex], index);
}

void QevObjectPool::RebuildMarks() {
    // Copies that went inactive while the pool itself was inactive raised no
    // disable hook; one pass finds them.
    for (List& list : lists_)
        for (uint32_t i = 0; i < list.objects.size(); ++i) {
            engine::GameObject* o = list.objects[i].Get();
            if (!o || !o->activeSelf()) SetBit(list, i);
        }
}

void QevObjectPool::OnEnable() { RebuildMarks(); }

engine::GameObject* QevObjectPool::GetGameObject(engine::GameObject* prefab, engine::Vec3 position,
                                                 engine::Quat rotation, bool forceInstantiate) {
    if (!prefab) return nullptr;
    const uint64_t key = KeyOf(*prefab);
    // A shot takes its bullets one after another from the same template, and
    // a template keeps its place for good: the last one asked for skips the
    // hash lookup.
    if (key != lastKey_) {
        lastPlace_ = PlaceFor(key);
        lastKey_ = key;
    }
    const uint32_t place = lastPlace_;
    List& list = lists_[place];

    if (!forceInstantiate) {
        for (int64_t found = HighestMarked(list); found >= 0; found = HighestMarked(list)) {
            uint32_t index = uint32_t(found);
            ClearBit(list, index);
            engine::GameObject* object = engine::World::Resolve(list.objects[index]);
            if (!object) {
                list.objects[index] = {};
                continue;
            }
            if (object->activeSelf()) continue;
            object->transform().SetPose(position, rotation);
            object->SetActive(true);
            return object;
        }
    }

    return AddCopy(*prefab, place, position, rotation);
}

uint32_t QevObjectPool::PlaceFor(uint64_t key) {
    auto [it, added] = placeOf_.try_emplace(key, uint32_t(templateIds_.size()));
    if (added) {
        templateIds_.push_back(key);
        lists_.emplace_back();
    }
    return it->second;
}

engine::GameObject* QevObjectPool::AddCopy(const engine::GameObject& prefab, uint32_t place, engine::Vec3 position,
                                           engine::Quat rotation) {
    engine::World& world = gameObject().world();
    engine::GameObject* copy = world.Instantiate(prefab, &gameObject(), engine::Pose{position, rotation});
    if (!copy) return nullptr;
    // The copy's wake hooks may have added lists and moved this one.
    List& grown = lists_[place];
    uint32_t index = uint32_t(grown.objects.size());
    grown.objects.push_back(copy->handle());
    if (grown.objects.size() > grown.maybeFree.size() * 64) {
        grown.maybeFree.push_back(0);
        if (grown.maybeFree.size() > grown.summary.size() * 64) grown.summary.push_back(0);
    }
    auto* entry = copy->AddComponent<QevPoolEntry>();
    entry->pool_ = HandleAs<QevObjectPool>();
    entry->template_ = place;
    entry->index_ = index;
    if (!copy->activeSelf()) SetBit(grown, index);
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
    for (const List& list : lists_)
        for (const engine::ObjectHandle& h : list.objects)
            if (engine::GameObject* o = h.Get(); o && o->activeInHierarchy()) ++count;
    return count;
}

std::vector<engine::GameObject*> QevObjectPool::PooledObjects(const engine::GameObject& prefab) const {
    std::vector<engine::GameObject*> out;
    int64_t place = PlaceOf(prefab);
    if (place < 0) return out;
    const List& list = lists_[size_t(place)];
    out.reserve(list.objects.size());
    for (const engine::ObjectHandle& h : list.objects)
        if (engine::GameObject* o = h.Get()) out.push_back(o);
    return out;
}

size_t QevObjectPool::PooledEntryCount(const engine::GameObject& prefab) const {
    int64_t place = PlaceOf(prefab);
    return place < 0 ? 0 : lists_[size_t(place)].objects.size();
}

}  // namespace game
