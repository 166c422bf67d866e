#pragma once
// Templates by name, loaded on first use from `templates/<Name>.json` in the
// assets folder into template space and kept until unloaded. A template is a
// tree like any other; World::Instantiate copies it into the scene.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/handle.h"
#include "engine/template_loader.h"
#include "engine/world.h"

namespace engine {

class ComponentRegistry;
class Resources;

class TemplateLibrary final : public TemplateResolver {
public:
    // The world outlives the library; the library owns its template objects.
    TemplateLibrary(World& world, const ComponentRegistry& registry, const Resources& resources);
    ~TemplateLibrary() override;
    TemplateLibrary(const TemplateLibrary&) = delete;
    TemplateLibrary& operator=(const TemplateLibrary&) = delete;

    // The template's root, loading it if needed. Throws LoadError (a missing
    // file is one too, naming the template and the file).
    GameObject* Load(std::string_view name);
    // Like Load, but a failure is logged as an error and reads as nullptr.
    GameObject* TryLoad(std::string_view name);
    ObjectHandle handleOf(std::string_view name) { return Load(name)->handle(); }
    // Adds (or replaces) a template from text; `fileName` is for messages.
    GameObject* AddFromText(const std::string& name, std::string_view text, const std::string& fileName = {});

    // A copy of the named template in the scene; nullptr (and an error logged)
    // when the template does not load.
    GameObject* Instantiate(std::string_view name, GameObject* parent = nullptr, std::optional<Pose> pose = std::nullopt,
                            std::optional<bool> activate = std::nullopt);

    bool IsLoaded(std::string_view name) const;
    void Unload(std::string_view name);
    void Clear();
    size_t size() const { return cache_.size(); }

    World& world() const { return world_; }
    const ComponentRegistry& registry() const { return registry_; }
    const Resources& resources() const { return resources_; }

    GameObject* ResolveTemplate(const std::string& name) override { return Load(name); }

private:
    GameObject* Cached(std::string_view name);
    GameObject* LoadText(const std::string& name, std::string_view text, const std::string& fileName);
    static void WarnOfMissingSprites(const GameObject& root, const std::string& fileName);

    struct InProgress {
        std::string name;
        ObjectHandle root;
    };

    World& world_;
    const ComponentRegistry& registry_;
    const Resources& resources_;
    std::map<std::string, ObjectHandle, std::less<>> cache_;
    std::vector<std::string> loadOrder_;
    std::vector<InProgress> loading_;
};

}  // namespace engine
