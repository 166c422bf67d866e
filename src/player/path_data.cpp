/*
 * Turns path JSON into checked, ready-to-walk waypoint paths. Parse and FromJson read the keys,
 * the small readers above them refuse bad values with a LoadError naming file and place, and
 * Sample then turns the control points into the line points that walks use. Load reads one asset
 * by name and LoadFolder a whole folder, and both pass their text through Parse, so they share its
 * checks. The SettingTraits at the end let a scene setting name an asset or hold the same JSON
 * inline. Baking comes last because it needs the points, the line type and the handles together.
 */
#include "player/path_data.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <stdexcept>

#include "engine/json_text.h"
#include "engine/resources.h"
#include "engine/world.h"

namespace game {

using engine::Vec3;

namespace {

// Joins the parts as "file: place: what". Being [[noreturn]], it lets a reader such as
// ReadLineType end in a Fail call without returning a value.
[[noreturn]] void Fail(const std::string& file, const std::string& place, const std::string& what) {
    throw engine::LoadError(file + ": " + place + ": " + what);
}

float ReadFloat(const engine::Json& j, const std::string& file, const std::string& place) {
    if (!j.is_number()) Fail(file, place, "expected a number");
    // A number too large for a float, such as 1e39, becomes infinite here and is refused by the
    // next check, so no infinite coordinate reaches the curve math.
    float v = j.get<float>();
    if (!std::isfinite(v)) Fail(file, place, "number out of range");
    return v;
}

Vec3 ReadPoint(const engine::Json& j, const std::string& file, const std::string& place) {
    if (!j.is_array() || (j.size() != 2 && j.size() != 3))
        Fail(file, place, "expected a point [x, y] or [x, y, z]");
    // A two-number point fills only x and y; z keeps the value Vec3 starts with.
    Vec3 v;
    // The place grows by one index per level, so a bad y in the fourth point is reported at
    // /points/3/1.
    for (size_t i = 0; i < j.size(); ++i) v[int(i)] = ReadFloat(j[i], file, place + "/" + std::to_string(i));
    return v;
}

std::vector<Vec3> ReadPoints(const engine::Json& j, const std::string& file, const std::string& place) {
    if (!j.is_array()) Fail(file, place, "expected an array of points");
    std::vector<Vec3> out;
    out.reserve(j.size());
    for (size_t i = 0; i < j.size(); ++i) out.push_back(ReadPoint(j[i], file, place + "/" + std::to_string(i)));
    return out;
}

// Names are matched exactly, including case, against LineTypeName; whole numbers are the second
// accepted form. Anything else ends in one of the two Fail calls.
LineType ReadLineType(const engine::Json& j, const std::string& file, const std::string& place) {
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        for (LineType t : {LineType::Straight, LineType::CatmullRomCurve, LineType::BezierCurve})
            if (s == LineTypeName(t)) return t;
        Fail(file, place, "unknown line type \"" + s + "\" (Straight, CatmullRomCurve or BezierCurve)");
    }
    if (j.is_number_integer()) {
        int64_t v = j.get<int64_t>();
        // The range test must come before the cast: Sample's switch has no default, so a value
        // outside the three types would add no points between the control points.
        if (v >= 0 && v <= 2) return LineType(v);
    }
    Fail(file, place, "expected a line type: Straight, CatmullRomCurve or BezierCurve (or 0, 1, 2)");
}

engine::Color ReadColor(const engine::Json& j, const std::string& file, const std::string& place) {
    if (!j.is_array() || (j.size() != 3 && j.size() != 4)) Fail(file, place, "expected a colour [r, g, b(, a)]");
    // Alpha starts at 1, so a three-number colour is opaque.
    float c[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < j.size(); ++i) c[i] = ReadFloat(j[i], file, place + "/" + std::to_string(i));
    return {c[0], c[1], c[2], c[3]};
}

// The curve runs from p1 at t = 0 to p2 at t = 1; p0 and p3 only bend it. At t = 1 the p0, p1 and
// p3 terms cancel and 2 * p2 * 0.5 remains. The slope at p1 is (p2 - p0) / 2, which neighbouring
// segments share, so they join without a kink.
Vec3 CatmullRom(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, float t) {
    const float t2 = t * t;
    const float t3 = t2 * t;
    return (p1 * 2.0f + (p2 - p0) * t + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * t2 +
            (p1 * 3.0f - p0 - p2 * 3.0f + p3) * t3) *
           0.5f;
}

// The four weights add up to 1 for any t. At t = 0.5 they are 0.125, 0.375, 0.375 and 0.125, so
// the handles pull the curve toward them without it normally passing through them.
Vec3 Bezier(Vec3 p0, Vec3 h0, Vec3 h1, Vec3 p1, float t) {
    const float u = 1.0f - t;
    return p0 * (u * u * u) + h0 * (3.0f * u * u * t) + h1 * (3.0f * u * t * t) + p1 * (t * t * t);
}

}  // namespace

Vec3 PathData::startPoint() const { return linePoints.empty() ? Vec3{} : linePoints.front(); }
Vec3 PathData::endPoint() const { return linePoints.empty() ? Vec3{} : linePoints.back(); }

std::vector<Vec3> PathData::Sample(LineType type, const std::vector<Vec3>& points,
                                   const std::vector<Vec3>& firstHandles, const std::vector<Vec3>& secondHandles) {
    std::vector<Vec3> out;
    // Without this return, size() - 1 would wrap around to a huge unsigned segment count.
    if (points.empty()) return out;
    const size_t segments = points.size() - 1;
    // The loop below indexes both handle lists by segment without further checks, so the sizes
    // must match before it starts. Other line types ignore the handles.
    if (type == LineType::BezierCurve && (firstHandles.size() != segments || secondHandles.size() != segments))
        throw std::invalid_argument("a Bezier path needs one first and one second handle per segment (" +
                                    std::to_string(segments) + " each)");
    // Three control points make 2 segments and so 2 * 20 + 1 = 41 line points.
    out.reserve(segments * kSamplesPerSegment + 1);
    for (size_t s = 0; s < segments; ++s) {
        const Vec3 a = points[s];
        const Vec3 b = points[s + 1];
        // Every segment starts exactly on its control point, whatever the curve.
        out.push_back(a);
        // k runs from 1 to 19, so t goes from 0.05 to 0.95. Both ends are left out: t = 0 was just
        // added as `a`, and t = 1 is added as the next segment's start or by the final push_back.
        for (int k = 1; k < kSamplesPerSegment; ++k) {
            const float t = float(k) / float(kSamplesPerSegment);
            switch (type) {
                case LineType::Straight: out.push_back(Vec3::Lerp(a, b, t)); break;
                case LineType::CatmullRomCurve: {
                    // The ends repeat themselves, so the curve starts and stops
                    // along its first and last segment.
                    const Vec3 before = s > 0 ? points[s - 1] : a;
                    // With 4 points, segment 1 has real neighbours on both sides, while segment 2
                    // would need points[4] and takes b instead.
                    const Vec3 after = s + 2 < points.size() ? points[s + 2] : b;
                    out.push_back(CatmullRom(before, a, b, after, t));
                    break;
                }
                case LineType::BezierCurve: out.push_back(Bezier(a, firstHandles[s], secondHandles[s], b, t)); break;
            }
        }
    }
    // The loop adds only segment starts, so the end point is added here. A single control point
    // skips the loop and gives one line point.
    out.push_back(points.back());
    return out;
}

// Call this again after changing points, handles or line type, since linePoints does not follow
// them by itself. If Sample throws, the old line points stay.
void PathData::BakeLinePoints() { linePoints = Sample(lineType, points, firstHandles, secondHandles); }

// Keys may come in any order, so the loop checks each value alone, and rules that span several
// keys wait until it has ended.
PathData PathData::FromJson(const engine::Json& j, const std::string& fileName, std::string assetName) {
    if (!j.is_object()) Fail(fileName, "/", "expected an object");
    PathData p;
    p.name = std::move(assetName);
    // The asset name is the default key; a pathName in the JSON replaces it but leaves `name`
    // alone.
    p.pathName = p.name;
    // Tells a missing "points" key apart from a list that is present but too short, so each gets
    // its own message.
    bool sawPoints = false;
    for (const auto& [key, value] : j.items()) {
        const std::string place = "/" + key;
        if (key == "pathName") {
            if (!value.is_string() || value.get<std::string>().empty()) Fail(fileName, place, "expected a name");
            p.pathName = value.get<std::string>();
        } else if (key == "lineType") {
            p.lineType = ReadLineType(value, fileName, place);
        } else if (key == "points") {
            p.points = ReadPoints(value, fileName, place);
            sawPoints = true;
        } else if (key == "firstHandles") {
            p.firstHandles = ReadPoints(value, fileName, place);
        } else if (key == "secondHandles") {
            p.secondHandles = ReadPoints(value, fileName, place);
        } else if (key == "bShowPath") {
            if (!value.is_boolean()) Fail(fileName, place, "expected true or false");
            p.bShowPath = value.get<bool>();
        } else if (key == "lineColor") {
            p.lineColor = ReadColor(value, fileName, place);
        } else if (key == "pointSize") {
            p.pointSize = ReadFloat(value, fileName, place);
        } else {
            // Refusing unknown keys turns a misspelt optional key into an error instead of a
            // silently used default.
            Fail(fileName, place, "unknown key");
        }
    }
    if (!sawPoints) Fail(fileName, "/points", "missing");
    if (p.points.size() < 2) Fail(fileName, "/points", "a path needs at least 2 points");
    // Checking the handle counts here reports a mismatch as a LoadError with its place, before
    // Sample could throw std::invalid_argument. Handles given for another line type are kept but
    // not counted.
    if (p.lineType == LineType::BezierCurve) {
        const size_t segments = p.points.size() - 1;
        for (auto [key, list] : {std::pair{"/firstHandles", &p.firstHandles}, std::pair{"/secondHandles", &p.secondHandles}})
            if (list->size() != segments)
                Fail(fileName, key,
                     "a Bezier path needs one handle per segment: " + std::to_string(segments) + " expected, " +
                         std::to_string(list->size()) + " given");
    }
    p.BakeLinePoints();
    return p;
}

PathData PathData::Parse(std::string_view text, const std::string& fileName, std::string assetName) {
    return FromJson(engine::ParseJsonText(text, fileName), fileName, std::move(assetName));
}

std::shared_ptr<const PathData> PathData::Load(const engine::Resources& resources, std::string_view assetName) {
    const std::string file = std::string(kFolder) + "/" + std::string(assetName) + ".json";
    // The name becomes part of a file path, so it is checked before anything is read. The empty
    // name needs its own test because the file would still read "paths/.json".
    if (assetName.empty() || !engine::Resources::IsSafeName(file))
        throw engine::LoadError(file + ": not a usable path asset name");
    std::optional<std::string> text = resources.LoadFile(file);
    if (!text) throw engine::LoadError(file + ": not found");
    return std::make_shared<const PathData>(Parse(*text, file, std::string(assetName)));
}

std::vector<std::shared_ptr<const PathData>> PathData::LoadFolder(const engine::Resources& resources,
                                                                   std::string_view folder) {
    namespace fs = std::filesystem;
    const std::string name(folder);
    if (name.empty() || !engine::Resources::IsSafeName(name))
        throw engine::LoadError(name + "/: not a usable path folder name");
    const fs::path dir = resources.assetsDir() / name;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) throw engine::LoadError(name + "/: path folder not found");
    std::vector<std::string> stems;
    // Stepping with error codes: a throwing call would abort the game on an
    // odd folder instead of naming it.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        // A separate error code keeps trouble with one entry out of `ec`, which would end the loop
        // and fail the folder. Such an entry is simply skipped.
        std::error_code fileError;
        if (it->is_regular_file(fileError) && it->path().extension() == ".json")
            stems.push_back(it->path().stem().string());
    }
    if (ec) throw engine::LoadError(name + "/: path folder cannot be read (" + ec.message() + ")");
    // Directory order is the file system's; file-name order keeps loads repeatable.
    std::sort(stems.begin(), stems.end());
    std::vector<std::shared_ptr<const PathData>> out;
    out.reserve(stems.size());
    // One bad file throws out of the loop, so the caller gets the complete list or none of it.
    for (const std::string& stem : stems) {
        const std::string file = name + "/" + stem + ".json";
        std::optional<std::string> text = resources.LoadFile(file);
        if (!text) throw engine::LoadError(file + ": cannot be read");
        out.push_back(std::make_shared<const PathData>(Parse(*text, file, stem)));
    }
    return out;
}

}  // namespace game

namespace engine {

void SettingTraits<std::shared_ptr<const game::PathData>>::Read(const Json& j, std::shared_ptr<const game::PathData>& v,
                                                                 LoadContext& c) {
    // Clearing first means null, or a failed read, leaves no earlier path behind.
    v.reset();
    if (j.is_null()) return;
    if (j.is_object()) {
        try {
            // An inline path has no file, so "inline path" stands in for both the file name in
            // errors and the asset name.
            v = std::make_shared<const game::PathData>(game::PathData::FromJson(j, "inline path", "inline path"));
        } catch (const LoadError& e) {
            c.Fail(e.what());
        }
        return;
    }
    if (!j.is_string()) c.Fail("expected the name of a path asset or an inline path");
    const std::string name = j.get<std::string>();
    World* world = World::CurrentOrNull();
    const Resources* resources = world ? world->resources() : nullptr;
    // The lines below dereference `resources`, so they depend on c.Fail not returning.
    if (!resources) c.Fail("no resources to read the path asset \"" + name + "\" from");
    try {
        v = game::PathData::Load(*resources, name);
    } catch (const LoadError& e) {
        c.Fail(e.what());
    }
}

Json SettingTraits<std::shared_ptr<const game::PathData>>::Write(const std::shared_ptr<const game::PathData>& v) {
    // None is written as null, which Read turns back into none.
    if (!v) return nullptr;
    return v->name;
}

}  // namespace engine
