#pragma once
// The world owns every object and component in dense, generation-checked
// storage, runs the lifecycle hooks, and drives one frame in the fixed order
// documented in README.md. One world is current at a time.
#include <cassert>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/callback_queue.h"
#include "engine/chunked_array.h"
#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "engine/time.h"
#include "engine/transform_store.h"

namespace engine {

class RoutineScheduler;
class Invoker;
class TweenManager;
class Physics2D;
class Input;
class Resources;
class Preferences;
class SpriteRegistry;
namespace detail {
struct CopyScratch;
}

struct Pose {
    Vec3 position{};
    Quat rotation{};
};

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // Inline: every singleton lookup asks, several times per bullet fired.
    static World& Current() {
        assert(current_ && "no engine::World exists");
        return *current_;
    }
    static World* CurrentOrNull() { return current_; }
    // What Handle::Get gives, inline: for the paths every pooled bullet takes
    // several times going out and back in, where the call around the lookup
    // cost as much as the lookup.
    template <class T>
    static T* Resolve(Handle<T> handle) {
        const SlotRef ref = handle.ref();
        if (ref.IsNone() || !current_) return nullptr;
        if constexpr (std::is_same_v<T, GameObject>) {
            return current_->ResolveObject(ref);
        } else {
            return static_cast<T*>(current_->ResolveComponent(ref));
        }
    }

    // --- objects ---------------------------------------------------------
    // A new scene object under `parent` (or at the root); hooks of components
    // added later run as they are added.
    GameObject* CreateObject(std::string name, GameObject* parent = nullptr);
    // A new object in template space: it never becomes active and runs no hooks.
    GameObject* CreateTemplateObject(std::string name, GameObject* parent = nullptr);
    // Destroyed at the end of the frame (or after `delay` seconds of game time).
    void Destroy(GameObject* object, float delay = 0);
    void Destroy(Component* component);
    // Destroys at once, hooks and all. For templates and world teardown; game
    // code uses Destroy.
    void DestroyImmediate(GameObject* object);
    void DontDestroyOnLoad(GameObject* object);

    // Copies a tree (objects, components, settings); references inside the tree
    // are remapped to the copies. The copy keeps the source's own active flag,
    // or takes `activate` when given. Instantiate from a template and from a
    // live object alike.
    GameObject* Instantiate(const GameObject& source, GameObject* parent = nullptr,
                            std::optional<Pose> pose = std::nullopt,
                            std::optional<bool> activate = std::nullopt);

    // First active object with the tag, in creation order.
    GameObject* FindWithTag(std::string_view tag) const;
    // First active object with the name, in creation order.
    GameObject* FindByName(std::string_view name) const;
    template <class T>
    T* FindObjectOfType() const {
        for (const auto& h : order_)
            if (GameObject* o = h.Get(); o && o->activeInHierarchy())
                if (auto* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    template <class T>
    void FindObjectsOfType(std::vector<T*>& out) const {
        for (const auto& h : order_)
            if (GameObject* o = h.Get(); o && o->activeInHierarchy())
                for (Component* c : o->components())
                    if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
    }
    // Every root object of the scene (and the persistent ones), creation order.
    std::vector<GameObject*> RootObjects() const;
    size_t objectCount() const { return liveObjects_; }

    // --- frame -------------------------------------------------------------
    // One frame with this real delta. Real-clock callers clamp first.
    void Frame(float realDelta);
    // The backends hook in here: onRender builds the frame's drawing after the
    // deferred destroys; the immediate-GUI pass follows and adds to it; then
    // onPresent shows it.
    std::function<void()> onRender;
    std::function<void()> onPresent;
    // Runs once after this frame's deferred destroys (or at once outside a
    // frame): the safe point for work that tears down objects wholesale, such
    // as replacing the scene.
    void AtEndOfFrame(std::function<void()> fn);
    bool inFrame() const { return inFrame_; }
    // Holds start hooks back until EndLoad, so every creation hook of a loading
    // scene runs before any start hook.
    void BeginLoad();
    void EndLoad();

    // Dense transforms by object slot, for whole-batch work.
    TransformStore& transforms() { return transforms_; }
    const TransformStore& transforms() const { return transforms_; }
    // The slot of a live object, for batch work on the store; false when gone.
    bool SlotOf(ObjectHandle object, uint32_t& slot) const {
        if (!ResolveObject(object.ref())) return false;
        slot = object.ref().index;
        return true;
    }

    Time& time() { return time_; }
    const Time& time() const { return time_; }
    RoutineScheduler& routines() { return *routines_; }
    Invoker& invoker() { return *invoker_; }
    TweenManager& tweens() { return *tweens_; }
    Physics2D& physics() { return *physics_; }
    // The enabled sprite renderers, in draw order, for the renderer.
    SpriteRegistry& sprites() { return *sprites_; }
    Input& input() { return *input_; }
    CallbackQueue& callbacks() { return callbacks_; }
    // Resources and preferences live outside the world (they outlast scenes);
    // the app lends them.
    Resources* resources() const { return resources_; }
    void SetResources(Resources* r) { resources_ = r; }
    Preferences* preferences() const { return preferences_; }
    void SetPreferences(Preferences* p) { preferences_ = p; }

    // Starts fetching the slot a handle resolves through, for a lookup that
    // follows soon: a pool marking a copy free is about to hand it out again.
    void PrefetchSlot(ObjectHandle object) const {
        if (object.ref().index < objectSlots_.size()) __builtin_prefetch(&objectSlots_[object.ref().index]);
    }

    // --- used by GameObject and Component ------------------------------------
    GameObject* ResolveObject(SlotRef ref) const {
        if (ref.index >= objectSlots_.size()) return nullptr;
        const ObjectSlot& s = objectSlots_[ref.index];
        return s.generation == ref.generation ? s.object.get() : nullptr;
    }
    Component* ResolveComponent(SlotRef ref) const {
        if (ref.index >= componentSlots_.size()) return nullptr;
        const ComponentSlot& s = componentSlots_[ref.index];
        return s.generation == ref.generation ? s.component.get() : nullptr;
    }
    Component* AddComponent(GameObject& object, const ComponentType& type);
    void SetObjectActive(GameObject& object, bool active);
    void SetComponentEnabled(Component& component, bool enabled);
    void SetParent(GameObject& child, GameObject* parent, bool worldPositionStays);
    bool IsPersistent(const GameObject& object) const;
    // Runs the deferred destroys now; the frame does this itself (tests and
    // tools outside a frame call it).
    void FlushDestroys();
    // Runs the start hooks that are due (normally at the start of the per-frame phase).
    void RunPendingStarts();
    // The lists every tree copy works in (see tree_copy.h).
    detail::CopyScratch& copyScratch() { return *copyScratch_; }

private:
    struct ObjectSlot {
        std::unique_ptr<GameObject> object;
        uint32_t generation = 1;
    };
    struct ComponentSlot {
        std::unique_ptr<Component> component;
        uint32_t generation = 1;
    };
    struct HookEntry {
        Handle<Component> component;
        int order;
        uint64_t serial;
    };
    struct HookList {
        std::vector<HookEntry> entries;
        std::vector<HookEntry> added;  // arrivals while iterating
        bool iterating = false;
        size_t dead = 0;
    };
    struct DelayedDestroy {
        ObjectHandle object;
        double dueTime;
    };

    GameObject* NewObject(std::string name, GameObject* parent, bool asTemplate);
    void Activate(GameObject& object);
    void Deactivate(GameObject& object);
    void MarkInactive(GameObject& object);
    void DisableComponent(Component& c);
    void EnableComponent(Component& c);
    void Register(HookList& list, Component& c);
    void RunHook(HookList& list, void (Component::*hook)());
    void Compact(HookList& list);
    void DestroyNow(GameObject& object);
    void FreeComponent(Component& c);
    void DestroyComponentNow(Component& c);
    bool ParentChainActive(const GameObject* parent) const;

    // Slot tables, creation order and pending starts grow with every bullet a
    // pool makes; in chunks, a pool of a hundred thousand costs what it holds.
    ChunkedArray<ObjectSlot> objectSlots_;
    std::vector<uint32_t> freeObjects_;
    ChunkedArray<ComponentSlot> componentSlots_;
    std::vector<uint32_t> freeComponents_;
    ChunkedArray<ObjectHandle> order_;  // creation order, compacted lazily
    size_t orderDead_ = 0;
    size_t liveObjects_ = 0;
    uint64_t nextSerial_ = 1;

    HookList update_, late_, gui_;
    ChunkedArray<Handle<Component>> pendingStart_;
    int loadDepth_ = 0;
    std::vector<ObjectHandle> destroyQueue_;
    std::vector<Handle<Component>> componentDestroyQueue_;
    std::vector<std::function<void()>> endOfFrame_;
    std::vector<std::function<void()>> endOfFrameRunning_;
    bool inFrame_ = false;
    std::vector<DelayedDestroy> delayedDestroys_;
    std::vector<ObjectHandle> persistent_;

    Time time_;
    TransformStore transforms_;
    CallbackQueue callbacks_;
    std::unique_ptr<RoutineScheduler> routines_;
    std::unique_ptr<Invoker> invoker_;
    std::unique_ptr<TweenManager> tweens_;
    std::unique_ptr<Physics2D> physics_;
    std::unique_ptr<SpriteRegistry> sprites_;
    std::unique_ptr<Input> input_;
    std::unique_ptr<detail::CopyScratch> copyScratch_;
    Resources* resources_ = nullptr;
    Preferences* preferences_ = nullptr;
    World* previous_ = nullptr;
    static inline World* current_ = nullptr;
};

}  // namespace engine
