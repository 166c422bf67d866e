#pragma once
// Generation-checked references. A handle stays valid as a value forever; it
// simply reads as none once the thing it named is gone, even when the slot has
// been reused for something else.
#include <cstdint>
#include <functional>

namespace engine {

class GameObject;
class Component;

struct SlotRef {
    uint32_t index = 0;
    uint32_t generation = 0;  // 0 never names a live slot
    constexpr bool operator==(const SlotRef&) const = default;
    constexpr bool IsNone() const { return generation == 0; }
};

namespace detail {
GameObject* ResolveObject(SlotRef ref);
Component* ResolveComponent(SlotRef ref);
}  // namespace detail

template <class T>
class Handle {
public:
    constexpr Handle() = default;
    constexpr explicit Handle(SlotRef ref) : ref_(ref) {}

    // The live object, or nullptr once it was destroyed. Valid for the current call only.
    T* Get() const {
        if (ref_.IsNone()) return nullptr;
        if constexpr (std::is_same_v<T, GameObject>) {
            return detail::ResolveObject(ref_);
        } else {
            return static_cast<T*>(detail::ResolveComponent(ref_));
        }
    }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool IsNone() const { return Get() == nullptr; }
    SlotRef ref() const { return ref_; }
    constexpr bool operator==(const Handle& o) const { return ref_ == o.ref_; }

    template <class U>
    Handle<U> As() const { return Handle<U>(ref_); }

private:
    SlotRef ref_{};
};

using ObjectHandle = Handle<GameObject>;

}  // namespace engine

template <class T>
struct std::hash<engine::Handle<T>> {
    size_t operator()(const engine::Handle<T>& h) const noexcept {
        return (size_t(h.ref().index) << 32) ^ h.ref().generation;
    }
};
