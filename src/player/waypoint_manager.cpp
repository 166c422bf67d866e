/*
 * Finds waypoint paths by name for the current scene. Paths arrive from the scene's settings,
 * through the folder reader at the end, or from AddPath; Init gathers them into one table, and
 * GetPathData looks them up there. The table is built lazily, by the first instance() or the first
 * lookup.
 */
#include "player/waypoint_manager.h"

#include "engine/collider2d.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/world.h"

namespace game {

void WaypointManager::Describe(engine::Schema& s) {
    s.Field("pathList", &WaypointManager::pathList);
    s.Field("pathFolder", &WaypointManager::pathFolder);
}

WaypointManager* WaypointManager::instance() {
    if (WaypointManager* m = instance_.Get()) return m;
    engine::World* world = engine::World::CurrentOrNull();
    if (!world) return nullptr;
    WaypointManager* found = world->FindObjectOfType<WaypointManager>();
    if (!found) return nullptr;
    // The remembered manager is tried first on later calls, so the world is searched again only
    // when the handle comes back empty.
    instance_.Set(found);
    found->Init();
    return found;
}

void WaypointManager::Init() {
    if (auto* collider = gameObject().GetComponent<engine::Collider2D>()) collider->SetEnabled(false);
    // Clearing first lets Init run again without clash warnings against its own old entries; paths
    // given to AddPath come back because they also sit in pathList.
    pathTable_.clear();
    for (const auto& path : pathList) Register(path);
    for (const auto& path : pathFolder.paths) Register(path);
    initialised_ = true;
}

void WaypointManager::Register(const std::shared_ptr<const PathData>& path) {
    if (!path) return;
    // try_emplace leaves an existing entry alone, which is what makes the first path win.
    auto [it, added] = pathTable_.try_emplace(path->pathName, path);
    // The same asset listed and also found in the folder is no clash.
    if (!added && it->second != path && it->second->name != path->name)
        engine::Log::Warning("[WaypointManager] two paths are named '" + path->pathName + "' (assets '" +
                             it->second->name + "' and '" + path->name + "'); the first is kept");
}

std::shared_ptr<const PathData> WaypointManager::GetPathData(std::string_view pathName) {
    // A manager reached without `instance` (made in code) builds its table on first use.
    if (!initialised_) Init();
    auto it = pathTable_.find(pathName);
    if (it == pathTable_.end()) return nullptr;
    return it->second;
}

void WaypointManager::AddPath(std::shared_ptr<const PathData> path) {
    if (!path) return;
    pathList.push_back(path);
    // Before Init has run, listing the path is enough, as Init registers the whole list.
    if (initialised_) Register(path);
}

}  // namespace game

namespace engine {

void SettingTraits<game::PathFolder>::Read(const Json& j, game::PathFolder& v, LoadContext& c) {
    // Starts from an empty value, so a null or empty setting leaves no folder and no paths.
    v = {};
    if (j.is_null()) return;
    if (!j.is_string()) c.Fail("expected the name of a folder below assets/");
    v.folder = j.get<std::string>();
    if (v.folder.empty()) return;
    World* world = World::CurrentOrNull();
    const Resources* resources = world ? world->resources() : nullptr;
    if (!resources) c.Fail("no resources to read the path folder \"" + v.folder + "\" from");
    try {
        v.paths = game::PathData::LoadFolder(*resources, v.folder);
    } catch (const LoadError& e) {
        // Reports a bad path file through the context of the setting being read.
        c.Fail(e.what());
    }
}

}  // namespace engine
