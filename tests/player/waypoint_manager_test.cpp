/*
 * Checks how the waypoint manager collects paths and hands them out by name, and that the shipped
 * path files are fit for use. Most scenes are written as JSON and go through the template loader
 * with the real assets folder behind it, so names, inline paths and folders are resolved from
 * actual settings. Other tests add hand-made paths to a manager created in code. LoadIntoScene
 * returns a live copy of the template, and LoadError turns a failed load into its message.
 */
#include "player/waypoint_manager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "engine/collider2d.h"
#include "engine/component_registry.h"
#include "engine/engine_components.h"
#include "engine/resources.h"
#include "engine/template_loader.h"
#include "player/waypoint_components.h"
#include "waypoint_test_support.h"

namespace {

using game::PathData;
using game::WaypointManager;

class WaypointManagerTest : public ::testing::Test {
protected:
    WaypointManagerTest() : resources(ZARNOTH_ASSETS_DIR) {
        // Both sets of types must be registered before a template is loaded, and the world needs
        // its resources before a path setting can be looked up in the assets folder.
        engine::RegisterEngineComponents(registry);
        game::RegisterWaypointComponents(registry);
        world.SetResources(&resources);
    }
    engine::GameObject* LoadIntoScene(const std::string& text) {
        engine::TemplateLoader loader(world, registry);
        // The file name given here is not opened, since the text is passed in; it is what load
        // errors quote as their source.
        engine::GameObject* t = loader.LoadTemplate(text, "templates/Waypoints.json");
        return world.Instantiate(*t, nullptr, std::nullopt, true);
    }
    std::string LoadError(const std::string& text) {
        // A load that unexpectedly succeeds gives the text "loaded", which contains none of the
        // expected errors, so the caller's check fails and prints it. Exceptions of other types
        // pass through.
        try {
            LoadIntoScene(text);
        } catch (const engine::LoadError& e) {
            return e.what();
        }
        return "loaded";
    }
    // Declared ahead of the world, so it is constructed first and destroyed last.
    engine::LogCapture log;
    engine::World world;
    engine::ComponentRegistry registry;
    engine::Resources resources;
};

TEST_F(WaypointManagerTest, TheSceneManagerIsFoundOnFirstUseAndFindsPathsByName) {
    // instance() takes no world, so this also requires that no manager from an earlier test is
    // still found.
    EXPECT_EQ(WaypointManager::instance(), nullptr);
    engine::GameObject* o = LoadIntoScene(R"({"name": "Waypoints", "components": [
        {"type": "BoxCollider2D"},
        {"type": "WaypointManager",
         "pathList": ["PathLoop", {"pathName": "Inline", "points": [[0, 0], [1, 1]]}],
         "pathFolder": "paths"}]})");
    WaypointManager* m = WaypointManager::instance();
    ASSERT_EQ(m, o->GetComponent<WaypointManager>());
    EXPECT_FALSE(o->GetComponent<engine::Collider2D>()->enabled()) << "the authoring collider is off in play";
    ASSERT_TRUE(m->GetPathData("PathLeftS"));
    EXPECT_EQ(m->GetPathData("PathLeftS")->name, "PathLeftS");
    // 20 steps for the single stretch between two points, plus the end point, make 21.
    EXPECT_EQ(m->GetPathData("Inline")->linePoints.size(), 21u);
    EXPECT_EQ(m->GetPathData("Missing"), nullptr);
    // PathLoop is both listed and in the folder: the same asset twice is no clash.
    EXPECT_EQ(log.Count(engine::LogType::Warning), 0);

    // Once its scene object is gone, the next scene's manager is found instead.
    world.Destroy(o);
    // Flushed by hand so that instance() is asked after the object has gone, without running a
    // frame.
    world.FlushDestroys();
    EXPECT_EQ(WaypointManager::instance(), nullptr);
    auto* next = world.CreateObject("Next")->AddComponent<WaypointManager>();
    next->AddPath(waypointtest::MakePath("Only", {{0, 0}, {0, 1}}));
    ASSERT_EQ(WaypointManager::instance(), next);
    EXPECT_TRUE(next->GetPathData("Only"));
    // The new manager starts with its own paths and takes over nothing from the one destroyed.
    EXPECT_EQ(next->GetPathData("PathLoop"), nullptr);
}

TEST_F(WaypointManagerTest, TwoPathsOfOneNameKeepTheFirstWithAWarning) {
    auto* m = world.CreateObject("W")->AddComponent<WaypointManager>();
    auto a = waypointtest::MakePath("Same", {{0, 0}, {0, 1}});
    // MakePath returns a pointer to const, so the path is copied to get one that can be renamed.
    // Only the asset name changes; the path name stays "Same", and that is what clashes.
    auto other = std::make_shared<PathData>(*waypointtest::MakePath("Same", {{0, 0}, {1, 0}}));
    other->name = "OtherAsset";
    std::shared_ptr<const PathData> b = other;
    m->AddPath(a);
    m->AddPath(b);
    // Compares pointers: the manager must still hold the first path object itself, not an equal
    // one.
    EXPECT_EQ(m->GetPathData("Same"), a);
    EXPECT_TRUE(log.Contains("two paths are named 'Same' (assets 'SameAsset' and 'OtherAsset')"));
}

TEST_F(WaypointManagerTest, BadPathSettingsFailTheLoadNamingTheFileAndPlace) {
    struct Case {
        const char* setting;
        const char* error;
    };
    // Each setting is spliced into a manager's JSON, and its error is matched as part of the
    // message. The inline case carries two places: the entry in pathList and then the spot inside
    // that path.
    for (const Case& c : {
             Case{R"("pathList": ["Nope"])", "/components/0/pathList/0: paths/Nope.json: not found"},
             Case{R"("pathList": [{"points": [[0, 0]]}])",
                  "/components/0/pathList/0: inline path: /points: a path needs at least 2 points"},
             Case{R"("pathList": [3])", "/components/0/pathList/0: expected the name of a path asset"},
             Case{R"("pathFolder": "nowhere")", "/components/0/pathFolder: nowhere/: path folder not found"},
         }) {
        SCOPED_TRACE(c.setting);
        const std::string e =
            LoadError(std::string(R"({"name": "W", "components": [{"type": "WaypointManager", )") + c.setting + "}]}");
        EXPECT_NE(e.find("templates/Waypoints.json: "), std::string::npos) << e;
        EXPECT_NE(e.find(c.error), std::string::npos) << e;
    }
}

// Every shipped path loads, lies inside the play field and comes in from above or a side.
TEST_F(WaypointManagerTest, ShippedPathsLoadAndStayOnTheField) {
    auto paths = PathData::LoadFolder(resources, PathData::kFolder);
    std::set<std::string> names;
    for (const auto& p : paths) {
        SCOPED_TRACE(p->name);
        // insert reports false for a name already in the set, which catches two files that claim
        // one path name.
        EXPECT_TRUE(names.insert(p->pathName).second) << "duplicate name";
        EXPECT_EQ(p->pathName, p->name) << "a path is found under its file's name";
        ASSERT_GE(p->points.size(), 2u);
        // 20 steps per stretch plus the last point: a path of 3 points has 2 stretches and 41 line
        // points.
        EXPECT_EQ(p->linePoints.size(), 20 * (p->points.size() - 1) + 1);
        // The baked points are checked rather than the set points, because a curved line can bulge
        // beyond the points it is drawn from.
        for (const auto& q : p->linePoints) {
            EXPECT_GT(q.x, -4.0f);
            EXPECT_LT(q.x, 4.0f);
            EXPECT_GT(q.y, -6.4f);
            EXPECT_LT(q.y, 6.4f);
        }
        const engine::Vec3 s = p->startPoint();
        // One condition is enough: a start at (-3.5, 0) passes by its side, a start at (0, 3)
        // fails both.
        EXPECT_TRUE(s.y > 4.0f || std::abs(s.x) > 3.0f) << "enters from above or a side";
    }
    for (const char* wanted : {"PathLeftS", "PathRightS", "PathLoop"}) EXPECT_EQ(names.count(wanted), 1u) << wanted;
}

}  // namespace
