/*
 * Swaps scenes in two stages: a load first builds its objects as templates, then an end-of-frame
 * callback destroys the old roots, copies the templates into the world and sets the copies' active
 * flags. Errors in the file surface during the first stage, before the running scene is touched.
 * One pending slot and two flags in the shared state let repeated requests, including those made
 * by hooks during a swap, share one callback.
 */
#include "engine/scene_manager.h"

#include <optional>

#include "engine/resources.h"
#include "engine/schema.h"
#include "engine/template_library.h"
#include "engine/template_loader.h"
#include "engine/tree_copy.h"
#include "engine/world.h"

namespace engine {

// Held by shared pointer so the queued callback can keep a weak one: if the manager is gone before
// the frame ends, the callback finds no state and does nothing.
struct SceneManager::State {
    struct Pending {
        std::string name;
        std::vector<ObjectHandle> roots;  // validated, in template space
    };
    std::string current;
    std::optional<Pending> pending;
    bool scheduled = false;
    bool applying = false;
};

namespace {

// Looks each handle up just before destroying, because an earlier destroy hook may already have
// removed a later object in the list.
void DestroyAll(World& world, const std::vector<ObjectHandle>& roots) {
    for (const ObjectHandle& h : roots)
        if (GameObject* o = world.ResolveObject(h.ref())) world.DestroyImmediate(o);
}

}  // namespace

SceneManager::SceneManager(World& world, TemplateLibrary& templates)
    : world_(world), templates_(templates), state_(std::make_shared<State>()) {}

SceneManager::~SceneManager() {
    if (state_->pending) DestroyAll(world_, state_->pending->roots);
}

const std::string& SceneManager::currentScene() const { return state_->current; }
bool SceneManager::loadPending() const { return state_->pending.has_value(); }

void SceneManager::LoadScene(std::string_view name) {
    std::string relative = "scenes/" + std::string(name) + ".json";
    if (!Resources::IsSafeName(name) || !Resources::IsSafeName(relative))
        throw LoadError("refused scene name \"" + std::string(name) + "\": it must stay inside the assets folder");
    const Resources& resources = templates_.resources();
    std::string file = resources.PathOf(relative);
    std::optional<std::string> text = resources.LoadFile(relative);
    if (!text) throw LoadError("no scene named \"" + std::string(name) + "\" (" + file + " not found)");
    LoadSceneFromText(std::string(name), *text, file);
}

void SceneManager::LoadSceneFromText(const std::string& name, std::string_view text, const std::string& fileName) {
    TemplateLoader loader(world_, templates_.registry(), &templates_);
    // A throw here leaves an earlier pending request in place, since Stage has not run yet.
    std::vector<GameObject*> built = loader.LoadScene(text, fileName.empty() ? "scenes/" + name + ".json" : fileName);
    std::vector<ObjectHandle> roots;
    roots.reserve(built.size());
    for (GameObject* o : built) roots.push_back(o->handle());
    Stage(name, std::move(roots));
}

void SceneManager::Stage(const std::string& name, std::vector<ObjectHandle> roots) {
    State& s = *state_;
    if (s.pending) DestroyAll(world_, s.pending->roots);  // the later request wins
    s.pending = State::Pending{name, std::move(roots)};
    if (s.applying || s.scheduled) return;  // the running apply or the queued one picks it up
    // Set before registering: outside a frame the callback can run inside AtEndOfFrame, and
    // setting the flag afterwards would leave it true with nothing queued, so later loads would
    // never apply.
    s.scheduled = true;
    World* world = &world_;
    std::weak_ptr<State> weak = state_;
    world_.AtEndOfFrame([world, weak] {
        if (auto state = weak.lock()) {
            state->scheduled = false;
            Apply(*world, *state);
        }
    });
}

void SceneManager::Apply(World& world, State& s) {
    s.applying = true;
    while (s.pending) {
        State::Pending next = std::move(*s.pending);
        // Emptied before any hook runs, so a scene requested by a hook fills the slot anew and the
        // loop applies it after this one.
        s.pending.reset();

        // Destroy hooks may make new objects; those belong to the old scene too.
        for (int pass = 0; pass < 8; ++pass) {
            // An object spawned by a destroy hook in the first pass is collected in the second;
            // the pass limit ends the loop even if hooks keep spawning.
            std::vector<ObjectHandle> old;
            for (GameObject* o : world.RootObjects())
                if (!o->isPersistent()) old.push_back(o->handle());
            if (old.empty()) break;
            DestroyAll(world, old);
        }

        std::vector<const GameObject*> sources;
        for (const ObjectHandle& h : next.roots)
            if (GameObject* o = world.ResolveObject(h.ref())) sources.push_back(o);
        std::vector<GameObject*> copies = detail::CopyTreesInactive(world, sources, nullptr);
        std::vector<ObjectHandle> copyHandles;
        for (GameObject* c : copies) copyHandles.push_back(c->handle());

        // Creation hooks in file order, every one before any start hook. A
        // hook may destroy or load a scene, so each object is looked up again.
        std::vector<char> activeFlags;
        // Taken from the resolved sources, not from next.roots, so index i still matches copy i
        // when a root was skipped.
        for (const GameObject* src : sources) activeFlags.push_back(src->activeSelf());
        world.BeginLoad();
        for (size_t i = 0; i < copyHandles.size(); ++i)
            if (GameObject* c = world.ResolveObject(copyHandles[i].ref())) c->SetActive(activeFlags[i] != 0);
        world.EndLoad();
        DestroyAll(world, next.roots);
        s.current = next.name;
    }
    s.applying = false;
}

}  // namespace engine
