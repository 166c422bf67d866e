/*
 * Maps each class's data-file name to the address of its ComponentType; the registry owns none of
 * these types, so they must outlive it.
 */
#include "engine/component_registry.h"

#include "engine/log.h"

namespace engine {

bool ComponentRegistry::Register(const ComponentType& type) {
    // emplace leaves an existing entry alone, so the first class to claim a name keeps it.
    auto [it, inserted] = types_.emplace(type.name, &type);
    if (inserted || it->second == &type) return true;
    Log::Error("component type name " + type.name + " is already taken by another class");
    return false;
}

const ComponentType* ComponentRegistry::Find(std::string_view name) const {
    auto it = types_.find(name);
    return it == types_.end() ? nullptr : it->second;
}

std::vector<std::string> ComponentRegistry::names() const {
    std::vector<std::string> out;
    out.reserve(types_.size());
    for (const auto& [name, type] : types_) out.push_back(name);
    return out;
}

}  // namespace engine
