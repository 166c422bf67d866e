/*
 * Keeps one world's objects and components in reusable slots and drives their life cycle and the
 * frame. Lists hold handles made of an index and a generation, so an entry can outlive what it
 * names. Flags on each component change before the matching hook is called, which keeps hooks
 * paired when one of them calls back into the world. Enabling queues a start, the frame runs
 * queued starts ahead of updates, and queued destruction waits for a flush. Templates share the
 * storage but stay inactive, so their components are not awakened or updated.
 */
#include "engine/world.h"

#include <algorithm>
#include <cassert>

#include "engine/input.h"
#include "engine/invoker.h"
#include "engine/log.h"
#include "engine/physics2d.h"
#include "engine/preferences.h"
#include "engine/routine.h"
#include "engine/sprite_registry.h"
#include "engine/tree_copy.h"
#include "engine/tween.h"

namespace engine {

namespace detail {
// Handles resolve against the current world, and to null when there is none.
GameObject* ResolveObject(SlotRef ref) {
    World* world = World::CurrentOrNull();
    return world ? world->ResolveObject(ref) : nullptr;
}
Component* ResolveComponent(SlotRef ref) {
    World* world = World::CurrentOrNull();
    return world ? world->ResolveComponent(ref) : nullptr;
}
}  // namespace detail

World::World()
    : routines_(std::make_unique<RoutineScheduler>()),
      invoker_(std::make_unique<Invoker>()),
      tweens_(std::make_unique<TweenManager>()),
      physics_(std::make_unique<Physics2D>()),
      sprites_(std::make_unique<SpriteRegistry>(*this)),
      input_(std::make_unique<Input>()),
      copyScratch_(std::make_unique<detail::CopyScratch>()) {
    // Worlds form a stack: the newest is current, and its destructor brings back the one before
    // it.
    previous_ = current_;
    current_ = this;
}

World::~World() {
    // Everything goes, persistent objects and templates too; subsystems are
    // still alive while the destroy hooks run.
    for (size_t i = 0; i < objectSlots_.size(); ++i) {
        GameObject* o = objectSlots_[i].object.get();
        // Only roots are destroyed here, since each takes its subtree with it.
        if (o && !o->parent_.Get()) DestroyImmediate(o);
    }
    routines_->Clear();
    if (current_ == this) current_ = previous_;
}


// --- objects ---------------------------------------------------------------

GameObject* World::NewObject(std::string name, GameObject* parent, bool asTemplate) {
    if (parent && parent->isTemplate_ != asTemplate) {
        Log::Warning("an object cannot be made under a parent of the other space (template/scene)");
        // The object is still made, but as a root of its own space.
        parent = nullptr;
    }
    uint32_t index;
    if (!freeObjects_.empty()) {
        index = freeObjects_.back();
        freeObjects_.pop_back();
    } else {
        index = uint32_t(objectSlots_.size());
        objectSlots_.push_back({});
    }
    ObjectSlot& slot = objectSlots_[index];
    // An object and its transform data share one index, so a reused slot must have its transform
    // reset before the new object is built on it.
    transforms_.Reset(index, parent ? parent->self_.index : TransformData::kNoParent);
    slot.object.reset(new GameObject(this, &transforms_, SlotRef{index, slot.generation}, nextSerial_++));
    GameObject* o = slot.object.get();
    o->name_ = std::move(name);
    o->isTemplate_ = asTemplate;
    if (parent) {
        o->parent_ = parent->handle();
        parent->children_.push_back(o->handle());
    }
    // A template starts inactive whatever its parent is, which keeps hooks from running on it.
    o->activeInHierarchy_ = !asTemplate && ParentChainActive(parent);
    order_.push_back(o->handle());
    ++liveObjects_;
    return o;
}

GameObject* World::CreateObject(std::string name, GameObject* parent) {
    return NewObject(std::move(name), parent, false);
}

GameObject* World::CreateTemplateObject(std::string name, GameObject* parent) {
    return NewObject(std::move(name), parent, true);
}

bool World::ParentChainActive(const GameObject* parent) const {
    return parent == nullptr || parent->activeInHierarchy_;
}

Component* World::AddComponent(GameObject& o, const ComponentType& type) {
    // A type without a factory yields nullptr, so callers must be ready for that.
    if (!type.create) {
        Log::Error("component type " + type.name + " cannot be created");
        return nullptr;
    }
    uint32_t index;
    if (!freeComponents_.empty()) {
        index = freeComponents_.back();
        freeComponents_.pop_back();
    } else {
        index = uint32_t(componentSlots_.size());
        componentSlots_.push_back({});
    }
    ComponentSlot& slot = componentSlots_[index];
    slot.component.reset(type.create());
    Component* c = slot.component.get();
    c->owner_ = &o;
    c->type_ = &type;
    c->self_ = SlotRef{index, slot.generation};
    c->serial_ = nextSerial_++;
    o.components_.push_back(c);
    // Template components stay out of the hook lists and are not announced to physics as contact
    // listeners.
    if (!o.isTemplate_) {
        if (type.hooks & kHookUpdate) Register(update_, *c);
        if (type.hooks & kHookLateUpdate) Register(late_, *c);
        if (type.hooks & kHookOnGUI) Register(gui_, *c);
        if (type.hooks & kHookContact) physics_->ListenerAdded(o);
    }
    if (o.activeInHierarchy_) {
        c->awakeCalled_ = true;
        c->Awake();
        // Awake may have deactivated the object, disabled or destroyed this component, or caused
        // it to be enabled already, so every condition is read again after the call.
        if (o.activeInHierarchy_ && c->enabledSelf_ && !c->enableCalled_ && !c->destroyed_) EnableComponent(*c);
    }
    return c;
}

void World::EnableComponent(Component& c) {
    // Set before OnEnable runs, so a hook that toggles the object or component finds the state
    // already updated.
    c.enableCalled_ = true;
    if (!c.startCalled_ && !c.startQueued_) {
        // The start flag gates only the start hook and the per-frame ones: a
        // class with none of them starts at once, and a pool filling with a
        // hundred thousand colliders queues none of them.
        if (c.type_->hooks & (kHookStart | kHookUpdate | kHookLateUpdate | kHookOnGUI)) {
            // The flag keeps a component that is switched off and on again before its start from
            // being queued twice.
            c.startQueued_ = true;
            pendingStart_.push_back(c.handle());
        } else {
            c.startCalled_ = true;
        }
    }
    if (c.type_->hooks & kHookEnable) c.OnEnable();
}

void World::DisableComponent(Component& c) {
    c.enableCalled_ = false;
    // Routines hosted by the component are stopped before its disable hook runs.
    if (routines_->Hosts(c.self_)) routines_->StopAll(&c);
    if (c.type_->hooks & kHookDisable) c.OnDisable();
}

// Wakes and enables the object's own components first, then descends, so a parent's hooks come
// before those of its children. It returns as soon as a hook has made the object inactive again.
void World::Activate(GameObject& o) {
    o.activeInHierarchy_ = true;
    // Hooks may add components, change flags or deactivate us again; index loops
    // and the flags keep every hook paired and none called twice.
    for (size_t i = 0; i < o.components_.size(); ++i) {
        if (!o.activeInHierarchy_) return;
        Component* c = o.components_[i];
        if (c->destroyed_) continue;
        if (!c->awakeCalled_) {
            c->awakeCalled_ = true;
            c->Awake();
            if (!o.activeInHierarchy_) return;
        }
        if (c->enabledSelf_ && !c->enableCalled_) {
            // A pooled copy's components come back already started, most
            // without an enable hook: for those only the flag changes.
            if ((c->startCalled_ || c->startQueued_) && !(c->type_->hooks & kHookEnable))
                c->enableCalled_ = true;
            else
                EnableComponent(*c);
        }
    }
    for (size_t i = 0; i < o.children_.size(); ++i) {
        if (!o.activeInHierarchy_) return;
        GameObject* child = o.children_[i].Get();
        // A child switched off by its own flag stays off with its whole subtree, and one that a
        // hook has already activated is not visited twice.
        if (child && child->activeSelf_ && !child->activeInHierarchy_ && !child->dying_) Activate(*child);
    }
}

void World::MarkInactive(GameObject& o) {
    o.activeInHierarchy_ = false;
    // An inactive child is skipped because everything below it is already inactive.
    for (auto& h : o.children_)
        if (GameObject* child = h.Get(); child && child->activeInHierarchy_) MarkInactive(*child);
}

void World::Deactivate(GameObject& o) {
    // The whole subtree reads inactive before any disable hook runs.
    MarkInactive(o);
    auto disableTree = [this](auto& self, GameObject& node) -> void {
        for (size_t i = 0; i < node.components_.size(); ++i) {
            Component* c = node.components_[i];
            // A disable hook may reactivate a node during the walk; its components are then left
            // enabled.
            if (c->enableCalled_ && !node.activeInHierarchy_) DisableComponent(*c);
        }
        for (size_t i = 0; i < node.children_.size(); ++i)
            if (GameObject* child = node.children_[i].Get(); child && !child->activeInHierarchy_)
                self(self, *child);
    };
    disableTree(disableTree, o);
}

void World::SetObjectActive(GameObject& o, bool active) {
    if (o.activeSelf_ == active) return;
    // The flag is kept even when nothing else happens. An object switched on under an inactive
    // parent gets no hooks now; it is picked up when the parent is activated.
    o.activeSelf_ = active;
    if (o.isTemplate_ || o.dying_) return;
    if (active) {
        if (ParentChainActive(o.parent()) && !o.activeInHierarchy_) Activate(o);
    } else if (o.activeInHierarchy_) {
        Deactivate(o);
    }
}

void World::SetComponentEnabled(Component& c, bool on) {
    if (c.enabledSelf_ == on) return;
    c.enabledSelf_ = on;
    GameObject& o = *c.owner_;
    if (o.isTemplate_ || c.destroyed_) return;
    if (on) {
        // A component that has not been awakened only records the flag; Activate enables it after
        // its Awake.
        if (o.activeInHierarchy_ && c.awakeCalled_ && !c.enableCalled_) EnableComponent(c);
    } else if (c.enableCalled_) {
        DisableComponent(c);
    }
}

void World::SetParent(GameObject& child, GameObject* parent, bool worldPositionStays) {
    if (parent == child.parent()) return;
    // Walking up from the new parent finds the child if the move would close a loop, which the
    // recursive walks over the tree could not survive.
    for (GameObject* p = parent; p; p = p->parent()) {
        if (p == &child) {
            Log::Warning("SetParent: an object cannot become its own descendant");
            return;
        }
    }
    if (parent && parent->isTemplate_ != child.isTemplate_) {
        Log::Warning("SetParent: template and scene objects cannot be mixed");
        return;
    }
    // The world pose must be read before the links change, because afterwards the same local
    // values are relative to the new parent.
    Vec3 pos = child.transform_.position();
    Quat rot = child.transform_.rotation();
    Vec3 scale = child.transform_.lossyScale();
    if (GameObject* old = child.parent()) std::erase(old->children_, child.handle());
    child.parent_ = parent ? parent->handle() : ObjectHandle();
    transforms_.at(child.self_.index).parent = parent ? parent->self_.index : TransformData::kNoParent;
    if (parent) {
        parent->children_.push_back(child.handle());
        // Persistence belongs to roots, so an object that gains a parent follows its new root
        // instead.
        child.persistent_ = false;
    }
    if (worldPositionStays) {
        child.transform_.SetPosition(pos);
        child.transform_.SetRotation(rot);
        Vec3 ps = parent ? parent->transform_.lossyScale() : Vec3::One();
        // Local scale is world scale over the parent's: 2 under a parent of 4 becomes 0.5. An axis
        // where the parent's scale is 0 takes the world value, avoiding a division by zero.
        child.transform_.SetLocalScale({ps.x != 0 ? scale.x / ps.x : scale.x, ps.y != 0 ? scale.y / ps.y : scale.y,
                                        ps.z != 0 ? scale.z / ps.z : scale.z});
    }
    if (child.isTemplate_ || child.dying_) return;
    // The move can change activity either way: the child is active only if its own flag and the
    // new parent chain allow it.
    bool shouldBeActive = child.activeSelf_ && ParentChainActive(parent);
    if (shouldBeActive && !child.activeInHierarchy_) Activate(child);
    else if (!shouldBeActive && child.activeInHierarchy_) Deactivate(child);
}

void World::DontDestroyOnLoad(GameObject* o) {
    if (!o) return;
    if (o->parent()) {
        Log::Warning("DontDestroyOnLoad only works for root objects");
        return;
    }
    o->persistent_ = true;
}

bool World::IsPersistent(const GameObject& o) const {
    const GameObject* root = &o;
    while (GameObject* p = root->parent()) root = p;
    return root->persistent_;
}

GameObject* World::FindWithTag(std::string_view tag) const {
    // Inactive objects are passed over, templates among them. With several matches the first in
    // the list is returned, and new objects are appended at its end.
    for (const auto& h : order_)
        if (GameObject* o = h.Get(); o && o->activeInHierarchy_ && o->CompareTag(tag)) return o;
    return nullptr;
}

GameObject* World::FindByName(std::string_view name) const {
    for (const auto& h : order_)
        if (GameObject* o = h.Get(); o && o->activeInHierarchy_ && o->name_ == name) return o;
    return nullptr;
}

std::vector<GameObject*> World::RootObjects() const {
    std::vector<GameObject*> roots;
    // Unlike the finds above, this includes inactive roots and leaves out templates.
    for (const auto& h : order_)
        if (GameObject* o = h.Get(); o && !o->isTemplate_ && !o->parent_.Get()) roots.push_back(o);
    return roots;
}

// --- destroy -----------------------------------------------------------------

void World::Destroy(GameObject* o, float delay) {
    if (!o) return;
    if (delay > 0) {
        // The due time is measured on the world's clock: a delay of 2 asked for at time 10 falls
        // due in the first flush at time 12 or later.
        delayedDestroys_.push_back({o->handle(), time_.timeAsDouble() + delay});
        return;
    }
    if (o->destroyQueued_) return;
    // The object stays usable until the flush, and further requests before then add no second
    // entry.
    o->destroyQueued_ = true;
    destroyQueue_.push_back(o->handle());
}

void World::Destroy(Component* c) {
    if (!c || c->destroyed_) return;
    componentDestroyQueue_.push_back(c->handle());
}

void World::DestroyImmediate(GameObject* o) {
    // Runs without waiting for a flush. The dying flag makes a repeated call from one of the
    // object's own destroy hooks do nothing.
    if (o && !o->dying_) DestroyNow(*o);
}

void World::FlushDestroys() {
    if (!delayedDestroys_.empty()) {
        double now = time_.timeAsDouble();
        for (auto& d : delayedDestroys_)
            if (d.dueTime <= now)
                if (GameObject* o = d.object.Get()) {
                    if (!o->destroyQueued_) {
                        o->destroyQueued_ = true;
                        destroyQueue_.push_back(d.object);
                    }
                    // Blanking the handle marks the entry as dealt with, so the erase below drops
                    // it.
                    d.object = ObjectHandle();
                }
        std::erase_if(delayedDestroys_, [](const DelayedDestroy& d) { return d.object.IsNone(); });
    }
    // Destroy hooks may destroy more; those go in this same flush.
    for (size_t i = 0; i < componentDestroyQueue_.size(); ++i)
        if (Component* c = componentDestroyQueue_[i].Get()) DestroyComponentNow(*c);
    componentDestroyQueue_.clear();
    for (size_t i = 0; i < destroyQueue_.size(); ++i) {
        if (GameObject* o = destroyQueue_[i].Get(); o && !o->dying_) DestroyNow(*o);
        // Components queued by that object's hooks go before the next object is destroyed.
        for (size_t k = 0; k < componentDestroyQueue_.size(); ++k)
            if (Component* c = componentDestroyQueue_[k].Get()) DestroyComponentNow(*c);
        componentDestroyQueue_.clear();
    }
    destroyQueue_.clear();
}

void World::DestroyComponentNow(Component& c) {
    if (c.destroyed_) return;
    // Set first, so a hook that asks for the same component's destruction again has no effect.
    c.destroyed_ = true;
    if (c.enableCalled_) DisableComponent(c);
    // A component that was never awakened gets no destroy hook.
    if (c.awakeCalled_) c.OnDestroy();
    c.owner_->components_.erase(&c);
    FreeComponent(c);
}

void World::DestroyNow(GameObject& o) {
    o.dying_ = true;
    if (o.activeInHierarchy_) Deactivate(o);
    // Children first, so that a parent's destroy hook still finds its own state.
    // From the back, and the child does not search our list for itself, so a
    // pool of N copies goes in O(N), not O(N^2).
    while (!o.children_.empty()) {
        ObjectHandle h = o.children_.back();
        if (GameObject* child = h.Get()) DestroyNow(*child);
        if (!o.children_.empty() && o.children_.back() == h) {
            o.children_.pop_back();
        } else {
            std::erase(o.children_, h);  // a destroy hook moved things around
        }
    }
    // All destroy hooks run before any component is freed, so a hook can still reach its sibling
    // components.
    for (size_t i = 0; i < o.components_.size(); ++i) {
        Component* c = o.components_[i];
        if (!c->destroyed_ && c->awakeCalled_) {
            c->destroyed_ = true;
            c->OnDestroy();
        }
        c->destroyed_ = true;
    }
    for (Component* c : o.components_) FreeComponent(*c);
    o.components_.clear();
    // A dying parent removes the entry itself in the loop above, so searching its list here would
    // be wasted work.
    if (GameObject* p = o.parent(); p && !p->dying_) std::erase(p->children_, o.handle());
    ObjectSlot& slot = objectSlots_[o.self_.index];
    // Ownership moves to a local, so the object lives until this function returns and can still be
    // read below.
    std::unique_ptr<GameObject> dead = std::move(slot.object);
    // A new generation sets later occupants of the slot apart from this one. On overflow it skips
    // 0 and goes to 1.
    if (++slot.generation == 0) slot.generation = 1;
    freeObjects_.push_back(o.self_.index);
    --liveObjects_;
    // Purging is put off to spread its cost: 65 dead entries clear a list of 100, while a list of
    // 200 waits for 101.
    if (++orderDead_ > 64 && orderDead_ > order_.size() / 2) {
        order_.EraseIf([](const ObjectHandle& h) { return h.IsNone(); });
        orderDead_ = 0;
    }
}

void World::FreeComponent(Component& c) {
    routines_->StopAll(&c);
    invoker_->CancelAll(&c);
    if (c.type_->hooks & kHookUpdate) ++update_.dead;
    if (c.type_->hooks & kHookLateUpdate) ++late_.dead;
    if (c.type_->hooks & kHookOnGUI) ++gui_.dead;
    ComponentSlot& slot = componentSlots_[c.self_.index];
    // The component is released when this local goes out of scope, after its index has been read
    // for the free list.
    std::unique_ptr<Component> dead = std::move(slot.component);
    if (++slot.generation == 0) slot.generation = 1;
    freeComponents_.push_back(c.self_.index);
}

// --- hooks -------------------------------------------------------------------

void World::Register(HookList& list, Component& c) {
    HookEntry e{c.handle(), c.type_->executionOrder, c.serial_};
    // Inserting now would shift entries under the index loop in RunHook, so additions wait until
    // it ends.
    if (list.iterating) {
        list.added.push_back(e);
        return;
    }
    // Lower execution order comes first, and ties go by age: order 0, serial 5 lands after order
    // 0, serial 3 and before order 10, serial 1.
    auto pos = std::upper_bound(list.entries.begin(), list.entries.end(), e, [](const HookEntry& a, const HookEntry& b) {
        return a.order != b.order ? a.order < b.order : a.serial < b.serial;
    });
    list.entries.insert(pos, e);
}

void World::Compact(HookList& list) {
    if (list.dead > 32 && list.dead * 2 > list.entries.size()) {
        std::erase_if(list.entries, [](const HookEntry& e) { return e.component.IsNone(); });
        list.dead = 0;
    }
}

void World::RunHook(HookList& list, void (Component::*hook)()) {
    list.iterating = true;
    for (size_t i = 0; i < list.entries.size(); ++i) {
        Component* c = list.entries[i].component.Get();
        // Entries that are dead, disabled or not yet started are skipped in place, so hooks may
        // destroy or disable components during the pass.
        if (c && c->enableCalled_ && c->startCalled_) (c->*hook)();
    }
    list.iterating = false;
    if (!list.added.empty()) {
        // The list is no longer marked as iterating, so Register now sorts these into place; their
        // first call comes in a later pass.
        std::vector<HookEntry> added;
        added.swap(list.added);
        for (auto& e : added)
            if (Component* c = e.component.Get()) Register(list, *c);
        added.clear();
        list.added.swap(added);  // keep the capacity
    }
    Compact(list);
}

void World::RunPendingStarts() {
    if (loadDepth_ > 0) return;
    // Start hooks may enable more components. Those are appended and started in this same pass,
    // which is why the size is read each time.
    for (size_t i = 0; i < pendingStart_.size(); ++i) {
        Component* c = pendingStart_[i].Get();
        if (!c) continue;
        c->startQueued_ = false;
        // A component disabled while waiting loses its place and is queued again when next
        // enabled.
        if (c->startCalled_ || !c->enableCalled_) continue;
        c->startCalled_ = true;
        c->Start();
    }
    pendingStart_.clear();
}

// Loads may nest; starts are held back until every one has ended.
void World::BeginLoad() { ++loadDepth_; }
void World::EndLoad() {
    if (loadDepth_ > 0) --loadDepth_;
}

void World::AtEndOfFrame(std::function<void()> fn) {
    // Outside a frame there is no end to wait for, so the function runs at once.
    if (!inFrame_) {
        fn();
        return;
    }
    endOfFrame_.push_back(std::move(fn));
}

// --- the frame ----------------------------------------------------------------

void World::Frame(float realDelta) {
    inFrame_ = true;
    input_->BeginFrame(*this);
    time_.Advance(realDelta);
    callbacks_.Drain();
    // A step of zero length is skipped, so physics stands still while game time does.
    if (time_.deltaTime() > 0) physics_->Step(*this, time_.deltaTime());
    // Comes before the updates, so a component's first Update follows its Start. One enabled
    // during an update waits for a later frame.
    RunPendingStarts();
    RunHook(update_, &Component::Update);
    routines_->ResumeAll(*this);
    invoker_->Tick(time_.deltaTime());
    tweens_->Tick(time_.deltaTime(), time_.unscaledDeltaTime());
    RunHook(late_, &Component::LateUpdate);
    // Objects destroyed during the updates are gone before rendering.
    FlushDestroys();
    if (onRender) onRender();
    RunHook(gui_, &Component::OnGUI);
    if (onPresent) onPresent();
    // Catches what the render, GUI and present callbacks queued for destruction.
    FlushDestroys();
    // Cleared before the queued work runs, so a call to AtEndOfFrame from that work executes its
    // function immediately.
    inFrame_ = false;
    // Work queued by this work runs in the same loop; the two vectors trade
    // places so their capacity is kept.
    while (!endOfFrame_.empty()) {
        endOfFrameRunning_.swap(endOfFrame_);
        for (auto& fn : endOfFrameRunning_) fn();
        endOfFrameRunning_.clear();
    }
    input_->EndFrame(*this);
    // Whatever was set this frame is on disk before the next one begins.
    if (preferences_) preferences_->EndFrame();
}

}  // namespace engine
