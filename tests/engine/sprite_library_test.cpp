/*
 * Feeds sprite JSON to SpriteLibrary and checks what comes out: exact error texts, ids and
 * colours, and meshes of triangles. The parameterised tests cover one faulty file each and the
 * library tests cover reloading and folders. The tessellation tests skip JSON and call the shape
 * functions directly, each filling a Sprite that starts empty. They judge a mesh mainly by
 * MeshArea, compared with an area worked out by hand, and by its number of indices, three to a
 * triangle.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/log.h"
#include "engine/schema.h"
#include "engine/sprite_library.h"

using namespace engine;

namespace {

struct BadSprite {
    const char* text;
    const char* message;  // what follows "bad.json: "
};

// Carries no state of its own; each BadSprite in the table below runs as a separate test with a
// new library.
class SpriteFileErrors : public ::testing::TestWithParam<BadSprite> {};

TEST_P(SpriteFileErrors, NameTheFileAndThePlace) {
    SpriteLibrary lib;
    try {
        lib.LoadText("bad", GetParam().text, "bad.json");
        FAIL() << "loaded: " << GetParam().text;
    } catch (const LoadError& e) {
        // Compares the whole message, not just its start, so a change of wording in the loader has
        // to be made in the table too.
        EXPECT_EQ(std::string(e.what()), std::string("bad.json: ") + GetParam().message);
    }
    // Runs after the exception is caught: shapes read before the faulty one must not leave a
    // half-built sprite behind.
    EXPECT_EQ(lib.size(), 0u) << "a bad file adds no sprite";
}

// Paths count array elements from 0, so /shapes/0/polygon/1/1 is the y of the second point. Which
// keys are known depends on the shape: "width" is refused on a polygon but required on a stroke.
// Of the two polygons that can't be filled, one crosses itself like a bow tie and the other has
// its three points on one line. The unfinished text in the first row is 12 characters long, so its
// end is reported at column 13.
INSTANTIATE_TEST_SUITE_P(
    Sprite, SpriteFileErrors,
    ::testing::Values(
        BadSprite{"{\"shapes\": [", "line 1, column 13: malformed JSON: syntax error while parsing value - unexpected end of input; expected '[', '{', or a literal"},
        BadSprite{"[]", "/: expected an object"},
        BadSprite{"{\"size\": [1, 1]}", "/: missing \"shapes\""},
        BadSprite{"{\"shapes\": [], \"colour\": 1}", "/colour: unknown key \"colour\""},
        BadSprite{"{\"size\": [1, -1], \"shapes\": []}", "/size: expected a size above 0 in both directions"},
        BadSprite{"{\"size\": [1], \"shapes\": []}", "/size: expected a point [x, y]"},
        BadSprite{"{\"shapes\": {}}", "/shapes: expected an array of shapes"},
        BadSprite{"{\"shapes\": [{\"color\": \"#fff\"}]}", "/shapes/0/color: expected a colour \"#RRGGBB\" or \"#RRGGBBAA\""},
        BadSprite{"{\"shapes\": [{\"color\": \"#FFFFFF\"}]}",
                  "/shapes/0: expected exactly one of \"polygon\", \"circle\" or \"stroke\""},
        BadSprite{"{\"shapes\": [{\"circle\": [0, 0], \"radius\": 1, \"stroke\": [[0, 0], [1, 1]]}]}",
                  "/shapes/0: expected exactly one of \"polygon\", \"circle\" or \"stroke\""},
        BadSprite{"{\"shapes\": [{\"polygon\": [[0, 0], [1, 0]]}]}", "/shapes/0/polygon: expected at least 3 points"},
        BadSprite{"{\"shapes\": [{\"polygon\": [[0, 0], [1, \"a\"], [0, 1]]}]}",
                  "/shapes/0/polygon/1/1: expected a number"},
        BadSprite{"{\"shapes\": [{\"polygon\": [[0, 0], [1, 1], [1, 0], [0, 1]]}]}",
                  "/shapes/0/polygon: the polygon is degenerate or crosses itself"},
        BadSprite{"{\"shapes\": [{\"polygon\": [[0, 0], [1, 1], [2, 2]]}]}",
                  "/shapes/0/polygon: the polygon is degenerate or crosses itself"},
        BadSprite{"{\"shapes\": [{\"polygon\": [[0, 0], [1, 0], [0, 1]], \"width\": 1}]}",
                  "/shapes/0/width: unknown key \"width\""},
        BadSprite{"{\"shapes\": [{\"circle\": [0, 0]}]}", "/shapes/0: missing \"radius\""},
        BadSprite{"{\"shapes\": [{\"circle\": [0, 0], \"radius\": 0}]}", "/shapes/0/radius: expected a number above 0"},
        BadSprite{"{\"shapes\": [{\"circle\": [0, 0], \"radius\": 1, \"color\": [1, 2, 0]}]}",
                  "/shapes/0/color/1: expected a colour channel between 0 and 1"},
        BadSprite{"{\"shapes\": [{\"stroke\": [[0, 0], [1, 0]]}]}", "/shapes/0: missing \"width\""},
        BadSprite{"{\"shapes\": [{\"stroke\": [[0, 0], [1, 0]], \"width\": 1, \"closed\": 1}]}",
                  "/shapes/0/closed: expected true or false"}));

TEST(SpriteLibrary, ReadsColoursSizesAndKeepsIdsOnReload) {
    SpriteLibrary lib;
    const Sprite& a = lib.LoadText("a", R"({"size": [2, 1], "shapes": [
        {"polygon": [[-1, -0.5], [1, -0.5], [1, 0.5], [-1, 0.5]], "color": "#FF000080"}]})", "a.json");
    // The reference a is used again after this second load, so adding a sprite must not move the
    // ones already stored.
    const Sprite& b = lib.LoadText("b", R"({"shapes": [{"circle": [0, 0], "radius": 0.5, "color": [0, 1, 0]}]})", "b.json");
    EXPECT_EQ(a.id, 1u);
    EXPECT_EQ(b.id, 2u);
    EXPECT_EQ(a.size, (Vec2{2, 1}));
    EXPECT_EQ(b.size, (Vec2{1, 1})) << "size defaults to one unit";
    // Red FF with alpha 80 packs to 800000FF: alpha on top, then blue, green and red. The colour
    // given as [0, 1, 0] has no alpha and becomes opaque.
    EXPECT_EQ(a.vertices[0].packed, 0x800000FFu);
    EXPECT_EQ(b.vertices[0].packed, 0xFF00FF00u);
    EXPECT_FLOAT_EQ(b.radius, 0.5f);

    // Taken before the reload, because a changed generation is how users of the library can notice
    // that a sprite behind a known id was replaced.
    uint32_t gen = lib.generation();
    lib.LoadText("a", R"({"shapes": [{"circle": [0, 0], "radius": 1}]})", "a.json");
    EXPECT_EQ(lib.IdOf("a"), 1u) << "a replaced sprite keeps its id";
    EXPECT_NE(lib.generation(), gen);
    EXPECT_EQ(lib.Get(1)->vertices[0].color, (Color{1, 1, 1, 1})) << "no colour is white";
    // Ids start at 1 in order of loading, which leaves 0 for "no sprite": a missing name gives 0,
    // and Get returns null for 0 as well as for an id past the last.
    EXPECT_EQ(lib.IdOf("missing"), 0u);
    EXPECT_EQ(lib.Get(0), nullptr);
    EXPECT_EQ(lib.Get(3), nullptr);
}

TEST(SpriteLibrary, FolderSkipsBadFilesWithAnErrorNamingThem) {
    auto dir = std::filesystem::temp_directory_path() / "zarnoth_sprite_folder_test";
    // Clears files that an interrupted run may have left behind, since they would change the
    // counts below.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "sprites");
    std::ofstream(dir / "sprites" / "good.json") << R"({"shapes": [{"circle": [0, 0], "radius": 1}]})";
    std::ofstream(dir / "sprites" / "broken.json") << R"({"shapes": [{"circle": [0, 0]}]})";
    std::ofstream(dir / "sprites" / "notes.txt") << "not a sprite";
    SpriteLibrary lib;
    LogCapture log;
    EXPECT_EQ(lib.LoadFolder(dir), 1);
    EXPECT_NE(lib.Find("good"), nullptr);
    EXPECT_EQ(lib.Find("broken"), nullptr);
    ASSERT_EQ(log.Count(LogType::Error), 1);
    EXPECT_TRUE(log.Contains((dir / "sprites" / "broken.json").string() + ": /shapes/0: missing \"radius\""));
    std::filesystem::remove_all(dir);
    // The folder was removed on the line above, so this call sees a path that doesn't exist.
    EXPECT_EQ(SpriteLibrary().LoadFolder(dir), 0) << "a missing folder loads nothing";
}

TEST(SpriteLibrary, ShippedSpritesAllLoad) {
    SpriteLibrary lib;
    LogCapture log;
    int n = lib.LoadFolder(ZARNOTH_ASSETS_DIR);
    EXPECT_EQ(log.Count(LogType::Error), 0);
    for (const char* name : {"ship", "enemy", "boss", "bullet_round", "bullet_long", "coin", "egg", "white", "button",
                             "particle"}) {
        const Sprite* s = lib.Find(name);
        ASSERT_NE(s, nullptr) << name;
        EXPECT_GT(s->indices.size(), 0u) << name;
        EXPECT_EQ(s->indices.size() % 3, 0u) << name;
        // Each index must point at an existing vertex, or drawing the mesh would read past the end
        // of the array.
        for (uint32_t i : s->indices) ASSERT_LT(i, s->vertices.size()) << name;
    }
    // Ten names are checked above; further sprites may be added without changing this test.
    EXPECT_GE(n, 10);
}

// --- tessellation ---------------------------------------------------------

TEST(SpriteTessellation, PolygonAreaIsKeptForEitherWindingAndConcaveShapes) {
    struct Case {
        const char* what;
        std::vector<Vec2> points;
        float area;
    };
    // The areas are worked out by hand: the L is a 2 by 1 bar plus a 1 by 1 block, so 3. Both
    // windings of the square must give the same positive 4.
    const Case cases[] = {
        {"square", {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}, 4},
        {"square, clockwise", {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}}, 4},
        {"closing point repeated", {{0, 0}, {2, 0}, {2, 1}, {0, 1}, {0, 0}}, 2},
        {"L shape", {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}, 3},
        {"straight corner", {{0, 0}, {1, 0}, {2, 0}, {2, 2}, {0, 2}}, 4},
        {"arrow (reflex tip)", {{0, 0}, {2, 1}, {4, 0}, {2, 4}}, 6},
    };
    for (const Case& c : cases) {
        Sprite s;
        ASSERT_TRUE(TessellatePolygon(c.points, {1, 1, 1, 1}, s)) << c.what;
        // Triangles that overlap or are left out change the sum, so the right area shows that the
        // polygon is covered once, even where it is concave.
        EXPECT_NEAR(MeshArea(s), c.area, 1e-5f) << c.what;
        size_t points = c.points.size() - (c.points.front() == c.points.back() ? 1 : 0);
        // Cutting ears from n points gives at most n - 2 triangles. Fewer are allowed because a
        // point on a straight edge needs none of its own; a repeated closing point is not counted
        // as a corner.
        EXPECT_LE(s.indices.size() / 3, points - 2) << c.what << ": an ear per corner at most";
    }
}

TEST(SpriteTessellation, CircleAreaAndSegmentsFollowTheRadius) {
    for (float r : {0.05f, 0.1f, 0.5f, 2.0f}) {
        Sprite s;
        TessellateCircle({1, 2}, r, {1, 1, 1, 1}, s);
        int n = CircleSegments(r);
        EXPECT_EQ(s.indices.size(), size_t(3 * n));
        // The area of the polygon that really gets drawn: n triangles from the centre, each half
        // of r squared times the sine of the angle 2 pi / n.
        double fan = 0.5 * n * double(r) * r * std::sin(2 * 3.14159265358979 / n);
        EXPECT_NEAR(MeshArea(s), fan, fan * 1e-4);
        // The chords stay within 0.002 units of the true edge, until the cap.
        float gap = r * (1 - std::cos(kPi / float(n)));
        // At the cap of 64 segments the bound no longer holds: for r = 2 the gap is about 0.0024.
        if (n < 64) {
            EXPECT_LE(gap, 0.00201f) << r;
        }
        // Even the minimum of 12 segments covers about 95.5 % of the circle, so 5 % is enough for
        // any radius.
        EXPECT_NEAR(MeshArea(s), kPi * r * r, kPi * r * r * 0.05) << r;
    }
    EXPECT_LT(CircleSegments(0.05f), CircleSegments(0.5f));
    EXPECT_GE(CircleSegments(0.0001f), 12);
    EXPECT_LE(CircleSegments(100), 64);

    Sprite ring;
    TessellateRing({0, 0}, 1, 0.2f, {1, 1, 1, 1}, ring);
    // The width is centred on the radius, so the ring runs from 0.9 to 1.1 and covers 0.4 pi,
    // about 1.257.
    float expected = kPi * (1.1f * 1.1f - 0.9f * 0.9f);
    EXPECT_NEAR(MeshArea(ring), expected, expected * 0.03f);
}

TEST(SpriteTessellation, StrokesAreQuadsOfTheirWidth) {
    Sprite line;
    TessellateStroke({{0, 0}, {3, 0}}, 0.5f, false, {1, 1, 1, 1}, line);
    EXPECT_FLOAT_EQ(MeshArea(line), 1.5f);
    // One quad is two triangles, so an open stroke gets no caps beyond its end points.
    EXPECT_EQ(line.indices.size(), 6u);

    // A closed square outline: four quads plus two bevel triangles at each
    // corner (the inner one lies over the quads, which is harmless).
    Sprite box;
    TessellateStroke({{0, 0}, {2, 0}, {2, 2}, {0, 2}}, 0.2f, true, {1, 1, 1, 1}, box);
    EXPECT_EQ(box.indices.size(), size_t(4 * 6 + 4 * 6));
    // Four sides of 2 by 0.2 give 1.6, and eight right triangles with legs of half the width, 0.1,
    // add 0.04. MeshArea counts overlapping triangles in full, so the inner bevels belong in the
    // sum.
    float quads = 4 * 2 * 0.2f, bevels = 8 * 0.5f * 0.1f * 0.1f;
    EXPECT_NEAR(MeshArea(box), quads + bevels, 1e-4f);
}

}  // namespace
