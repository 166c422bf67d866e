#pragma once
// Sprites painted once into one RGBA image at the size they are shown, so a
// frame draws each world sprite as one textured quad instead of copying its
// whole mesh. A cell is made the first time a sprite is asked for at a size
// and reused while the size stays within 1/32 of it; a new size (a scale
// tween, the window resized) gets a cell of its own. When the image is full
// it is emptied at the start of the next frame and filled again as sprites
// are asked for; until then, what does not fit is drawn from its mesh.
//
// Cells are painted with the same coverage rule as the headless rasterizer
// and composited straight-alpha, so a sprite drawn from its cell at its own
// size looks as it does drawn from its mesh. Rows are stored top first;
// texture coordinates run from the top-left corner.
#include <cstdint>
#include <vector>

#include "engine/math.h"

namespace engine {

struct Sprite;

class SpriteAtlas {
public:
    static constexpr int kSize = 2048;
    // Cells larger than this on a side are not made: such sprites are few.
    static constexpr int kLargestCell = 1024;

    // Where a sprite's bounds box sits in the image, as texture coordinates
    // of its left, top, right and bottom edges.
    struct Cell {
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    };

    // The cell of `sprite` at `scaleX` by `scaleY` pixels a unit, painting it
    // first if need be. False when it is too big, or the image is full.
    bool Find(const Sprite& sprite, float scaleX, float scaleY, Cell& out);
    // Forgets every cell (a sprite was reloaded, the view's scale changed,
    // or the image filled up).
    void Clear();
    bool full() const { return full_; }

    int width() const { return kSize; }
    int height() const { return kSize; }
    // Empty until the first cell is painted.
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    // Changes whenever the pixels do, so a backend knows to upload them again.
    uint64_t version() const { return version_; }

private:
    struct Entry {
        uint32_t sprite;
        float scaleX, scaleY;
        Cell cell;
    };
    void Paint(const Sprite& sprite, float scaleX, float scaleY, int x, int y, int w, int h);

    std::vector<uint8_t> pixels_;
    std::vector<Entry> entries_;
    // Shelf packing: cells fill a row left to right; the next row starts
    // below the tallest cell of this one.
    int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
    bool full_ = false;
    uint64_t version_ = 0;
};

}  // namespace engine
