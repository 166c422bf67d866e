#pragma once
// Turns the world into one frame's DrawList: the letterboxed view cleared to
// the main camera's background colour (the bars outside it black), then
// scrolling backgrounds, sprite renderers, particles, and last every outer
// canvas with its UI. World drawing is clipped to the camera's pixel rect,
// UI to its canvas's view.
//
// Sprite renderers draw in sorting order, then by sprite, then by creation,
// so equal sprites in one order share a batch: the number of batches follows
// the number of distinct (order, sprite) pairs, not of renderers.
//
// World sprites are drawn as one textured quad each from the renderer's
// sprite atlas (the list points at it), painted the first time a sprite is
// shown at a size; backgrounds, particles, UI images and sprites too big for
// the atlas are drawn from their meshes.
//
// Keep one Renderer per backend: its gather lists keep their capacity, so
// once warm a frame allocates nothing.
#include <cstdint>
#include <vector>

#include "engine/draw_list.h"
#include "engine/math.h"
#include "engine/screen.h"
#include "engine/sprite_atlas.h"

namespace engine {

class World;
class Camera;
class Canvas;
class GameObject;
class ParticleSystem;
class ScrollingBackground;
class SpriteLibrary;
class UiButton;
struct Sprite;
struct UiFrame;

class Renderer {
public:
    // Layers in the draw list: world sprites use their sorting order; UI
    // sits above any of them.
    static constexpr int32_t kUiLayer = 1 << 24;
    static constexpr int32_t kGuiLayer = 1 << 25;

    // Tints over a button's image and label.
    static constexpr Color kPressedTint{0.7f, 0.7f, 0.7f, 1};
    static constexpr Color kDisabledTint{0.6f, 0.6f, 0.6f, 0.5f};
    // The look of a toggle's box and check.
    static constexpr Color kToggleBorder{0.25f, 0.25f, 0.28f, 1};
    static constexpr Color kToggleBox{0.95f, 0.95f, 0.97f, 1};
    static constexpr Color kToggleCheck{0.12f, 0.55f, 0.3f, 1};

    // Clears `list` and fills it with the world's frame.
    void Build(World& world, DrawList& list);

private:
    struct View {
        Rect pixels;
        Vec2 scale;   // pixels per world unit
        Vec2 offset;  // screen = world * scale + offset
        Vec2 worldMin, worldMax;
    };

    void DrawBackgrounds(World& world, const SpriteLibrary* library, const View& view, DrawList& list);
    void DrawSprites(World& world, const SpriteLibrary& library, const View& view, DrawList& list);
    void DrawParticles(World& world, const SpriteLibrary* library, const View& view, DrawList& list);
    void DrawCanvases(World& world, const SpriteLibrary* library, DrawList& list);
    void DrawUi(GameObject& object, const UiFrame& frame, Color tint, int32_t layer, Rect clip,
                const SpriteLibrary* library, DrawList& list);
    // A sprite's mesh through `ex`/`ey` (its axes in pixels) about `center` (pixels).
    void EmitMesh(const Sprite& sprite, Vec2 center, Vec2 ex, Vec2 ey, Color tint, DrawList& list);

    std::vector<ParticleSystem*> particles_;
    std::vector<ScrollingBackground*> backgrounds_;
    std::vector<Canvas*> canvases_;
    SpriteAtlas atlas_;
    // What the atlas's cells were painted for; a change empties it.
    uint32_t atlasLibrary_ = 0;
    const SpriteLibrary* atlasLibraryPtr_ = nullptr;
    Vec2 atlasViewScale_{};
    const UiButton* pressedButton_ = nullptr;
};

// The overlap of a clip rect and a rect (a clip of width 0 is no clip).
// False when nothing of either is left to draw.
bool IntersectClip(Rect clip, Rect r, Rect& out);

}  // namespace engine
