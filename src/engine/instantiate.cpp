// World::Instantiate and the tree copy behind it. Everything here goes through
// World's public API: objects are made inactive, filled in, and only then
// activated, so hooks run once and see every setting in place.
#include <unordered_map>

#include "engine/log.h"
#include "engine/schema.h"
#include "engine/tree_copy.h"
#include "engine/world.h"

namespace engine {

namespace {

uint64_t Key(SlotRef r) { return (uint64_t(r.index) << 32) | r.generation; }

class SlotMap final : public CopyContext {
public:
    SlotRef MapObject(SlotRef source) const override { return Lookup(objects_, source); }
    SlotRef MapComponent(SlotRef source) const override { return Lookup(components_, source); }
    void AddObject(SlotRef from, SlotRef to) { objects_[Key(from)] = to; }
    void AddComponent(SlotRef from, SlotRef to) { components_[Key(from)] = to; }

private:
    // References leaving the copied trees stay as they are.
    static SlotRef Lookup(const std::unordered_map<uint64_t, SlotRef>& map, SlotRef source) {
        if (source.IsNone()) return source;
        auto it = map.find(Key(source));
        return it == map.end() ? source : it->second;
    }
    std::unordered_map<uint64_t, SlotRef> objects_;
    std::unordered_map<uint64_t, SlotRef> components_;
};

struct Node {
    const GameObject* source;
    int parent;  // index into the node list, -1 for a copy root
};

void Collect(const GameObject& o, int parent, std::vector<Node>& out) {
    int self = int(out.size());
    out.push_back({&o, parent});
    for (int i = 0; i < o.childCount(); ++i)
        if (const GameObject* child = o.GetChild(i)) Collect(*child, self, out);
}

}  // namespace

namespace detail {

std::vector<GameObject*> CopyTreesInactive(World& world, const std::vector<const GameObject*>& sources,
                                           GameObject* parent) {
    // The whole source is listed before anything is made: copying an object
    // under itself must not copy the copy.
    std::vector<Node> nodes;
    std::vector<size_t> rootNodes;
    for (const GameObject* s : sources) {
        rootNodes.push_back(nodes.size());
        if (s) Collect(*s, -1, nodes);
    }

    const bool intoTemplates = parent && parent->isTemplate();
    std::vector<GameObject*> copies(nodes.size(), nullptr);
    SlotMap map;
    for (size_t i = 0; i < nodes.size(); ++i) {
        const GameObject& src = *nodes[i].source;
        GameObject* under = nodes[i].parent < 0 ? parent : copies[size_t(nodes[i].parent)];
        GameObject* o = intoTemplates ? world.CreateTemplateObject(src.name(), under)
                                      : world.CreateObject(src.name(), under);
        // A root made under an active parent starts active; it has nothing on
        // it yet, so turning it off here runs no hook.
        if (nodes[i].parent < 0)
            o->SetActive(false);
        else
            o->SetActive(src.activeSelf());
        o->SetTag(src.tag());
        o->SetLayer(src.layer());
        Transform& t = o->transform();
        t.SetLocalPosition(src.transform().localPosition());
        t.SetLocalRotation(src.transform().localRotation());
        t.SetLocalScale(src.transform().localScale());
        map.AddObject(src.handle().ref(), o->handle().ref());
        copies[i] = o;
    }

    // Components next, all of them before any setting is copied, so that a
    // reference to a later component already has somewhere to go.
    struct Pair {
        Component* copy;
        const Component* source;
    };
    std::vector<Pair> pairs;
    for (size_t i = 0; i < nodes.size(); ++i) {
        for (const Component* sc : nodes[i].source->components()) {
            Component* dc = copies[i]->AddComponent(sc->type());
            if (!dc) {
                Log::Warning("Instantiate: component " + sc->type().name + " of " + nodes[i].source->name() +
                             " could not be copied");
                continue;
            }
            dc->SetEnabled(sc->enabled());
            map.AddComponent(sc->handle().ref(), dc->handle().ref());
            pairs.push_back({dc, sc});
        }
    }
    for (const Pair& p : pairs) {
        const Schema* schema = p.source->type().schema;
        if (!schema) continue;
        for (const auto& field : schema->fields()) field.copy(*p.copy, *p.source, map);
    }

    std::vector<GameObject*> roots;
    roots.reserve(sources.size());
    for (size_t r = 0; r < sources.size(); ++r) roots.push_back(sources[r] ? copies[rootNodes[r]] : nullptr);
    return roots;
}

}  // namespace detail

GameObject* World::Instantiate(const GameObject& source, GameObject* parent, std::optional<Pose> pose,
                               std::optional<bool> activate) {
    GameObject* copy = detail::CopyTreesInactive(*this, {&source}, parent).front();
    if (pose) {
        // Position first, then rotation, then activation: enable hooks see the pose.
        copy->transform().SetPosition(pose->position);
        copy->transform().SetRotation(pose->rotation);
    }
    copy->SetActive(activate.value_or(source.activeSelf()));
    return copy;
}

}  // namespace engine
