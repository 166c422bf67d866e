#include "engine/template_library.h"

#include <algorithm>

#include "engine/log.h"
#include "engine/resources.h"
#include "engine/sprite_library.h"
#include "engine/sprite_renderer.h"

namespace engine {

TemplateLibrary::TemplateLibrary(World& world, const ComponentRegistry& registry, const Resources& resources)
    : world_(world), registry_(registry), resources_(resources) {}

TemplateLibrary::~TemplateLibrary() { Clear(); }

GameObject* TemplateLibrary::Cached(std::string_view name) {
    auto it = cache_.find(name);
    if (it == cache_.end()) return nullptr;
    if (GameObject* root = world_.ResolveObject(it->second.ref())) return root;
    // Someone destroyed the template object; read it again.
    std::erase(loadOrder_, it->first);
    cache_.erase(it);
    return nullptr;
}

GameObject* TemplateLibrary::Load(std::string_view name) {
    // A template that refers to itself, or to one that refers back to it,
    // finds the tree under construction (before any older copy it replaces).
    for (const InProgress& p : loading_)
        if (p.name == name)
            if (GameObject* root = world_.ResolveObject(p.root.ref())) return root;
    if (GameObject* root = Cached(name)) return root;

    std::string relative = "templates/" + std::string(name) + ".json";
    if (!Resources::IsSafeName(name) || !Resources::IsSafeName(relative))
        throw LoadError("refused template name \"" + std::string(name) + "\": it must stay inside the assets folder");
    std::string file = resources_.PathOf(relative);
    std::optional<std::string> text = resources_.LoadFile(relative);
    if (!text) throw LoadError("no template named \"" + std::string(name) + "\" (" + file + " not found)");
    return LoadText(std::string(name), *text, file);
}

GameObject* TemplateLibrary::TryLoad(std::string_view name) {
    try {
        return Load(name);
    } catch (const LoadError& e) {
        Log::Error(e.what());
        return nullptr;
    }
}

GameObject* TemplateLibrary::AddFromText(const std::string& name, std::string_view text, const std::string& fileName) {
    GameObject* root = LoadText(name, text, fileName.empty() ? "templates/" + name + ".json" : fileName);
    return root;
}

GameObject* TemplateLibrary::LoadText(const std::string& name, std::string_view text, const std::string& fileName) {
    size_t mark = loadOrder_.size();
    size_t slot = loading_.size();
    loading_.push_back({name, {}});
    GameObject* root = nullptr;
    try {
        TemplateLoader loader(world_, registry_, this);
        root = loader.LoadTemplate(text, fileName, [this, slot](GameObject* r) { loading_[slot].root = r->handle(); });
    } catch (...) {
        loading_.pop_back();
        // Templates pulled in by this one may point at its tree, which is gone
        // now; they go too and load again when next asked for.
        while (loadOrder_.size() > mark) Unload(std::string(loadOrder_.back()));
        throw;
    }
    loading_.pop_back();
    Unload(name);  // replacing an earlier one
    cache_[name] = root->handle();
    loadOrder_.push_back(name);
    WarnOfMissingSprites(*root, fileName);
    return root;
}

void TemplateLibrary::WarnOfMissingSprites(const GameObject& root, const std::string& fileName) {
    // A sprite the library does not have draws nothing at all: say so once,
    // when the template loads, rather than leave an invisible object.
    const SpriteLibrary* library = SpriteLibrary::active();
    if (!library) return;
    std::vector<SpriteRenderer*> renderers;
    root.GetComponentsInChildren(renderers, true);
    std::vector<std::string> named;
    for (const SpriteRenderer* r : renderers) {
        const std::string& sprite = r->sprite();
        if (sprite.empty() || library->Find(sprite) || std::find(named.begin(), named.end(), sprite) != named.end())
            continue;
        named.push_back(sprite);
        Log::Warning(fileName + ": sprite \"" + sprite + "\" not found (sprites/" + sprite +
                     ".json); the object is drawn without it");
    }
}

GameObject* TemplateLibrary::Instantiate(std::string_view name, GameObject* parent, std::optional<Pose> pose,
                                         std::optional<bool> activate) {
    GameObject* root = TryLoad(name);
    return root ? world_.Instantiate(*root, parent, pose, activate) : nullptr;
}

bool TemplateLibrary::IsLoaded(std::string_view name) const {
    auto it = cache_.find(name);
    return it != cache_.end() && world_.ResolveObject(it->second.ref()) != nullptr;
}

void TemplateLibrary::Unload(std::string_view name) {
    auto it = cache_.find(name);
    if (it == cache_.end()) return;
    ObjectHandle h = it->second;
    std::erase(loadOrder_, it->first);
    cache_.erase(it);
    if (GameObject* root = world_.ResolveObject(h.ref())) world_.DestroyImmediate(root);
}

void TemplateLibrary::Clear() {
    while (!loadOrder_.empty()) Unload(std::string(loadOrder_.back()));
    cache_.clear();
}

}  // namespace engine
