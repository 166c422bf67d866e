#pragma once
// Builds object trees from JSON text into template space. Templates and scenes
// share one object format:
//   {"name", "tag", "layer", "active", "position": [x, y(, z)],
//    "rotation": [x, y, z] (Euler degrees) or "rotationZ": deg, "scale": [x, y(, z)],
//    "components": [{"type": "Name", "enabled": bool, "<setting>": value}],
//    "children": [ ... ]}
// A template file holds one object; a scene file holds {"objects": [...]}.
// Settings that are references take {"ref": "Root/Child"} (a path of names
// from the file's root object; in a scene the first name picks a root object),
// {"ref": "Root/Child", "component": "Type"} for a component, or
// {"template": "Name"} for a template's root (with "component" likewise).
//
// Any fault throws LoadError naming the file and the place, and whatever was
// built so far is destroyed again: a load either succeeds whole or leaves
// nothing behind.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/schema.h"

namespace engine {

class World;
class GameObject;
class ComponentRegistry;

// Where {"template": "Name"} references are looked up.
class TemplateResolver {
public:
    virtual ~TemplateResolver() = default;
    // The root of the named template, loaded on demand. Throws LoadError.
    virtual GameObject* ResolveTemplate(const std::string& name) = 0;
};

class TemplateLoader {
public:
    // Deeper object nesting than this is refused (it is never meant, and it
    // would otherwise be a way to exhaust the stack).
    static constexpr int kMaxDepth = 64;

    TemplateLoader(World& world, const ComponentRegistry& registry, TemplateResolver* templates = nullptr);

    // One object, the template's root, in template space. `onBuilt` sees the
    // root once the tree exists and before references are resolved, so a
    // template can be found while its own references load (self references).
    GameObject* LoadTemplate(std::string_view text, const std::string& fileName,
                             const std::function<void(GameObject*)>& onBuilt = {});

    // A scene file's root objects, in file order, in template space.
    std::vector<GameObject*> LoadScene(std::string_view text, const std::string& fileName);

private:
    World& world_;
    const ComponentRegistry& registry_;
    TemplateResolver* templates_;
};

}  // namespace engine
