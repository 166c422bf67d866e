/*
 * Fills a list of copies up front and serves requests from it, adding a copy when no inactive one
 * is left.
 */
#include "shell/template_pool.h"

#include "engine/game_object.h"
#include "engine/world.h"

namespace game::yq48 {

TemplatePool::TemplatePool(engine::GameObject* t, engine::GameObject* h, int count) {
    if (t) templ = t->handle();
    if (h) holder = h->handle();
    for (int i = 0; i < count; ++i)
        if (engine::GameObject* copy = MakeInstance()) copy->SetActive(false);
}

engine::GameObject* TemplatePool::MakeInstance() {
    const engine::GameObject* t = templ.Get();
    if (!t) return nullptr;
    engine::World& world = t->world();
    engine::GameObject* copy = world.Instantiate(*t);
    if (!copy) return nullptr;
    if (engine::GameObject* h = holder.Get()) copy->SetParent(h, true);
    instances.push_back(copy->handle());
    return copy;
}

engine::GameObject* TemplatePool::Take() {
    for (const engine::ObjectHandle& h : instances) {
        engine::GameObject* copy = h.Get();
        // Skips copies destroyed elsewhere, whose handles stay listed, and tests the copy's own
        // flag, so one under an inactive parent still counts as in use.
        if (!copy || copy->activeSelf()) continue;
        copy->SetActive(true);
        return copy;
    }
    return MakeInstance();
}

}  // namespace game::yq48
