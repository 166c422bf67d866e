#pragma once
// The scene's one holder of waypoint paths, which finds a path by its
// `pathName`. Enemies of named-path waves ask it for their path's start point
// and hand the name to PathFollowerExtensions::FollowPath.
//
// In a scene or template:
//   {"type": "WaypointManager", "pathFolder": "paths"}          every file of assets/paths
//   {"type": "WaypointManager", "pathList": ["PathLoop", ...]}  named assets (or inline paths)
// Both may be given; the folder's paths come after the list's. Files are read
// when the scene loads, so a bad path file fails the load with its name and
// place.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/component.h"
#include "engine/schema.h"
#include "player/path_data.h"
#include "shell/scene_singleton.h"

namespace game {

// The "pathFolder" setting: a folder below assets/ and the paths read from it.
struct PathFolder {
    std::string folder;
    std::vector<std::shared_ptr<const PathData>> paths;
};

class WaypointManager : public engine::Component {
public:
    static constexpr const char* kTypeName = "WaypointManager";
    static void Describe(engine::Schema& s);

    std::vector<std::shared_ptr<const PathData>> pathList;
    PathFolder pathFolder;

    // The current scene's manager, found (and initialised) on first use and
    // again once the one found before is gone; nullptr when the scene has none.
    static WaypointManager* instance();

    // Turns off the collider on the manager's own object (it only serves
    // authoring) and builds the table from `pathList`, then the folder. A
    // duplicate name keeps the first path, with a warning naming both assets.
    void Init();

    // The path registered under the name; none when no path bears it.
    std::shared_ptr<const PathData> GetPathData(std::string_view pathName);

    // Adds a path made in code (tests, generated paths) and registers it.
    void AddPath(std::shared_ptr<const PathData> path);

    // A path held as the selected one; nothing in play reads it.
    const std::shared_ptr<const PathData>& selected() const { return selected_; }
    void SetSelected(std::shared_ptr<const PathData> path) { selected_ = std::move(path); }

private:
    void Register(const std::shared_ptr<const PathData>& path);

    std::map<std::string, std::shared_ptr<const PathData>, std::less<>> pathTable_;
    bool initialised_ = false;
    std::shared_ptr<const PathData> selected_;
    static inline SceneSingleton<WaypointManager> instance_;
};

}  // namespace game

namespace engine {
template <>
struct SettingTraits<game::PathFolder> {
    static void Read(const Json& j, game::PathFolder& v, LoadContext& c);
    static Json Write(const game::PathFolder& v) { return v.folder; }
};
}  // namespace engine
