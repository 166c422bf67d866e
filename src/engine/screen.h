#pragma once
// The window in pixels. Screen coordinates have their origin at the bottom-left
// corner and y grows upward, as the game's own maths expects; the drawing
// backends flip y when they hand pixels to the window system.
//
// The size belongs to the world's input model (the backend feeds it along with
// the pointer and keys); these static helpers read the current world's.
#include "engine/math.h"

namespace engine {

class World;

// An axis-aligned rectangle: (x, y) is the bottom-left corner.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    constexpr bool operator==(const Rect&) const = default;
    constexpr float xMin() const { return x; }
    constexpr float yMin() const { return y; }
    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    constexpr Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    // Edges included, so a press on a border counts.
    constexpr bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
};

class Screen {
public:
    // Before a backend says otherwise: a portrait phone.
    static constexpr int kDefaultWidth = 1080;
    static constexpr int kDefaultHeight = 1920;

    static int width();
    static int height();
    static void SetSize(int width, int height);
};

}  // namespace engine
