/*
 * Turns component members into named, type-erased settings that can be read from JSON, written
 * back and copied between components. Schema::Field wraps a member pointer in three closures;
 * reading and writing go through the SettingTraits specialization for the member's type, and
 * copying does too where that type defines Copy, else it assigns. References take a longer path:
 * reading files a request with the LoadContext, which fills the slot later, and copying asks the
 * CopyContext for the new slot. Message stores handlers similarly, passing the argument as an
 * untyped pointer.
 */
#pragma once
// The one declaration of a component class's serialized settings and message
// handlers. It serves loading from JSON, copying on instantiate (with references
// inside the copied tree remapped) and inspection (writing back to JSON).
#include <functional>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"

namespace engine {

using Json = nlohmann::json;

// Bad outside data: the message names the file and the place in it.
class LoadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What reading a setting may need of the loader: errors with a place, and
// references to other objects, resolved once the whole tree exists.
class LoadContext {
public:
    virtual ~LoadContext() = default;
    // Must not return. The readers below rely on that: they go on to convert the value straight
    // after a failed check, with no return of their own.
    [[noreturn]] virtual void Fail(const std::string& what) = 0;
    // Pushes and pops must pair up, as the vector reader does around each element, so that an
    // error names the right place.
    virtual void PushPlace(const std::string& segment) = 0;
    virtual void PopPlace() = 0;
    // `out` must stay at its address until loading ends (component members do).
    virtual void RequestObject(const Json& value, SlotRef* out) = 0;
    virtual void RequestComponent(const Json& value, const ComponentType* wanted, SlotRef* out) = 0;
};

// During instantiate: where each object and component of the source tree went.
class CopyContext {
public:
    virtual ~CopyContext() = default;
    virtual SlotRef MapObject(SlotRef source) const = 0;
    virtual SlotRef MapComponent(SlotRef source) const = 0;
};

// Left undefined, so a member of an unsupported type fails to compile. A specialization supplies
// static Read and Write, plus Copy only when plain assignment would be wrong.
template <class V, class Enable = void>
struct SettingTraits;

template <>
struct SettingTraits<bool> {
    static void Read(const Json& j, bool& v, LoadContext& c) {
        if (!j.is_boolean()) c.Fail("expected true or false");
        v = j.get<bool>();
    }
    static Json Write(const bool& v) { return v; }
};

template <class V>
struct SettingTraits<V, std::enable_if_t<std::is_integral_v<V> && !std::is_same_v<V, bool>>> {
    static void Read(const Json& j, V& v, LoadContext& c) {
        if (!j.is_number_integer()) c.Fail("expected a whole number");
        // Non-negative numbers from parsed text are stored unsigned, so they are compared as
        // uint64_t; this keeps values above the int64_t maximum intact. For a uint8_t member, 255
        // passes and 300 fails.
        if (j.is_number_unsigned()) {
            auto u = j.get<uint64_t>();
            if (u > uint64_t(std::numeric_limits<V>::max())) c.Fail("number out of range");
            v = V(u);
            return;
        }
        auto i = j.get<int64_t>();
        // Reached by negative numbers, and by positive ones stored as signed when the JSON was
        // built in code. The i > 0 test comes before the cast because a negative value would turn
        // into a huge unsigned one. For int8_t, -128 passes and -129 fails.
        if (i < int64_t(std::numeric_limits<V>::min()) ||
            (i > 0 && uint64_t(i) > uint64_t(std::numeric_limits<V>::max())))
            c.Fail("number out of range");
        v = V(i);
    }
    static Json Write(const V& v) { return v; }
};

// Enums travel as whole numbers, not names. The underlying type sets the accepted range: one based
// on uint8_t takes 0 to 255.
template <class V>
struct SettingTraits<V, std::enable_if_t<std::is_enum_v<V>>> {
    static void Read(const Json& j, V& v, LoadContext& c) {
        std::underlying_type_t<V> raw{};
        SettingTraits<std::underlying_type_t<V>>::Read(j, raw, c);
        v = V(raw);
    }
    static Json Write(const V& v) { return std::underlying_type_t<V>(v); }
};

template <class V>
struct SettingTraits<V, std::enable_if_t<std::is_floating_point_v<V>>> {
    static void Read(const Json& j, V& v, LoadContext& c) {
        // Whole numbers are accepted too, so 3 reads as 3.0.
        if (!j.is_number()) c.Fail("expected a number");
        v = j.get<V>();
    }
    static Json Write(const V& v) { return v; }
};

template <>
struct SettingTraits<std::string> {
    static void Read(const Json& j, std::string& v, LoadContext& c) {
        if (!j.is_string()) c.Fail("expected a text");
        v = j.get<std::string>();
    }
    static Json Write(const std::string& v) { return v; }
};

namespace detail {
// Writes n floats in a row from `out`. Callers pass the address of a first member, so x, y, z and
// r, g, b, a must stay adjacent and in that order in their structs.
inline void ReadFloats(const Json& j, float* out, size_t n, LoadContext& c) {
    if (!j.is_array() || j.size() != n) c.Fail("expected an array of " + std::to_string(n) + " numbers");
    for (size_t i = 0; i < n; ++i) {
        if (!j[i].is_number()) c.Fail("expected an array of " + std::to_string(n) + " numbers");
        out[i] = j[i].get<float>();
    }
}
}  // namespace detail

template <>
struct SettingTraits<Vec2> {
    static void Read(const Json& j, Vec2& v, LoadContext& c) { detail::ReadFloats(j, &v.x, 2, c); }
    static Json Write(const Vec2& v) { return Json::array({v.x, v.y}); }
};
template <>
struct SettingTraits<Vec3> {
    static void Read(const Json& j, Vec3& v, LoadContext& c) {
        // A 2D position may leave z out.
        if (j.is_array() && j.size() == 2) {
            detail::ReadFloats(j, &v.x, 2, c);
            // Set explicitly so no earlier z survives: [3, 4] reads as (3, 4, 0).
            v.z = 0;
            return;
        }
        detail::ReadFloats(j, &v.x, 3, c);
    }
    static Json Write(const Vec3& v) { return Json::array({v.x, v.y, v.z}); }
};
template <>
struct SettingTraits<Color> {
    static void Read(const Json& j, Color& v, LoadContext& c) {
        if (j.is_array() && j.size() == 3) {
            detail::ReadFloats(j, &v.r, 3, c);
            // Three numbers mean an opaque colour: [1, 0.5, 0] gets alpha 1. Any other length
            // falls through to the four-number check.
            v.a = 1;
            return;
        }
        detail::ReadFloats(j, &v.r, 4, c);
    }
    static Json Write(const Color& v) { return Json::array({v.r, v.g, v.b, v.a}); }
};

template <class T>
struct SettingTraits<Handle<T>> {
    static void Read(const Json& j, Handle<T>& v, LoadContext& c) {
        // Cleared first, so null gives a none handle and a reference still waiting to be resolved
        // does not show the old target.
        v = Handle<T>();
        if (j.is_null()) return;
        // The loader knows only SlotRef, so the handle's own storage is passed as one. The
        // reference may be filled in after Read returns, so the handle must not move meanwhile.
        auto* slot = reinterpret_cast<SlotRef*>(&v);
        if constexpr (std::is_same_v<T, GameObject>) {
            c.RequestObject(j, slot);
        } else {
            c.RequestComponent(j, &TypeOf<T>(), slot);
        }
    }
    static Json Write(const Handle<T>& v) {
        if (v.ref().IsNone()) return nullptr;
        return Json{{"slot", v.ref().index}, {"generation", v.ref().generation}};
    }
    // Plain assignment would leave the copy referring to the source tree's objects, so the slot is
    // translated through the context.
    static void Copy(Handle<T>& dst, const Handle<T>& src, const CopyContext& c) {
        if constexpr (std::is_same_v<T, GameObject>) {
            dst = Handle<T>(c.MapObject(src.ref()));
        } else {
            dst = Handle<T>(c.MapComponent(src.ref()));
        }
    }
};
// Guards the cast in Read: a handle that grew another field would no longer match the SlotRef
// written over it.
static_assert(sizeof(Handle<GameObject>) == sizeof(SlotRef));

template <class V>
struct SettingTraits<std::vector<V>> {
    static void Read(const Json& j, std::vector<V>& v, LoadContext& c) {
        if (!j.is_array()) c.Fail("expected an array");
        // Clearing before the resize makes each element start from its default instead of keeping
        // an old value.
        v.clear();
        v.resize(j.size());  // sized first: references write into the elements later
        for (size_t i = 0; i < j.size(); ++i) {
            c.PushPlace(std::to_string(i));
            SettingTraits<V>::Read(j[i], v[i], c);
            c.PopPlace();
        }
    }
    static Json Write(const std::vector<V>& v) {
        Json a = Json::array();
        for (auto& e : v) a.push_back(SettingTraits<V>::Write(e));
        return a;
    }
    static void Copy(std::vector<V>& dst, const std::vector<V>& src, const CopyContext& c) {
        dst.resize(src.size());
        for (size_t i = 0; i < src.size(); ++i) CopyValue(dst[i], src[i], c);
    }
    template <class E>
    static void CopyValue(E& d, const E& s, const CopyContext& c) {
        // Chooses at compile time. Handles and nested vectors have a Copy, so references are
        // remapped at any depth; elements such as numbers and strings are assigned.
        if constexpr (requires { SettingTraits<E>::Copy(d, s, c); })
            SettingTraits<E>::Copy(d, s, c);
        else
            d = s;
    }
};

class Schema {
public:
    // The closures cast the component to the class that declared the field without checking, so
    // pass only components of that class or one derived from it.
    struct FieldInfo {
        std::string key;
        std::function<void(Component&, const Json&, LoadContext&)> read;
        std::function<Json(const Component&)> write;
        std::function<void(Component&, const Component&, const CopyContext&)> copy;
    };
    // Since `call` casts its pointer blindly, the sender must compare argType with the type it is
    // passing first, and pass an argument exactly when argType is set.
    struct MessageInfo {
        std::string name;
        const std::type_info* argType = nullptr;  // nullptr: takes no argument
        std::function<void(Component&, const void*)> call;
    };

    // Key in data is the design's name (`_BulletNum`); the member drops the
    // reserved leading underscore (`BulletNum`).
    template <class C, class V>
    Schema& Field(std::string key, V C::*member) {
        static_assert(std::is_base_of_v<Component, C>);
        FieldInfo f;
        f.key = std::move(key);
        f.read = [member](Component& c, const Json& j, LoadContext& ctx) {
            SettingTraits<V>::Read(j, static_cast<C&>(c).*member, ctx);
        };
        f.write = [member](const Component& c) {
            return SettingTraits<V>::Write(static_cast<const C&>(c).*member);
        };
        f.copy = [member](Component& d, const Component& s, const CopyContext& ctx) {
            // Both components must be of class C; only the destination's member is changed.
            V& dv = static_cast<C&>(d).*member;
            const V& sv = static_cast<const C&>(s).*member;
            if constexpr (requires { SettingTraits<V>::Copy(dv, sv, ctx); })
                SettingTraits<V>::Copy(dv, sv, ctx);
            else
                dv = sv;
        };
        fields_.push_back(std::move(f));
        return *this;
    }

    template <class C>
    Schema& Message(std::string name, void (C::*fn)()) {
        messages_.push_back({std::move(name), nullptr,
                             [fn](Component& c, const void*) { (static_cast<C&>(c).*fn)(); }});
        return *this;
    }
    template <class C, class A>
    Schema& Message(std::string name, void (C::*fn)(A)) {
        using Arg = std::remove_cvref_t<A>;
        // The type is recorded without const or reference, so a handler taking `const Vec2&` is
        // listed under Vec2 and expects a pointer to a Vec2. The pointer is used only during the
        // call.
        messages_.push_back({std::move(name), &typeid(Arg), [fn](Component& c, const void* arg) {
                                 (static_cast<C&>(c).*fn)(*static_cast<const Arg*>(arg));
                             }});
        return *this;
    }

    const std::vector<FieldInfo>& fields() const { return fields_; }
    const std::vector<MessageInfo>& messages() const { return messages_; }
    // Scans in declaration order, so the first of two equal keys wins; an unknown key gives
    // nullptr. The result points into the vector, and a later Field call may invalidate it.
    const FieldInfo* FindField(std::string_view key) const {
        for (auto& f : fields_)
            if (f.key == key) return &f;
        return nullptr;
    }

private:
    std::vector<FieldInfo> fields_;
    std::vector<MessageInfo> messages_;
};

// Writes every setting of a component to JSON (inspection, debugging).
Json InspectComponent(const Component& c);

}  // namespace engine
