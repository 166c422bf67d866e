#pragma once
// Component classes by the name data files use for them ("type": "Bullet").
// Registration is explicit: a static initialiser in a static library may be
// dropped by the linker, and then a template would fail to load for no
// visible reason.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/component.h"

namespace engine {

class ComponentRegistry {
public:
    template <class T>
    bool Register() {
        return Register(TypeOf<T>());
    }
    // Registering the same type twice is harmless; a different type under a
    // name already taken is refused with an error (returns false).
    bool Register(const ComponentType& type);

    const ComponentType* Find(std::string_view name) const;
    bool Contains(std::string_view name) const { return Find(name) != nullptr; }
    // Every registered name, sorted.
    std::vector<std::string> names() const;
    size_t size() const { return types_.size(); }

private:
    std::map<std::string, const ComponentType*, std::less<>> types_;
};

}  // namespace engine
