/*
 * Holds an object's tag sharing, sibling order, path search and message delivery, and passes
 * activation, parenting and component creation on to its World. Children are kept as handles, so
 * each is resolved with Get before use, and a handle that resolves to null is skipped in searches.
 */
#include "engine/game_object.h"

#include <algorithm>
#include <set>

#include "engine/schema.h"
#include "engine/world.h"

namespace engine {

const std::string& GameObject::InternTag(std::string_view tag) {
    // Never freed, so that a tag stays readable in destroy hooks run by a
    // world torn down at exit. The set's entries never move.
    static auto* tags = new std::set<std::string, std::less<>>();
    // Looking up by view first means a string is built only for a tag not seen before.
    auto it = tags->find(tag);
    if (it == tags->end()) it = tags->emplace(tag).first;
    return *it;
}

const std::string& GameObject::Untagged() {
    static const std::string& untagged = InternTag("Untagged");
    return untagged;
}

void GameObject::SetActive(bool active) { world_->SetObjectActive(*this, active); }

bool GameObject::isPersistent() const { return world_->IsPersistent(*this); }

void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
    world_->SetParent(*this, parent, worldPositionStays);
}

// An index out of range gives null.
GameObject* GameObject::GetChild(int index) const {
    if (index < 0 || index >= int(children_.size())) return nullptr;
    return children_[size_t(index)].Get();
}

int GameObject::GetSiblingIndex() const {
    GameObject* p = parent();
    // A root has no sibling list and reports 0.
    if (!p) return 0;
    auto it = std::find(p->children_.begin(), p->children_.end(), handle());
    return int(it - p->children_.begin());
}

void GameObject::SetSiblingIndex(int index) {
    GameObject* p = parent();
    if (!p) return;
    auto& sib = p->children_;
    // Taken out first, so the index counts places among the other children: moving A to 1 in A, B,
    // C gives B, A, C. The clamp turns a huge index into the last place.
    std::erase(sib, handle());
    index = std::clamp(index, 0, int(sib.size()));
    sib.insert(sib.begin() + index, handle());
}

// Follows the first child that matches each part and never backs up: with two children named A,
// "A/B" looks only under the first. An empty path gives this object itself.
GameObject* GameObject::Find(std::string_view path) const {
    const GameObject* node = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const GameObject* next = nullptr;
        for (const auto& h : node->children_)
            if (GameObject* c = h.Get(); c && c->name_ == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        node = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return const_cast<GameObject*>(node);
}

Component* GameObject::AddComponent(const ComponentType& type) { return world_->AddComponent(*this, type); }

void GameObject::SendMessage(std::string_view message) { SendMessageRaw(message, nullptr, nullptr); }

void GameObject::SendMessageRaw(std::string_view message, const std::type_info* argType, const void* arg) {
    // Inactive objects do not receive messages.
    if (!activeInHierarchy_) return;
    // Goes by index and reads the size anew each round, because a handler may make the list grow
    // and move its storage.
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i];
        if (c->destroyed_ || !c->type().schema) continue;
        for (const auto& m : c->type().schema->messages()) {
            if (m.name != message) continue;
            // A handler without a parameter takes the message whether or not an argument came with
            // it. One with a parameter needs exactly the same type: an int is not converted for a
            // float handler, and the search goes on to the next entry of that name.
            if (m.argType == nullptr) {
                m.call(*c, nullptr);
            } else if (argType && *m.argType == *argType) {
                m.call(*c, arg);
            } else {
                continue;
            }
            break;  // one handler per component
        }
    }
}

}  // namespace engine
