#pragma once
// A backdrop that scrolls with game time: a sprite (or, with no sprite, a
// cycle of colour bands) repeated in tiles over the camera's whole view, the
// tiles shifted by an offset that moves `speed` world units a second
// (positive scrolls down, the way a ship flying up sees the stars go). It
// stops with the time scale. Backgrounds draw beneath every sprite.
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"

namespace engine {

class World;

class ScrollingBackground : public Component {
public:
    static constexpr const char* kTypeName = "ScrollingBackground";
    static void Describe(Schema& s);

    // The texture offset now, in world units, in [0, period()): how far the
    // tiles have slid down.
    float offset() const;
    // One tile height, or a whole cycle of bands.
    float period() const;

    std::string sprite;              // tile sprite; empty: colour bands
    Vec2 tileSize{10, 10};           // world units
    std::vector<Color> bands;        // one band per tile height, cycled
    Color color{1, 1, 1, 1};         // tint
    float speed = 1;                 // world units per second of game time
    // Set by whoever scrolls the tiles itself (speed 0 then): added to the
    // texture coordinates in tiles, so a positive y shows the tiles moved
    // down by that part of a tile and a positive x moves them left.
    Vec2 textureOffset{};
    int sortingOrder = -100;

    void OnEnable() override;
    void OnDisable() override;

    // Every active and enabled background of the world, creation order.
    static void Gather(World& world, std::vector<ScrollingBackground*>& out);
};

}  // namespace engine
