#pragma once
// One named waypoint path: the control points an author drew and the polyline
// sampled from them, which is what followers walk. A loaded path is shared
// read-only (std::shared_ptr<const PathData>) by the manager and every
// follower walking it, so a follower keeps it alive without copying it.
//
// Path files live in assets/paths/<asset>.json:
//
//   {"pathName": "PathLeftS",           key the manager finds it under (default: the file's stem)
//    "lineType": "CatmullRomCurve",     "Straight" | "CatmullRomCurve" | "BezierCurve" (or 0, 1, 2)
//    "points": [[x, y], [x, y, z], ...],   control points in path order, at least 2
//    "firstHandles":  [[x, y], ...],    Bezier only: per segment s, the handle leaving points[s]
//    "secondHandles": [[x, y], ...],    Bezier only: per segment s, the handle reaching points[s+1]
//    "bShowPath": false, "lineColor": [r, g, b, a], "pointSize": 0.5}   display only
//
// Handles are absolute positions. Line points are sampled at load: 20 per
// control segment, segment s starting at index 20*s on points[s], and the
// list ends with the last control point, so n points give 20*(n-1)+1 line
// points whatever the line type.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math.h"
#include "engine/schema.h"
#include "player/path_types.h"

namespace engine {
class Resources;
}

namespace game {

class PathData {
public:
    static constexpr int kSamplesPerSegment = 20;
    // Where path assets live below the assets folder.
    static constexpr const char* kFolder = "paths";

    // The asset's own name (the file's stem), which log lines show.
    std::string name;

    bool bShowPath = false;
    std::string pathName;
    LineType lineType = LineType::Straight;
    engine::Color lineColor{1.0f, 0.92156863f, 0.015686275f, 1.0f};
    float pointSize = 0.5f;
    std::vector<engine::Vec3> points;
    std::vector<engine::Vec3> firstHandles;
    std::vector<engine::Vec3> secondHandles;
    std::vector<engine::Vec3> linePoints;

    // First and last line point; the origin for a path without line points.
    engine::Vec3 startPoint() const;
    engine::Vec3 endPoint() const;

    // Samples `linePoints` from `points` (and the handles for a Bezier path).
    // Throws std::invalid_argument when the handles do not fit the points.
    void BakeLinePoints();
    static std::vector<engine::Vec3> Sample(LineType type, const std::vector<engine::Vec3>& points,
                                            const std::vector<engine::Vec3>& firstHandles,
                                            const std::vector<engine::Vec3>& secondHandles);

    // A path file's JSON. Throws engine::LoadError naming `fileName` and the
    // place ("paths/PathLoop.json: /points/3: expected an array of 3 numbers").
    static PathData FromJson(const engine::Json& j, const std::string& fileName, std::string assetName);
    static PathData Parse(std::string_view text, const std::string& fileName, std::string assetName);

    // assets/paths/<assetName>.json through the resources; LoadError when it
    // is missing or bad.
    static std::shared_ptr<const PathData> Load(const engine::Resources& resources, std::string_view assetName);
    // Every .json file of assets/<folder>, in file-name order; LoadError on
    // the first bad one, or when the folder does not exist.
    static std::vector<std::shared_ptr<const PathData>> LoadFolder(const engine::Resources& resources,
                                                                    std::string_view folder);
};

}  // namespace game

namespace engine {
// In a scene or template a path is named by its asset ("PathLoop", read from
// assets/paths/PathLoop.json through the world's resources) or given inline
// as an object in the path file format.
template <>
struct SettingTraits<std::shared_ptr<const game::PathData>> {
    static void Read(const Json& j, std::shared_ptr<const game::PathData>& v, LoadContext& c);
    static Json Write(const std::shared_ptr<const game::PathData>& v);
};
}  // namespace engine
