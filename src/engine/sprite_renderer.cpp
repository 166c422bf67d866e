/*
 * Keeps a sprite's drawing settings and, between the enable and disable hooks, passes each change
 * made by a setter on to the world's registry, which draws from its own copy. The id returned by
 * Add links the two: ~0u means no entry, and the setters then change just the fields, which Add
 * reads later.
 */
#include "engine/sprite_renderer.h"

#include "engine/game_object.h"
#include "engine/schema.h"
#include "engine/sprite_library.h"
#include "engine/sprite_registry.h"
#include "engine/world.h"

namespace engine {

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
    // The address of a library is never null, so this makes the next spriteId look the new name
    // up.
    cachedLibrary_ = nullptr;
    if (registryId_ != ~0u) gameObject().world().sprites().SetSpriteChanged(registryId_);
}

void SpriteRenderer::SetColor(Color c) {
    color_ = c;
    if (registryId_ != ~0u) gameObject().world().sprites().SetColor(registryId_, c);
}

void SpriteRenderer::SetFlipX(bool on) {
    flipX_ = on;
    if (registryId_ != ~0u) gameObject().world().sprites().SetFlips(registryId_, flipX_, flipY_);
}

void SpriteRenderer::SetFlipY(bool on) {
    flipY_ = on;
    if (registryId_ != ~0u) gameObject().world().sprites().SetFlips(registryId_, flipX_, flipY_);
}

void SpriteRenderer::SetSortingOrder(int order) {
    sortingOrder_ = order;
    if (registryId_ != ~0u) gameObject().world().sprites().SetOrder(registryId_, order);
}

uint32_t SpriteRenderer::spriteId(const SpriteLibrary& library) const {
    // The generation is compared too, because one library can change its ids while its address
    // stays the same.
    if (cachedLibrary_ != &library || cachedGeneration_ != library.generation()) {
        cachedId_ = library.IdOf(sprite_);
        cachedLibrary_ = &library;
        cachedGeneration_ = library.generation();
    }
    return cachedId_;
}

void SpriteRenderer::OnEnable() { registryId_ = gameObject().world().sprites().Add(*this); }

void SpriteRenderer::OnDisable() {
    // Remove indexes its arrays by this id, so ~0u must not reach it.
    if (registryId_ == ~0u) return;
    gameObject().world().sprites().Remove(registryId_);
    registryId_ = ~0u;
}

}  // namespace engine
