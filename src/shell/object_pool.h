#pragma once
// The effects pool: hit and explosion effects (and anything else short-lived)
// are reused instead of made and destroyed each time. A copy is pooled only
// once it has been recycled; nothing is made ahead. Reuse is last in, first
// out, so the copy recycled last is the next one handed out.
//
// Templates and copies are told apart by identity (their object handles).
// While in use a copy is recorded as spawned with its template; while pooled
// it sits, inactive, as a child of the pool's object on its template's stack.
// A copy that other code destroys is forgotten the next time the pool meets
// it, so a reused object slot is never taken for the copy it once held.
//
// Bullets of the pattern engine have a pool of their own (QevObjectPool).
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/handle.h"
#include "engine/math.h"

namespace game {

class ObjectPool : public engine::Component {
public:
    static constexpr const char* kTypeName = "ObjectPool";

    // The recorded pool while it is alive; else one found in the scene; else a
    // new object "ObjectPool" at the origin with a new pool. The result is recorded.
    static ObjectPool* instance();

    // A copy of the template under `parent` (none: the scene root) at the local
    // position and rotation. A reused copy is activated; a new one keeps the
    // template's own active flag. None for a none template.
    static engine::GameObject* Spawn(engine::GameObject* prefab, engine::GameObject* parent, engine::Vec3 position,
                                     engine::Quat rotation);
    static engine::GameObject* Spawn(engine::GameObject* prefab) {
        return Spawn(prefab, nullptr, {}, engine::Quat::Identity());
    }
    static engine::GameObject* Spawn(engine::GameObject* prefab, engine::GameObject* parent) {
        return Spawn(prefab, parent, {}, engine::Quat::Identity());
    }
    static engine::GameObject* Spawn(engine::GameObject* prefab, engine::Vec3 position) {
        return Spawn(prefab, nullptr, position, engine::Quat::Identity());
    }
    static engine::GameObject* Spawn(engine::GameObject* prefab, engine::GameObject* parent, engine::Vec3 position) {
        return Spawn(prefab, parent, position, engine::Quat::Identity());
    }
    static engine::GameObject* Spawn(engine::GameObject* prefab, engine::Vec3 position, engine::Quat rotation) {
        return Spawn(prefab, nullptr, position, rotation);
    }
    // The same kind of component on the copy of the component's object.
    template <class T>
    static T* Spawn(T* component, engine::GameObject* parent, engine::Vec3 position, engine::Quat rotation) {
        if (!component) return nullptr;
        engine::GameObject* copy = Spawn(&component->gameObject(), parent, position, rotation);
        return copy ? copy->template GetComponent<T>() : nullptr;
    }
    template <class T>
    static T* Spawn(T* component, engine::Vec3 position) {
        return Spawn(component, nullptr, position, engine::Quat::Identity());
    }

    // What the game's death and hit effects call: a copy at the world position,
    // identity rotation, no parent.
    static engine::GameObject* SpawnFromPool(engine::GameObject* prefab, engine::Vec3 position) {
        return Spawn(prefab, nullptr, position, engine::Quat::Identity());
    }

    // A copy the pool handed out goes back on its template's stack; any other
    // object is destroyed.
    static void Recycle(engine::GameObject* object);
    static void Recycle(engine::Component* component);
    static void RecycleAll();
    static void RecycleAll(const engine::GameObject* prefab);

    static bool IsSpawned(const engine::GameObject* object);
    static int32_t CountPooled(const engine::GameObject* prefab);
    static int32_t CountSpawned(const engine::GameObject* prefab);
    static int32_t CountAllPooled();
    // Fills `list` (emptied first unless appending): the pooled copies top of
    // the stack first, or the spawned copies. Returns the list.
    static std::vector<engine::GameObject*>& GetPooled(const engine::GameObject* prefab,
                                                       std::vector<engine::GameObject*>& list,
                                                       bool appendToList = false);
    static std::vector<engine::GameObject*> GetPooled(const engine::GameObject* prefab);
    static std::vector<engine::GameObject*>& GetSpawned(const engine::GameObject* prefab,
                                                        std::vector<engine::GameObject*>& list,
                                                        bool appendToList = false);
    static std::vector<engine::GameObject*> GetSpawned(const engine::GameObject* prefab);
    // Destroys every pooled copy of the template and empties its stack.
    static void DestroyPooled(const engine::GameObject* prefab);
    // Every copy of the template, spawned or pooled, is destroyed.
    static void DestroyAll(const engine::GameObject* prefab);

    void Awake() override;
    void OnDestroy() override;

private:
    struct Spawned {
        engine::ObjectHandle copy;
        engine::ObjectHandle prefab;
    };
    static uint64_t KeyOf(engine::ObjectHandle object);

    engine::GameObject* SpawnCopy(engine::GameObject& prefab, engine::GameObject* parent, engine::Vec3 position,
                                  engine::Quat rotation);
    void ReturnToPool(engine::GameObject& copy, engine::ObjectHandle prefab);
    // Where the copy stands in spawnedObjects_, or -1.
    int64_t FindSpawned(const engine::GameObject& copy) const;
    void RecordSpawned(engine::GameObject& copy, engine::ObjectHandle prefab);
    void ForgetSpawned(size_t index);
    void DropDeadSpawned();
    void RecycleMatching(const engine::GameObject* prefab);

    // Template key -> stack of pooled copies, last recycled on top.
    std::unordered_map<uint64_t, std::vector<engine::ObjectHandle>> pooledObjects_;
    // Copies in use, dense; bySlot_ finds one by its object slot.
    std::vector<Spawned> spawnedObjects_;
    std::vector<uint32_t> bySlot_;
    // Scratch for RecycleAll, empty between calls.
    std::vector<engine::ObjectHandle> tempList_;
};

}  // namespace game
