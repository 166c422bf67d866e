#pragma once
// Every vector sprite the game draws, by name. A sprite is a JSON file in the
// assets folder's sprites/ (one per sprite, named after the file's stem):
//
//   {"size": [1, 1],                          nominal box in world units, pivot at its centre
//    "shapes": [                              painted in order, later on top
//      {"polygon": [[x, y], ...], "color": "#RRGGBB"},      a simple polygon, either winding
//      {"circle": [x, y], "radius": r, "color": ...},        a filled disc
//      {"circle": [x, y], "radius": r, "width": w, ...},     a ring (outline of width w)
//      {"stroke": [[x, y], ...], "width": w, "closed": false, "color": ...}]}
//
// Coordinates are world units at scale 1 around the pivot (so a sprite of size
// [1, 1] spans -0.5..0.5). A colour is "#RRGGBB", "#RRGGBBAA" or [r, g, b(, a)]
// in 0..1; an absent colour is white. Each sprite is tessellated once, at
// load, into one triangle mesh; drawing paints the mesh once into the sprite
// atlas at the size it is shown, or transforms the mesh.
//
// A bad file is reported as "file: /place: what" and skipped, so one broken
// sprite costs that sprite, not the game.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/draw_list.h"
#include "engine/math.h"

namespace engine {

struct SpriteVertex {
    Vec2 position;  // world units at scale 1, pivot at the origin
    Color color;
    PackedColor packed = 0xFFFFFFFFu;  // `color`, packed once at load
};

struct Sprite {
    std::string name;
    uint32_t id = 0;  // 1 and up; 0 is "no sprite" (plain shapes)
    Vec2 size{1, 1};
    std::vector<SpriteVertex> vertices;
    std::vector<uint32_t> indices;  // triangles
    float radius = 0;  // farthest vertex from the pivot, for culling
    Vec2 boundsMin{}, boundsMax{};  // the mesh's box, what an atlas cell holds
};

// Tessellation, exposed for tests and tools. Each appends to the mesh.
// Ear clipping; false (and nothing appended) when the polygon is degenerate
// or not simple.
bool TessellatePolygon(const std::vector<Vec2>& points, Color color, Sprite& out);
// A fan whose segment count grows with the radius.
void TessellateCircle(Vec2 center, float radius, Color color, Sprite& out);
void TessellateRing(Vec2 center, float radius, float width, Color color, Sprite& out);
// One quad per segment, with bevelled joins.
void TessellateStroke(const std::vector<Vec2>& points, float width, bool closed, Color color, Sprite& out);
int CircleSegments(float radius);
// Sum of the mesh's triangle areas.
float MeshArea(const Sprite& sprite);

class SpriteLibrary {
public:
    // Loads `assetsDir/sprites/*.json` in name order; a bad file is logged as
    // an error and skipped. Returns how many sprites loaded.
    int LoadFolder(const std::filesystem::path& assetsDir);
    // One file; the sprite's name is the stem. Throws LoadError.
    const Sprite& LoadFile(const std::filesystem::path& file);
    // Parses one sprite from text; `fileName` is for messages. Throws LoadError.
    const Sprite& LoadText(std::string_view name, std::string_view text, const std::string& fileName);

    // nullptr when unknown.
    const Sprite* Find(std::string_view name) const;
    const Sprite* Get(uint32_t id) const { return id >= 1 && id <= byId_.size() ? byId_[id - 1].get() : nullptr; }
    // 0 when unknown.
    uint32_t IdOf(std::string_view name) const {
        const Sprite* s = Find(name);
        return s ? s->id : 0;
    }
    size_t size() const { return byId_.size(); }
    // Changes whenever a sprite is added or replaced, so cached ids can tell.
    uint32_t generation() const { return generation_; }

    // The library drawing code reads; the app lends it once at start and
    // clears it before destroying the library.
    static SpriteLibrary* active() { return active_; }
    static void SetActive(SpriteLibrary* library) { active_ = library; }

private:
    std::map<std::string, uint32_t, std::less<>> ids_;
    std::vector<std::unique_ptr<Sprite>> byId_;
    uint32_t generation_ = 1;
    static inline SpriteLibrary* active_ = nullptr;
};

// Lends a library for a scope, then puts back what was there.
class SpriteLibraryScope {
public:
    explicit SpriteLibraryScope(SpriteLibrary* library) : old_(SpriteLibrary::active()) {
        SpriteLibrary::SetActive(library);
    }
    ~SpriteLibraryScope() { SpriteLibrary::SetActive(old_); }
    SpriteLibraryScope(const SpriteLibraryScope&) = delete;
    SpriteLibraryScope& operator=(const SpriteLibraryScope&) = delete;

private:
    SpriteLibrary* old_;
};

}  // namespace engine
