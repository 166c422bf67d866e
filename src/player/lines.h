#pragma once
// Lines: the dotted trail of the level-select screen. Dashes are laid along a
// waypoint path between the level buttons; those up to the highest unlocked
// level show the open-trail sprite, the rest the locked one. A later visit
// that finds more levels unlocked recolours the trail up to the new button.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "engine/schema.h"

namespace game {

class PathData;
class SelectLevelManager;

class Lines : public engine::Component {
public:
    static constexpr const char* kTypeName = "Lines";
    static constexpr const char* kFolder = "trails";
    static void Describe(engine::Schema& s);

    // One dash: an interface image, copied for each dash.
    engine::ObjectHandle go;
    // [0] open trail, [1] locked trail.
    std::vector<std::string> spriteLines;
    std::vector<engine::ObjectHandle> linesActive;
    std::vector<engine::ObjectHandle> linesDisable;
    engine::Handle<SelectLevelManager> selectLevel;
    int32_t max = 0;
    engine::ObjectHandle scroll;  // held only: the level list does not scroll
    // The trail asset (assets/trails, a path file) whose line points the
    // trail follows.
    std::string pathData;
    float des = 0.5f;

    static engine::Vec3 GetAngle(engine::Vec2 from, engine::Vec2 to);
    void CheckLines();

    void Start() override;

private:
    void BuildTrail();
    // A level button's centre as a world point, through the main camera.
    bool ButtonWorldPoint(int32_t index, engine::Vec2& out) const;
    // Where a dash is drawn, in screen pixels.
    bool DashScreenPoint(const engine::GameObject& dash, engine::Vec2& out) const;
    void PlaceDash(engine::GameObject& dash, engine::Vec2 screen) const;
    void ShowSprite(engine::GameObject& dash, size_t which) const;
    int32_t StoredMax(int32_t fallback) const;

    bool maxReached_ = false;
    bool built_ = false;
    std::shared_ptr<const PathData> path_;
};

}  // namespace game
