#pragma once
// One node of the scene tree: name, tag, layer, active flag, parent and ordered
// children, a transform and components. Storage and lifecycle belong to World;
// a GameObject pointer is valid for the current call only, a handle for ever.
#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/component.h"
#include "engine/component_list.h"
#include "engine/handle.h"
#include "engine/transform.h"

namespace engine {

class World;

class GameObject {
public:
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return *tag_; }
    void SetTag(std::string_view tag) {
        if (tag != *tag_) tag_ = &InternTag(tag);
    }
    bool CompareTag(std::string_view tag) const { return *tag_ == tag; }
    int layer() const { return transform_.layerRef(); }
    void SetLayer(int layer) { transform_.layerRef() = layer; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Runs enable or disable hooks at once, in place, for the whole subtree.
    void SetActive(bool active);

    // Part of a template (never active, runs no hooks) rather than of the scene.
    bool isTemplate() const { return isTemplate_; }
    // Kept across scene loads.
    bool isPersistent() const;

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    ObjectHandle handle() const { return ObjectHandle(self_); }
    World& world() const { return *world_; }
    // Increases with every object made; orders "first" searches.
    uint64_t serial() const { return serial_; }

    // Inline: every activation asks whether the parent is in play.
    GameObject* parent() const { return parent_.Get(); }
    void SetParent(GameObject* parent, bool worldPositionStays = true);
    int childCount() const { return int(children_.size()); }
    GameObject* GetChild(int index) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling() { SetSiblingIndex(1 << 30); }
    // Direct child by name, or a path "A/B/C" below this object.
    GameObject* Find(std::string_view path) const;

    template <class T>
    T* AddComponent() {
        return static_cast<T*>(AddComponent(TypeOf<T>()));
    }
    Component* AddComponent(const ComponentType& type);

    template <class T>
    T* GetComponent() const {
        for (Component* c : components_)
            if (auto* t = dynamic_cast<T*>(c)) return t;
        return nullptr;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* o = this; o; o = o->parent())
            if (auto* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    // Hierarchy order (depth first, pre-order), this object included.
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (Component* c : components_)
            if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
        for (const auto& h : children_)
            if (GameObject* child = h.Get()) child->GetComponentsInChildren(out, includeInactive);
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (const auto& h : children_)
            if (GameObject* child = h.Get())
                if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    const ComponentList& components() const { return components_; }

    // Calls the handler of that name on every component that declares one; an
    // object without one ignores the message.
    void SendMessage(std::string_view message);
    template <class A>
    void SendMessage(std::string_view message, const A& arg) {
        SendMessageRaw(message, &typeid(A), &arg);
    }
    void SendMessageRaw(std::string_view message, const std::type_info* argType, const void* arg);

private:
    friend class World;
    GameObject(World* world, TransformStore* store, SlotRef self, uint64_t serial)
        : world_(world), self_(self), transform_(store, self.index), serial_(serial) {}

    // Tags come from a short list of names used again and again: each object
    // points at the one shared copy rather than holding a string of its own
    // (a pool of a hundred thousand bullets saves a string each).
    static const std::string& InternTag(std::string_view tag);
    static const std::string& Untagged();

    // What the frame reads of an object comes first, within one cache line;
    // the flags fill the transform's tail padding (the three rare ones share
    // a byte). What going in and out of play reads follows: the components
    // (held inside the object, see ComponentList) and the children. A pooled
    // bullet's object takes 160 bytes and no block for its component list.
    World* world_;
    SlotRef self_;
    [[no_unique_address]] Transform transform_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool isTemplate_ = false;
    bool destroyQueued_ : 1 = false;
    bool dying_ : 1 = false;       // inside its final destroy: activation is refused
    bool persistent_ : 1 = false;  // kept across scene loads (roots only)
    ComponentList components_;
    std::vector<ObjectHandle> children_;
    ObjectHandle parent_{};
    const std::string* tag_ = &Untagged();
    uint64_t serial_;
    std::string name_;

    friend class Transform;
    static GameObject& OwnerOf(const Transform& t) {
        static_assert(std::is_standard_layout_v<GameObject>, "the transform's owner is found by its offset");
        auto* at = reinterpret_cast<const char*>(&t) - offsetof(GameObject, transform_);
        return *const_cast<GameObject*>(reinterpret_cast<const GameObject*>(at));
    }
};

inline GameObject& Transform::gameObject() const { return GameObject::OwnerOf(*this); }

}  // namespace engine
