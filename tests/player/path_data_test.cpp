/*
 * Checks how a path turns its control points into the denser linePoints, and how paths are read
 * from JSON. The geometry tests build a PathData in memory and bake it explicitly; Parse bakes by
 * itself, and Load and LoadFolder find the files through Resources. Bad input surfaces as a
 * LoadError that names the file and the place, while baking incomplete data directly throws
 * invalid_argument.
 */
#include "player/path_data.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "engine/resources.h"

namespace {

using engine::Vec3;
using game::LineType;
using game::PathData;

// Bakes last, since linePoints are computed from the type, points and handles and would not follow
// a later change to them. Handles hold one entry per segment, one fewer than the points.
PathData Path(LineType type, std::vector<Vec3> points, std::vector<Vec3> first = {}, std::vector<Vec3> second = {}) {
    PathData p;
    p.lineType = type;
    p.points = std::move(points);
    p.firstHandles = std::move(first);
    p.secondHandles = std::move(second);
    p.BakeLinePoints();
    return p;
}

TEST(PathData, EveryLineTypeSamplesTwentyPointsPerSegmentStartingOnItsControlPoint) {
    // One point has a z of 1, so a bake that dropped z would fail the comparison with the control
    // points.
    const std::vector<Vec3> zig = {{-3, 5}, {2, 4, 1}, {-1, 0}, {3, -2}, {0.5f, -5}};
    struct Case {
        const char* what;
        PathData path;
    };
    const Case cases[] = {
        {"straight, 2 points", Path(LineType::Straight, {{0, 0}, {10, 0}})},
        {"straight, 5 points", Path(LineType::Straight, zig)},
        {"catmull-rom, 2 points", Path(LineType::CatmullRomCurve, {{0, 0}, {1, 3}})},
        {"catmull-rom, 5 points", Path(LineType::CatmullRomCurve, zig)},
        {"bezier, 3 points", Path(LineType::BezierCurve, {{0, 0}, {4, 0}, {4, 4}}, {{1, 2}, {5, 1}}, {{3, 2}, {6, 3}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto& pts = c.path.points;
        const auto& lp = c.path.linePoints;
        // Twenty samples for each segment plus the closing point: 5 points make 4 segments and 81
        // samples.
        ASSERT_EQ(lp.size(), 20 * (pts.size() - 1) + 1);
        // Sample 20 * s opens segment s and must equal its control point exactly, without rounding
        // error. For the last s the index is that of the closing point.
        for (size_t s = 0; s < pts.size(); ++s) EXPECT_EQ(lp[20 * s], pts[s]) << "segment " << s;
        EXPECT_EQ(lp.back(), pts.back());
        EXPECT_EQ(c.path.startPoint(), pts.front());
        EXPECT_EQ(c.path.endPoint(), pts.back());
    }
}

TEST(PathData, CurvesPassBetweenTheirControlPointsTheWayTheirKindBends) {
    // Straight: evenly along the chord.
    PathData straight = Path(LineType::Straight, {{0, 0}, {10, 0}});
    for (int k = 0; k <= 20; ++k) EXPECT_FLOAT_EQ(straight.linePoints[size_t(k)].x, 0.5f * float(k));

    // Catmull-Rom on collinear, evenly spaced points stays on the line and is even inside.
    PathData cr = Path(LineType::CatmullRomCurve, {{0, 0}, {1, 0}, {2, 0}, {3, 0}});
    for (const Vec3& p : cr.linePoints) EXPECT_EQ(p.y, 0.0f);
    // Samples 20 to 40 span the second segment, from x = 1 to x = 2, so sample 30 is its middle.
    EXPECT_FLOAT_EQ(cr.linePoints[30].x, 1.5f);
    // ...and bends through a corner instead of cutting it.
    PathData corner = Path(LineType::CatmullRomCurve, {{0, 0}, {2, 0}, {2, 2}});
    // Halfway along a segment the next point beyond it weighs -1/16, so the y of 2 at the third
    // point pulls the curve to about -0.125: off the chord, yet well above -0.5.
    EXPECT_GT(corner.linePoints[10].y, -0.5f);
    EXPECT_NE(corner.linePoints[10], (Vec3{1, 0, 0}));

    // Bezier: the cubic of its two handles (at t = 0.5: (p0 + 3 h0 + 3 h1 + p1) / 8).
    PathData bez = Path(LineType::BezierCurve, {{0, 0}, {8, 0}}, {{0, 8}}, {{8, 8}});
    // By the formula above, x is (0 + 0 + 24 + 8) / 8 = 4 and y is (0 + 24 + 24 + 0) / 8 = 6.
    EXPECT_FLOAT_EQ(bez.linePoints[10].x, 4.0f);
    EXPECT_FLOAT_EQ(bez.linePoints[10].y, 6.0f);
}

// Three points make two segments, which need two handles in each list; here there is one first
// handle and no second.
TEST(PathData, BakingABezierWithoutItsHandlesIsRefused) {
    PathData p;
    p.lineType = LineType::BezierCurve;
    p.points = {{0, 0}, {1, 1}, {2, 0}};
    p.firstHandles = {{0, 1}};
    EXPECT_THROW(p.BakeLinePoints(), std::invalid_argument);
}

TEST(PathData, ReadsAPathFile) {
    PathData p = PathData::Parse(R"({"pathName": "Dive", "lineType": 2, "points": [[0, 6], [0, -6, 1]],
        "firstHandles": [[3, 3]], "secondHandles": [[-3, -3]], "bShowPath": true,
        "lineColor": [1, 0, 0], "pointSize": 0.25})",
                                 "paths/DiveAsset.json", "DiveAsset");
    // The asset name comes from the caller and pathName from the file, so the two may differ.
    EXPECT_EQ(p.name, "DiveAsset");
    EXPECT_EQ(p.pathName, "Dive");
    EXPECT_EQ(p.lineType, LineType::BezierCurve);
    // A third coordinate is taken as z, and a colour of three numbers gets an alpha of 1.
    EXPECT_EQ(p.points[1], (Vec3{0, -6, 1}));
    EXPECT_TRUE(p.bShowPath);
    EXPECT_EQ(p.lineColor, (engine::Color{1, 0, 0, 1}));
    EXPECT_EQ(p.pointSize, 0.25f);
    // Parse has already baked the path: one segment gives 20 + 1 samples.
    EXPECT_EQ(p.linePoints.size(), 21u);

    // The name defaults to the file's.
    PathData plain = PathData::Parse(R"({"points": [[0, 0], [1, 0]]})", "paths/Plain.json", "Plain");
    EXPECT_EQ(plain.pathName, "Plain");
    EXPECT_EQ(plain.lineType, LineType::Straight);
}

TEST(PathData, BadPathFilesNameTheFileAndThePlace) {
    struct Case {
        const char* text;
        const char* error;
    };
    // Places are written as keys and zero-based indexes, so /points/1/1 is the second coordinate
    // of the second point. Text that is not valid JSON has no such place and is reported by line.
    const Case cases[] = {
        {R"([1, 2])", "paths/Bad.json: /: expected an object"},
        {R"({"points": [[0, 0]]})", "paths/Bad.json: /points: a path needs at least 2 points"},
        {R"({"pathName": "A"})", "paths/Bad.json: /points: missing"},
        {R"({"points": [[0, 0], [1, "x"]]})", "paths/Bad.json: /points/1/1: expected a number"},
        {R"({"points": [[0, 0], [1, 2, 3, 4]]})", "paths/Bad.json: /points/1: expected a point"},
        {R"({"points": [[0, 0], [1, 1]], "lineType": "Spline"})", "paths/Bad.json: /lineType: unknown line type"},
        {R"({"points": [[0, 0], [1, 1]], "lineType": 3})", "paths/Bad.json: /lineType: expected a line type"},
        {R"({"points": [[0, 0], [1, 1]], "speed": 3})", "paths/Bad.json: /speed: unknown key"},
        {R"({"points": [[0, 0], [1, 1]], "pathName": ""})", "paths/Bad.json: /pathName: expected a name"},
        {R"({"points": [[0, 0], [1, 1], [2, 0]], "lineType": "BezierCurve", "firstHandles": [[0, 1], [1, 1]]})",
         "paths/Bad.json: /secondHandles: a Bezier path needs one handle per segment: 2 expected, 0 given"},
        {"{\"points\": [[0, 0],\n [1, 1]", "paths/Bad.json: line 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            PathData::Parse(c.text, "paths/Bad.json", "Bad");
            ADD_FAILURE() << "loaded";
        } catch (const engine::LoadError& e) {
            // Looks for the expected text inside the message, so further detail may follow it.
            EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
        }
    }
}

TEST(PathData, LoadsAssetsByNameAndWholeFoldersInFileNameOrder) {
    namespace fs = std::filesystem;
    // The process id keeps test runs going on at the same time out of each other's folder;
    // remove_all then clears what an earlier run with the same id may have left.
    const fs::path dir = fs::temp_directory_path() / ("zarnoth_paths_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "paths");
    auto write = [&](const char* name, const char* text) { std::ofstream(dir / "paths" / name) << text; };
    // B is written before A, so the order of creation cannot pass for file name order. The text
    // file must be skipped and not reported as a bad path.
    write("B.json", R"({"points": [[0, 0], [1, 0]]})");
    write("A.json", R"({"pathName": "First", "points": [[0, 0], [0, 1]]})");
    write("notes.txt", "not a path");
    engine::Resources resources(dir);

    auto a = PathData::Load(resources, "A");
    EXPECT_EQ(a->pathName, "First");
    EXPECT_EQ(a->name, "A");
    auto all = PathData::LoadFolder(resources, "paths");
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0]->name, "A");
    EXPECT_EQ(all[1]->name, "B");

    // Turns a call into its error text, or "loaded" if nothing was thrown, so a missing error
    // shows up as a plain string mismatch.
    auto message = [&](auto fn) -> std::string {
        try {
            fn();
        } catch (const engine::LoadError& e) {
            return e.what();
        }
        return "loaded";
    };
    EXPECT_EQ(message([&] { PathData::Load(resources, "Missing"); }), "paths/Missing.json: not found");
    // A name that steps out of the folder is refused for its form, with a different message from
    // that of a missing file.
    EXPECT_NE(message([&] { PathData::Load(resources, "../A"); }).find("not a usable path asset name"), std::string::npos);
    EXPECT_EQ(message([&] { PathData::LoadFolder(resources, "nowhere"); }), "nowhere/: path folder not found");
    // One bad file fails the whole folder, so it is added only after the successful load has been
    // checked.
    write("C.json", R"({"points": [[0, 0]]})");
    EXPECT_EQ(message([&] { PathData::LoadFolder(resources, "paths"); }),
              "paths/C.json: /points: a path needs at least 2 points");
    fs::remove_all(dir);
}

}  // namespace
