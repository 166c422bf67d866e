#pragma once
// Base of every behaviour. A component lives on one object; its hooks are
// called by the world following the lifecycle rules in README.md.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/handle.h"

namespace engine {

class GameObject;
class Transform;
class World;
class Schema;
class Collider2D;
struct Collision2D;
class Routine;
class RoutineHandle;

// Which per-frame hooks a class overrides; only those classes are visited.
enum HookBits : uint32_t {
    kHookUpdate = 1u << 0,
    kHookLateUpdate = 1u << 1,
    kHookOnGUI = 1u << 2,
    // Hears contacts: the physics tracks pairs only where someone listens.
    kHookContact = 1u << 3,
    // Has a start hook: a class with neither one nor a per-frame hook is
    // never queued to start.
    kHookStart = 1u << 4,
    // Has an enable or a disable hook: a pooled bullet's plain markers go
    // in and out of play without a call to an empty hook each time.
    kHookEnable = 1u << 5,
    kHookDisable = 1u << 6,
};

struct ComponentType {
    std::string name;
    uint32_t hooks = 0;
    int executionOrder = 0;
    Component* (*create)() = nullptr;
    const Schema* schema = nullptr;
};

class Component {
public:
    Component() = default;
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    const ComponentType& type() const { return *type_; }
    Handle<Component> handle() const { return Handle<Component>(self_); }
    template <class T>
    Handle<T> HandleAs() const {
        static_assert(std::is_base_of_v<Component, T>);
        return Handle<T>(self_);
    }

    // The component's own flag, apart from its object's active flag.
    bool enabled() const { return enabledSelf_; }
    void SetEnabled(bool on);
    // True between the enable hook and the matching disable hook.
    bool isActiveAndEnabled() const { return enableCalled_; }

    // Lifecycle hooks. Public so the engine can tell which ones a class overrides.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnGUI() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // Contact and pointer callbacks.
    virtual void OnTriggerEnter2D(Collider2D& /*other*/) {}
    virtual void OnCollisionEnter2D(const Collision2D& /*collision*/) {}
    virtual void OnMouseDown() {}
    virtual void OnMouseUp() {}

    // Routines hosted by this component (see routine.h).
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(const RoutineHandle& routine);
    void StopAllRoutines();

    // Delayed and repeating calls, by name, on scaled game time (see invoker.h).
    void Invoke(std::string_view name, std::function<void()> fn, float delay);
    void InvokeRepeating(std::string_view name, std::function<void()> fn, float delay, float period);
    void CancelInvoke(std::string_view name);
    void CancelInvoke();
    bool IsInvoking(std::string_view name) const;

private:
    friend class World;
    friend class GameObject;
    GameObject* owner_ = nullptr;
    const ComponentType* type_ = nullptr;
    SlotRef self_{};
    uint64_t serial_ = 0;
    bool enabledSelf_ = true;
    bool awakeCalled_ = false;
    bool enableCalled_ = false;
    bool startCalled_ = false;
    bool startQueued_ = false;
    bool destroyed_ = false;
};

namespace detail {
template <class T, class M>
constexpr bool Overrides(M T::*) {
    return !std::is_same_v<T, Component>;
}
template <class T>
constexpr uint32_t HookMaskOf() {
    uint32_t m = 0;
    if (Overrides(&T::Update)) m |= kHookUpdate;
    if (Overrides(&T::LateUpdate)) m |= kHookLateUpdate;
    if (Overrides(&T::OnGUI)) m |= kHookOnGUI;
    if (Overrides(&T::Start)) m |= kHookStart;
    if (Overrides(&T::OnEnable)) m |= kHookEnable;
    if (Overrides(&T::OnDisable)) m |= kHookDisable;
    if (Overrides(&T::OnTriggerEnter2D) || Overrides(&T::OnCollisionEnter2D)) m |= kHookContact;
    return m;
}
const Schema* BuildSchema(void (*describe)(Schema&));
}  // namespace detail

// The type record of a component class. A class names itself with
//   static constexpr const char* kTypeName = "CircleCollider2D";
// and may declare
//   static constexpr int kExecutionOrder = -100;   // lower runs first
//   static void Describe(Schema& s);               // serialized settings, messages
namespace detail {
template <class T>
[[gnu::noinline]] ComponentType MakeType() {
    ComponentType t;
    t.name = T::kTypeName;
    t.hooks = HookMaskOf<T>();
    if constexpr (requires { T::kExecutionOrder; }) t.executionOrder = T::kExecutionOrder;
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
        t.create = []() -> Component* { return new T(); };
    if constexpr (requires(Schema& s) { T::Describe(s); }) {
        t.schema = BuildSchema(&T::Describe);
    } else {
        t.schema = BuildSchema(nullptr);
    }
    return t;
}
}  // namespace detail

// Small enough to inline (the record is made apart): lookups that tell a
// component by its record ask on every call, several times per bullet fired.
template <class T>
inline const ComponentType& TypeOf() {
    static_assert(std::is_base_of_v<Component, T>, "components derive from engine::Component");
    static const ComponentType type = detail::MakeType<T>();
    return type;
}

}  // namespace engine
