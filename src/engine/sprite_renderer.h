#pragma once
// Draws one vector sprite at its object's transform: world position, the
// rotation (projected flat, so a turn about Y narrows it as it would look),
// and the lossy scale. Renderers draw in sorting order, lower first; within
// one order equal sprites are drawn together so they share a batch, and
// creation order breaks the remaining ties. While enabled, what drawing
// needs is mirrored in the world's SpriteRegistry.
#include <cstdint>
#include <string>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/math.h"

namespace engine {

class World;
class SpriteLibrary;

class SpriteRenderer : public Component {
public:
    static constexpr const char* kTypeName = "SpriteRenderer";
    static void Describe(Schema& s);

    const std::string& sprite() const { return sprite_; }
    void SetSprite(std::string name);
    Color color() const { return color_; }
    void SetColor(Color c);
    bool flipX() const { return flipX_; }
    void SetFlipX(bool on);
    bool flipY() const { return flipY_; }
    void SetFlipY(bool on);
    int sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order);

    // The sprite's id in `library` (0 when it has none of that name). Cached
    // until the name or the library changes.
    uint32_t spriteId(const SpriteLibrary& library) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    std::string sprite_;
    Color color_{1, 1, 1, 1};
    bool flipX_ = false;
    bool flipY_ = false;
    int sortingOrder_ = 0;

    mutable uint32_t cachedId_ = 0;
    mutable const SpriteLibrary* cachedLibrary_ = nullptr;
    mutable uint32_t cachedGeneration_ = 0;
    // The entry in the world's sprite registry while enabled. Settings are
    // written through the setters (or, before enabling, by loading and
    // copying), so the entry only needs telling in the setters.
    uint32_t registryId_ = ~0u;
};

}  // namespace engine
