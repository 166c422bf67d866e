#pragma once
// What one frame draws, in order, as plain data: the engine fills it, a
// backend (headless rasterizer or SDL) submits it. Coordinates are screen
// pixels with y growing upward from the window's bottom edge (see screen.h);
// backends flip y for the window system.
//
// Geometry is batched: consecutive shapes with the same layer and sprite share
// one batch, and a backend submits each batch with one call.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math.h"
#include "engine/pod_array.h"
#include "engine/screen.h"

namespace engine {

class SpriteAtlas;

// Straight (not premultiplied) alpha, 8 bits a channel: r | g << 8 | b << 16 | a << 24.
using PackedColor = uint32_t;
PackedColor PackColor(Color c);
Color UnpackColor(PackedColor c);

struct DrawVertex {
    float x = 0, y = 0;  // screen pixels, y up
    PackedColor color = 0xFFFFFFFFu;
    // Where textured triangles sample the sprite atlas (0..1 from its
    // top-left corner); the colour multiplies what they find there.
    float u = 0, v = 0;
};

enum class TextAlign : uint8_t {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

struct DrawText {
    std::string text;  // UTF-8; '\n' breaks lines
    Rect rect;         // the box the text is aligned in, screen pixels
    float fontSize = 16;  // pixels
    PackedColor color = 0xFFFFFFFFu;
    TextAlign align = TextAlign::UpperLeft;
    bool wrap = false;
    Rect clip;  // drawing is clipped to this rect (width 0: no clip)
};

struct DrawCommand {
    enum class Kind : uint8_t { Triangles, Text, Clear };
    Kind kind = Kind::Triangles;
    int32_t layer = 0;       // sort key the list was built with
    uint32_t sprite = 0;     // sprite id for batching (0: plain shapes)
    bool textured = false;   // Triangles: sampled from the list's sprite atlas
    uint32_t firstIndex = 0, indexCount = 0;  // Triangles: into indices
    uint32_t text = 0;                        // Text: into texts
    PackedColor clearColor = 0xFF000000u;     // Clear
    Rect clip;  // drawing is clipped to this rect (width 0: no clip)
};

class DrawList {
public:
    void Clear();

    // Starts a new command unless the last one is triangles with the same
    // layer, sprite, clip and texturing.
    void BeginShape(int32_t layer, uint32_t sprite, Rect clip = {}, bool textured = false);
    // One quad (corners in order round it) in the current shape.
    void AddQuad(const DrawVertex (&corners)[4]) {
        std::copy(corners, corners + 4, BeginQuads(1));
        EndQuads(1);
    }
    // A run of quads written in place: room for up to `count` in the current
    // shape (four corners each, in order round it), then EndQuads with how
    // many were written. Nothing else may be added in between. Once the
    // arrays have grown to a frame's size, a run allocates nothing.
    DrawVertex* BeginQuads(size_t count) {
        if (commands_.empty() || commands_.back().kind != DrawCommand::Kind::Triangles) BeginShape(0, 0);
        indices_.reserve(indices_.size() + 6 * count);
        return vertices_.Room(4 * count);
    }
    void EndQuads(size_t written);
    // Appends vertices to the current shape; returns the index of the first.
    uint32_t AddVertices(const DrawVertex* v, uint32_t count);
    void AddTriangle(uint32_t a, uint32_t b, uint32_t c);
    // Appends a whole mesh to the current shape: `indices` count from the
    // first of these vertices.
    void AddMesh(const DrawVertex* v, uint32_t vertexCount, const uint32_t* indices, uint32_t indexCount);
    // The same written in place: room for `vertexCount` vertices in the
    // current shape, then EndMesh with the mesh's triangles. Nothing else may
    // be added in between.
    DrawVertex* BeginMesh(uint32_t vertexCount) {
        if (commands_.empty() || commands_.back().kind != DrawCommand::Kind::Triangles) BeginShape(0, 0);
        return vertices_.Room(vertexCount);
    }
    void EndMesh(uint32_t vertexCount, const uint32_t* indices, uint32_t indexCount);
    // A filled axis-aligned rectangle in its own (or the current) batch.
    void AddRect(int32_t layer, Rect r, PackedColor color, Rect clip = {});
    void AddText(int32_t layer, DrawText text);
    // The same without building a DrawText first: the string reuses a buffer
    // from earlier frames, so steady frames allocate nothing for their text.
    void AddText(int32_t layer, std::string_view text, Rect rect, float fontSize, PackedColor color,
                 TextAlign align, bool wrap = false, Rect clip = {});
    void AddClear(PackedColor color);
    // Fills only `clip` (the letterboxed view inside black bars).
    void AddClear(PackedColor color, Rect clip);

    const std::vector<DrawCommand>& commands() const { return commands_; }
    const PodArray<DrawVertex>& vertices() const { return vertices_; }
    const PodArray<uint32_t>& indices() const { return indices_; }
    const std::vector<DrawText>& texts() const { return texts_; }
    // Geometry batches (commands of kind Triangles).
    size_t batchCount() const;

    // What textured triangles sample; the renderer that fills the list owns it.
    const SpriteAtlas* atlas = nullptr;

    int screenWidth = Screen::kDefaultWidth;
    int screenHeight = Screen::kDefaultHeight;

private:
    std::vector<DrawCommand> commands_;
    PodArray<DrawVertex> vertices_;
    PodArray<uint32_t> indices_;
    std::vector<DrawText> texts_;
    std::vector<std::string> spareStrings_;  // buffers of cleared texts, for reuse
};

// Colour multiplied channel by channel (tints).
Color MultiplyColor(Color a, Color b);

}  // namespace engine
