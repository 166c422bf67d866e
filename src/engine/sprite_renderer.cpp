#include "engine/sprite_renderer.h"

#include "engine/game_object.h"
#include "engine/schema.h"
#include "engine/sprite_library.h"
#include "engine/world.h"

namespace engine {

namespace {
// Enabled renderers of every world. Pooled bullets come and go by the
// thousand, so leaving is a swap with the last entry rather than an ordered
// erase; the renderer sorts what it gathers anyway.
struct Entry {
    const World* world;
    Handle<SpriteRenderer> handle;
};
std::vector<Entry>& Registry() {
    static std::vector<Entry> entries;
    return entries;
}
}  // namespace

void SpriteRenderer::Describe(Schema& s) {
    s.Field("sprite", &SpriteRenderer::sprite_)
        .Field("color", &SpriteRenderer::color_)
        .Field("flipX", &SpriteRenderer::flipX_)
        .Field("flipY", &SpriteRenderer::flipY_)
        .Field("sortingOrder", &SpriteRenderer::sortingOrder_);
}

void SpriteRenderer::SetSprite(std::string name) {
    if (name == sprite_) return;
    sprite_ = std::move(name);
    cachedLibrary_ = nullptr;
}

uint32_t SpriteRenderer::spriteId(const SpriteLibrary& library) const {
    if (cachedLibrary_ != &library || cachedGeneration_ != library.generation()) {
        cachedId_ = library.IdOf(sprite_);
        cachedLibrary_ = &library;
        cachedGeneration_ = library.generation();
    }
    return cachedId_;
}

void SpriteRenderer::OnEnable() {
    auto& r = Registry();
    registryIndex_ = uint32_t(r.size());
    r.push_back({&gameObject().world(), HandleAs<SpriteRenderer>()});
}

void SpriteRenderer::OnDisable() {
    auto& r = Registry();
    uint32_t i = registryIndex_;
    registryIndex_ = ~0u;
    if (i >= r.size()) return;
    if (i + 1 != r.size()) {
        r[i] = r.back();
        // The moved entry's owner learns its new place.
        if (auto* moved = static_cast<SpriteRenderer*>(r[i].world->ResolveComponent(r[i].handle.ref())))
            moved->registryIndex_ = i;
    }
    r.pop_back();
}

void SpriteRenderer::Gather(const World& world, std::vector<SpriteRenderer*>& out) {
    for (const Entry& e : Registry()) {
        if (e.world != &world) continue;
        if (auto* c = static_cast<SpriteRenderer*>(world.ResolveComponent(e.handle.ref()))) out.push_back(c);
    }
}

}  // namespace engine
