/*
 * Turns JSON text into trees of world objects in two passes. The first creates objects and
 * components depth first and queues every reference a setting asks for; the second looks the
 * targets up once the whole tree stands, so a reference may point forward, backward or at its own
 * tree. A Build carries the state of one load: the place stack that error messages print, the
 * roots made so far and the queued references. Unless Commit is reached, its destructor destroys
 * those roots, so a load yields everything or throws and leaves none of its own objects.
 */
#include "engine/template_loader.h"
#include "engine/json_text.h"

#include <algorithm>

#include "engine/component_registry.h"
#include "engine/game_object.h"
#include "engine/world.h"

namespace engine {

namespace {

std::string Quoted(std::string_view s) {
    std::string q;
    q.reserve(s.size() + 2);
    q += '"';
    q += s;
    q += '"';
    return q;
}

// One load of one file: the place stack for messages, what was built (to undo
// on failure) and the references waiting for the whole tree.
class Build final : public LoadContext {
public:
    // The file name is kept by reference, so the caller's string must outlive the Build.
    Build(World& world, const ComponentRegistry& registry, TemplateResolver* templates, const std::string& file)
        : world_(world), registry_(registry), templates_(templates), file_(file) {}

    // Runs on the exception path as well. Roots are looked up through their handles, so one that
    // is already gone is skipped.
    ~Build() override {
        if (!committed_)
            for (const ObjectHandle& h : roots_)
                if (GameObject* o = world_.ResolveObject(h.ref())) world_.DestroyImmediate(o);
    }

    // Never returns, so callers go on without an else. Many push a last segment just before
    // calling and leave it there, since the load ends here: a bad layer in the third scene object
    // reads "/objects/2/layer".
    [[noreturn]] void Fail(const std::string& what) override { throw LoadError(file_ + ": " + Pointer() + ": " + what); }
    void PushPlace(const std::string& segment) override { place_.push_back(segment); }
    void PopPlace() override { place_.pop_back(); }

    void RequestObject(const Json& value, SlotRef* out) override { Request(value, nullptr, false, out); }
    void RequestComponent(const Json& value, const ComponentType* wanted, SlotRef* out) override {
        Request(value, wanted, true, out);
    }

    Json Parse(std::string_view text) { return ParseJsonText(text, file_); }

    // Builds one object and, by recursion, its subtree. A root has depth 0 and each level adds
    // one, so depth kMaxDepth still loads and the next one fails, which bounds the recursion over
    // nested children.
    GameObject* Object(const Json& j, GameObject* parent, int depth) {
        if (!j.is_object()) Fail("expected an object");
        if (depth > TemplateLoader::kMaxDepth) Fail("objects nested too deep");
        static const char* const kKeys[] = {"name",     "tag",   "layer",      "active",  "position",
                                            "rotation", "rotationZ", "scale", "components", "children"};
        // Keys are checked before the object is created, so a misspelt one is an error rather than
        // a setting silently ignored.
        for (const auto& [key, value] : j.items()) {
            bool known = false;
            for (const char* k : kKeys) known = known || key == k;
            if (!known) {
                PushPlace(key);
                Fail("unknown key " + Quoted(key));
            }
        }

        std::string name = "GameObject";
        if (auto it = j.find("name"); it != j.end()) Read(*it, "name", name);
        GameObject* o = world_.CreateTemplateObject(std::move(name), parent);
        // Recorded at once, because any step below may throw and the destructor can undo only what
        // is listed here. Children are reached through their root and are not listed.
        if (!parent) roots_.push_back(o->handle());

        if (auto it = j.find("tag"); it != j.end()) {
            std::string tag;
            Read(*it, "tag", tag);
            o->SetTag(std::move(tag));
        }
        if (auto it = j.find("layer"); it != j.end()) {
            int layer = 0;
            Read(*it, "layer", layer);
            if (layer < 0 || layer > 31) {
                PushPlace("layer");
                Fail("a layer is from 0 to 31");
            }
            o->SetLayer(layer);
        }
        if (auto it = j.find("active"); it != j.end()) {
            bool active = true;
            Read(*it, "active", active);
            o->SetActive(active);
        }
        Transform& t = o->transform();
        if (auto it = j.find("position"); it != j.end()) {
            Vec3 p;
            Read(*it, "position", p);
            t.SetLocalPosition(p);
        }
        auto rot = j.find("rotation");
        auto rotZ = j.find("rotationZ");
        // Both keys end in SetLocalEulerAngles, so with both given one would silently win; the
        // message points at rotationZ.
        if (rot != j.end() && rotZ != j.end()) {
            PushPlace("rotationZ");
            Fail("give either rotation or rotationZ");
        }
        if (rot != j.end()) {
            PushPlace("rotation");
            Vec3 e;
            // Writes three floats starting at e.x, which relies on x, y and z lying next to each
            // other in Vec3.
            detail::ReadFloats(*rot, &e.x, 3, *this);
            PopPlace();
            t.SetLocalEulerAngles(e);
        } else if (rotZ != j.end()) {
            float z = 0;
            Read(*rotZ, "rotationZ", z);
            t.SetLocalEulerAngles({0, 0, z});
        }
        if (auto it = j.find("scale"); it != j.end()) {
            PushPlace("scale");
            Vec3 s{1, 1, 1};
            // With [2, 3] the scale becomes (2, 3, 1); any other shape goes to the three-float
            // read.
            if (it->is_array() && it->size() == 2)
                detail::ReadFloats(*it, &s.x, 2, *this);  // a flat object keeps z = 1
            else
                detail::ReadFloats(*it, &s.x, 3, *this);
            PopPlace();
            t.SetLocalScale(s);
        }

        if (auto it = j.find("components"); it != j.end()) {
            PushPlace("components");
            if (!it->is_array()) Fail("expected an array of components");
            for (size_t i = 0; i < it->size(); ++i) {
                PushPlace(std::to_string(i));
                AddComponentTo(*o, (*it)[i]);
                PopPlace();
            }
            PopPlace();
        }
        if (auto it = j.find("children"); it != j.end()) {
            PushPlace("children");
            if (!it->is_array()) Fail("expected an array of objects");
            for (size_t i = 0; i < it->size(); ++i) {
                PushPlace(std::to_string(i));
                Object((*it)[i], o, depth + 1);
                PopPlace();
            }
            PopPlace();
        }
        return o;
    }

    // Second pass, to be run after every root is built. It writes through the slots kept in the
    // first pass, so the components holding them must not have been destroyed or moved in between.
    void ResolveAll() {
        for (PendingRef& r : refs_) {
            // The stack has unwound by now; the saved copy makes a failure name the reference
            // itself.
            place_ = r.place;
            GameObject* target = nullptr;
            if (!r.templateName.empty()) {
                // This can load another template, which runs in a Build of its own with its own
                // stack and queue.
                target = Template(r.templateName);
            } else {
                target = Find(r.path);
                if (!target) Fail("no object at " + Quoted(r.path));
            }
            if (!r.isComponent) {
                *r.out = target->handle().ref();
                continue;
            }
            const ComponentType* type = r.wanted;
            // The type is never null here: Request has found any named component in the registry,
            // and refuses a component reference that has neither a name nor a wanted type.
            if (!r.componentName.empty()) type = registry_.Find(r.componentName);
            const Component* found = nullptr;
            // Types are matched by exact name, and with several of one type the first in the
            // object's list is taken.
            for (const Component* c : target->components())
                if (c->type().name == type->name) {
                    found = c;
                    break;
                }
            if (!found) Fail(Quoted(r.templateName.empty() ? r.path : r.templateName) + " has no " + type->name);
            *r.out = found->handle().ref();
        }
        place_.clear();
    }

    const std::vector<ObjectHandle>& roots() const { return roots_; }
    void Commit() { committed_ = true; }

private:
    // A reference as checked by Request: exactly one of path and templateName is non-empty, and
    // componentName stays empty when the file leaves it out.
    struct PendingRef {
        std::vector<std::string> place;
        std::string path;          // {"ref": ...}
        std::string templateName;  // {"template": ...}
        std::string componentName;
        const ComponentType* wanted = nullptr;
        bool isComponent = false;
        // Not owned; it is written once, in ResolveAll.
        SlotRef* out = nullptr;
    };

    // Reads one value with its key on the place stack, so that a failure inside the traits names
    // the key.
    template <class V>
    void Read(const Json& j, const char* key, V& v) {
        PushPlace(key);
        SettingTraits<V>::Read(j, v, *this);
        PopPlace();
    }

    // Adds one component in a fixed sequence: type, check of all keys, creation, enabled state,
    // then settings. The position of "enabled" or "type" among the keys makes no difference.
    void AddComponentTo(GameObject& o, const Json& j) {
        if (!j.is_object()) Fail("expected a component object");
        auto typeIt = j.find("type");
        if (typeIt == j.end()) Fail("a component needs a \"type\"");
        PushPlace("type");
        if (!typeIt->is_string()) Fail("expected the name of a component type");
        const std::string& typeName = typeIt->get_ref<const std::string&>();
        const ComponentType* type = registry_.Find(typeName);
        if (!type) Fail("unknown component type " + Quoted(typeName));
        if (!type->create) Fail("component type " + Quoted(typeName) + " cannot be created");
        PopPlace();

        // Settings are checked before the component exists, so a bad key is
        // reported the same way wherever it stands.
        for (const auto& [key, value] : j.items()) {
            if (key == "type" || key == "enabled") continue;
            if (!type->schema || !type->schema->FindField(key)) {
                PushPlace(key);
                Fail("unknown setting " + Quoted(key) + " of " + typeName);
            }
        }
        Component* c = o.AddComponent(*type);
        if (!c) Fail("component type " + Quoted(typeName) + " cannot be created");
        if (auto it = j.find("enabled"); it != j.end()) {
            bool enabled = true;
            Read(*it, "enabled", enabled);
            c->SetEnabled(enabled);
        }
        for (const auto& [key, value] : j.items()) {
            if (key == "type" || key == "enabled") continue;
            PushPlace(key);
            // Neither the schema nor the field can be null, since the check loop above has refused
            // every key without one.
            type->schema->FindField(key)->read(*c, value, *this);
            PopPlace();
        }
    }

    // Checks the form of a reference and queues it. Whether the target exists is not asked here,
    // as it may not be built yet.
    void Request(const Json& value, const ComponentType* wanted, bool isComponent, SlotRef* out) {
        PendingRef r;
        r.place = place_;
        r.wanted = wanted;
        r.isComponent = isComponent;
        r.out = out;
        if (!value.is_object()) Fail("expected a reference: {\"ref\": \"path\"} or {\"template\": \"Name\"}");
        for (const auto& [key, v] : value.items()) {
            // "component" is accepted for component references alone; on an object reference it is
            // reported as an unknown key.
            if (key == "ref" || key == "template" || (isComponent && key == "component")) {
                // Empty texts are refused because ResolveAll takes an empty templateName to mean
                // that the reference is a path.
                if (!v.is_string() || v.get_ref<const std::string&>().empty()) {
                    PushPlace(key);
                    Fail("expected a non-empty text");
                }
                continue;
            }
            PushPlace(key);
            Fail("unknown key " + Quoted(key) + " in a reference");
        }
        auto ref = value.find("ref");
        auto tpl = value.find("template");
        // The two sides are equal when both keys are missing or both are present, so one test
        // refuses both cases.
        if ((ref == value.end()) == (tpl == value.end()))
            Fail("a reference has exactly one of \"ref\" and \"template\"");
        if (ref != value.end()) r.path = ref->get<std::string>();
        if (tpl != value.end()) r.templateName = tpl->get<std::string>();
        // Template calls through this pointer without a check, so a loader made without a resolver
        // has to stop here.
        if (tpl != value.end() && !templates_) Fail("templates cannot be referenced here");
        if (auto comp = value.find("component"); comp != value.end()) {
            r.componentName = comp->get<std::string>();
            PushPlace("component");
            const ComponentType* named = registry_.Find(r.componentName);
            if (!named) Fail("unknown component type " + Quoted(r.componentName));
            // Handles are typed: only the exact class may be named.
            if (wanted && named->name != wanted->name)
                Fail("expected a reference to a " + wanted->name + ", not a " + named->name);
            PopPlace();
        } else if (isComponent && !wanted) {
            Fail("name the component: {\"ref\": ..., \"component\": \"Type\"}");
        }
        refs_.push_back(std::move(r));
    }

    // The first segment names a root and the rest is searched below it: "Ship/Gun/Muzzle" picks
    // the root Ship and asks it for "Gun/Muzzle". Inside a template, paths therefore begin with
    // the root's own name.
    GameObject* Find(const std::string& path) const {
        size_t slash = path.find('/');
        std::string_view first = std::string_view(path).substr(0, slash);
        for (const ObjectHandle& h : roots_) {
            GameObject* root = world_.ResolveObject(h.ref());
            if (!root || root->name() != first) continue;
            // Without a slash the first segment was the whole path, so the root itself is meant.
            if (slash == std::string::npos) return root;
            std::string_view rest = std::string_view(path).substr(slash + 1);
            if (rest.empty() || rest.back() == '/' || rest.find("//") != std::string_view::npos) return nullptr;
            // The first root of that name decides; a later one with the same name is not tried
            // when this search fails.
            return root->Find(rest);
        }
        return nullptr;
    }

    // A failure in the other template is thrown again with this file and the place of the
    // reference in front, so nested loads read as a chain from the outer file inwards.
    GameObject* Template(const std::string& name) {
        GameObject* root = nullptr;
        try {
            root = templates_->ResolveTemplate(name);
        } catch (const LoadError& e) {
            Fail("template " + Quoted(name) + " did not load: " + e.what());
        }
        if (!root) Fail("no template named " + Quoted(name));
        return root;
    }

    // Writes the stack as a JSON Pointer, where '~' and '/' inside a key are escaped: the key
    // "a/b~c" becomes "/a~1b~0c". An empty stack gives "/".
    std::string Pointer() const {
        if (place_.empty()) return "/";
        std::string out;
        for (const std::string& seg : place_) {
            out += '/';
            for (char ch : seg) {
                if (ch == '~')
                    out += "~0";
                else if (ch == '/')
                    out += "~1";
                else
                    out += ch;
            }
        }
        return out;
    }

    World& world_;
    const ComponentRegistry& registry_;
    TemplateResolver* templates_;
    const std::string& file_;
    std::vector<std::string> place_;
    std::vector<ObjectHandle> roots_;
    std::vector<PendingRef> refs_;
    bool committed_ = false;
};

// Faults the JSON library raises past our own checks (it should not, but a
// crafted file must never get further than a LoadError).
template <class Fn>
auto Guard(Build& b, Fn&& fn) {
    // A LoadError already carries its file and place and passes unchanged; a library exception
    // gets them through Fail. Segments are popped only on success, so the stack still shows where
    // reading stopped.
    try {
        return fn();
    } catch (const LoadError&) {
        throw;
    } catch (const Json::exception& e) {
        b.Fail(e.what());
    }
}

}  // namespace

TemplateLoader::TemplateLoader(World& world, const ComponentRegistry& registry, TemplateResolver* templates)
    : world_(world), registry_(registry), templates_(templates) {}

GameObject* TemplateLoader::LoadTemplate(std::string_view text, const std::string& fileName,
                                         const std::function<void(GameObject*)>& onBuilt) {
    // Declared outside Guard so that it is still alive when the handler calls Fail; the roots are
    // destroyed after that, as the exception leaves this method.
    Build b(world_, registry_, templates_, fileName);
    return Guard(b, [&] {
        Json doc = b.Parse(text);
        GameObject* root = b.Object(doc, nullptr, 0);
        // Called when the tree is complete but its references are not. TemplateLibrary stores the
        // root here, so a template that refers back to this one during ResolveAll gets this tree
        // instead of starting another load.
        if (onBuilt) onBuilt(root);
        b.ResolveAll();
        // Nothing after this point may fail, as the destructor no longer undoes the tree.
        b.Commit();
        return root;
    });
}

// Builds every root before resolving, so objects can refer to roots that come later in the array.
// An empty array gives an empty result.
std::vector<GameObject*> TemplateLoader::LoadScene(std::string_view text, const std::string& fileName) {
    Build b(world_, registry_, templates_, fileName);
    return Guard(b, [&] {
        Json doc = b.Parse(text);
        if (!doc.is_object()) b.Fail("expected {\"objects\": [...]}");
        for (const auto& [key, value] : doc.items()) {
            if (key == "objects") continue;
            b.PushPlace(key);
            b.Fail("unknown key \"" + key + "\"");
        }
        auto objects = doc.find("objects");
        if (objects == doc.end()) b.Fail("a scene needs \"objects\"");
        b.PushPlace("objects");
        if (!objects->is_array()) b.Fail("expected an array of objects");
        std::vector<GameObject*> roots;
        for (size_t i = 0; i < objects->size(); ++i) {
            b.PushPlace(std::to_string(i));
            roots.push_back(b.Object((*objects)[i], nullptr, 0));
            b.PopPlace();
        }
        b.PopPlace();
        b.ResolveAll();
        b.Commit();
        return roots;
    });
}

}  // namespace engine
