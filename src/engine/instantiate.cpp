// World::Instantiate and the tree copy behind it. Everything here goes through
// World's public API: objects are made inactive, filled in, and only then
// activated, so hooks run once and see every setting in place.
#include <algorithm>

#include "engine/log.h"
#include "engine/schema.h"
#include "engine/tree_copy.h"
#include "engine/world.h"

namespace engine {

namespace {

using Mapping = detail::CopyScratch::Mapping;

uint64_t Key(SlotRef r) { return (uint64_t(r.index) << 32) | r.generation; }

bool KeyBefore(const Mapping& a, const Mapping& b) { return a.key < b.key; }

// Reads the scratch's two maps once they are sorted.
class SlotMap final : public CopyContext {
public:
    explicit SlotMap(const detail::CopyScratch& s) : s_(s) {}
    SlotRef MapObject(SlotRef source) const override { return Lookup(s_.objects, source); }
    SlotRef MapComponent(SlotRef source) const override { return Lookup(s_.components, source); }

private:
    // References leaving the copied trees stay as they are.
    static SlotRef Lookup(const std::vector<Mapping>& map, SlotRef source) {
        if (source.IsNone()) return source;
        Mapping probe{Key(source), {}};
        auto it = std::lower_bound(map.begin(), map.end(), probe, KeyBefore);
        return it == map.end() || it->key != probe.key ? source : it->to;
    }
    const detail::CopyScratch& s_;
};

void Collect(const GameObject& o, int parent, std::vector<detail::CopyScratch::Node>& out) {
    int self = int(out.size());
    out.push_back({&o, parent});
    for (int i = 0; i < o.childCount(); ++i)
        if (const GameObject* child = o.GetChild(i)) Collect(*child, self, out);
}

void CopyWith(detail::CopyScratch& s, World& world, const GameObject* const* sources, size_t count,
              GameObject* parent, GameObject** roots) {
    // The whole source is listed before anything is made: copying an object
    // under itself must not copy the copy.
    for (size_t r = 0; r < count; ++r) {
        s.rootNodes.push_back(s.nodes.size());
        if (sources[r]) Collect(*sources[r], -1, s.nodes);
    }

    const bool intoTemplates = parent && parent->isTemplate();
    s.copies.assign(s.nodes.size(), nullptr);
    for (size_t i = 0; i < s.nodes.size(); ++i) {
        const GameObject& src = *s.nodes[i].source;
        GameObject* under = s.nodes[i].parent < 0 ? parent : s.copies[size_t(s.nodes[i].parent)];
        GameObject* o = intoTemplates ? world.CreateTemplateObject(src.name(), under)
                                      : world.CreateObject(src.name(), under);
        // A root made under an active parent starts active; it has nothing on
        // it yet, so turning it off here runs no hook.
        if (s.nodes[i].parent < 0)
            o->SetActive(false);
        else
            o->SetActive(src.activeSelf());
        o->SetTag(src.tag());
        o->SetLayer(src.layer());
        Transform& t = o->transform();
        t.SetLocalPosition(src.transform().localPosition());
        t.SetLocalRotation(src.transform().localRotation());
        t.SetLocalScale(src.transform().localScale());
        s.objects.push_back({Key(src.handle().ref()), o->handle().ref()});
        s.copies[i] = o;
    }

    // Components next, all of them before any setting is copied, so that a
    // reference to a later component already has somewhere to go.
    for (size_t i = 0; i < s.nodes.size(); ++i) {
        for (const Component* sc : s.nodes[i].source->components()) {
            Component* dc = s.copies[i]->AddComponent(sc->type());
            if (!dc) {
                Log::Warning("Instantiate: component " + sc->type().name + " of " + s.nodes[i].source->name() +
                             " could not be copied");
                continue;
            }
            dc->SetEnabled(sc->enabled());
            s.components.push_back({Key(sc->handle().ref()), dc->handle().ref()});
            s.pairs.push_back({dc, sc});
        }
    }
    std::sort(s.objects.begin(), s.objects.end(), KeyBefore);
    std::sort(s.components.begin(), s.components.end(), KeyBefore);
    SlotMap map(s);
    for (const auto& p : s.pairs) {
        const Schema* schema = p.source->type().schema;
        if (!schema) continue;
        for (const auto& field : schema->fields()) field.copy(*p.copy, *p.source, map);
    }

    for (size_t r = 0; r < count; ++r) roots[r] = sources[r] ? s.copies[s.rootNodes[r]] : nullptr;
}

}  // namespace

namespace detail {

void CopyTreesInactive(World& world, const GameObject* const* sources, size_t count, GameObject* parent,
                       GameObject** roots) {
    CopyScratch& shared = world.copyScratch();
    // Nothing in a copy runs a hook, so it cannot start another; should one
    // ever do so, it works in lists of its own.
    CopyScratch local;
    CopyScratch& s = shared.busy ? local : shared;
    s.busy = true;
    struct Done {
        CopyScratch& s;
        ~Done() {
            // Only the capacity stays: no pointer outlives the copy.
            s.nodes.clear();
            s.rootNodes.clear();
            s.copies.clear();
            s.pairs.clear();
            s.objects.clear();
            s.components.clear();
            s.busy = false;
        }
    } done{s};
    CopyWith(s, world, sources, count, parent, roots);
}

std::vector<GameObject*> CopyTreesInactive(World& world, const std::vector<const GameObject*>& sources,
                                           GameObject* parent) {
    std::vector<GameObject*> roots(sources.size(), nullptr);
    CopyTreesInactive(world, sources.data(), sources.size(), parent, roots.data());
    return roots;
}

}  // namespace detail

GameObject* World::Instantiate(const GameObject& source, GameObject* parent, std::optional<Pose> pose,
                               std::optional<bool> activate) {
    const GameObject* from = &source;
    GameObject* copy = nullptr;
    detail::CopyTreesInactive(*this, &from, 1, parent, &copy);
    if (pose) {
        // Position first, then rotation, then activation: enable hooks see the pose.
        copy->transform().SetPosition(pose->position);
        copy->transform().SetRotation(pose->rotation);
    }
    copy->SetActive(activate.value_or(source.activeSelf()));
    return copy;
}

}  // namespace engine
