/*
 * Lays the dashes of the level trail and recolours them when more levels are unlocked. BuildTrail
 * runs once from Start: it loads the path, turns its world points into canvas positions and sorts
 * the dashes by whether the highest unlocked button has been reached. CheckLines works later on
 * the linesDisable list left by that pass, so it does nothing until built_ is set. Distances to a
 * button are compared in world units, while dashes are placed through screen pixels.
 */
#include "player/lines.h"

#include <algorithm>
#include <cmath>

#include "engine/camera.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/preferences.h"
#include "engine/resources.h"
#include "engine/ui_button.h"
#include "engine/ui_image.h"
#include "engine/ui_rect.h"
#include "engine/world.h"
#include "player/path_data.h"
#include "shell/screens/select_level_manager.h"

namespace game {

void Lines::Describe(engine::Schema& s) {
    s.Field("go", &Lines::go)
        .Field("spriteLines", &Lines::spriteLines)
        .Field("selectLevel", &Lines::selectLevel)
        .Field("max", &Lines::max)
        .Field("scroll", &Lines::scroll)
        .Field("pathData", &Lines::pathData)
        .Field("des", &Lines::des);
}

// Turn about z, in degrees, that points a dash's up axis from one point to the other. Straight up
// gives 90 - 90 = 0, and straight right gives 0 - 90 = -90.
engine::Vec3 Lines::GetAngle(engine::Vec2 from, engine::Vec2 to) {
    return {0, 0, engine::Atan2(to.y - from.y, to.x - from.x) * 57.29578f - 90.0f};
}

// The fallback is returned only when there is no store or no "max" key; otherwise the value comes
// from ReadStored, given the level count.
int32_t Lines::StoredMax(int32_t fallback) const {
    engine::Preferences* p = gameObject().world().preferences();
    if (!p || !p->HasKey("max")) return fallback;
    const SelectLevelManager* levels = selectLevel.Get();
    return SelectLevelManager::ReadStored(*p, "max", levels ? levels->levelCount() : 0);
}

// On false, out is left untouched, so callers must check the result before using the point.
bool Lines::ButtonWorldPoint(int32_t index, engine::Vec2& out) const {
    const SelectLevelManager* levels = selectLevel.Get();
    engine::Camera* cam = engine::Camera::main(gameObject().world());
    if (!levels || !cam || index < 0 || size_t(index) >= levels->btnLevels.size()) return false;
    const engine::UiButton* b = levels->btnLevels[size_t(index)].Get();
    if (!b) return false;
    const engine::Rect r = engine::UiRect::FrameOf(b->gameObject()).ToScreen();
    const engine::Vec3 w = cam->ScreenToWorldPoint({r.x + r.width / 2, r.y + r.height / 2, 0});
    out = {w.x, w.y};
    return true;
}

bool Lines::DashScreenPoint(const engine::GameObject& dash, engine::Vec2& out) const {
    const engine::Rect r = engine::UiRect::FrameOf(dash).ToScreen();
    out = {r.x + r.width / 2, r.y + r.height / 2};
    return true;
}

void Lines::PlaceDash(engine::GameObject& dash, engine::Vec2 screen) const {
    // Dashes hang at the bottom-left corner of the trail's own rect, so a
    // screen point becomes an offset from there in canvas units.
    const engine::UiFrame parent = engine::UiRect::FrameOf(gameObject());
    auto* r = dash.GetComponent<engine::UiRect>();
    // Written as a negated test so that a zero, negative or NaN scale is turned away before the
    // division below.
    if (!r || !(parent.scale.x > 0) || !(parent.scale.y > 0)) return;
    r->SetAnchors({0, 0});
    // Undoes the canvas offset and scale, then measures from the parent's corner. With offset 100,
    // scale 2 and rect.x -50, screen x 300 becomes local 100 and an anchored x of 150.
    const engine::Vec2 local{(screen.x - parent.offset.x) / parent.scale.x, (screen.y - parent.offset.y) / parent.scale.y};
    r->SetAnchoredPosition({local.x - parent.rect.x, local.y - parent.rect.y});
    dash.transform().SetLocalPosition({0, 0, 0});
    dash.transform().SetLocalScale({1, 1, 1});
}

void Lines::ShowSprite(engine::GameObject& dash, size_t which) const {
    if (auto* image = dash.GetComponent<engine::UiImage>())
        if (which < spriteLines.size()) image->SetSprite(spriteLines[which]);
}

void Lines::Start() { BuildTrail(); }

void Lines::BuildTrail() {
    const SelectLevelManager* levels = selectLevel.Get();
    engine::Camera* cam = engine::Camera::main(gameObject().world());
    const engine::GameObject* dashTemplate = go.Get();
    const engine::Resources* res = gameObject().world().resources();
    if (!levels || !cam || !dashTemplate || !res || pathData.empty()) return;
    // Trails are not enemy paths: they live in trails/, away from the
    // waypoint manager's folder.
    const std::string file = std::string(kFolder) + "/" + pathData + ".json";
    std::optional<std::string> text = res->LoadFile(file);
    if (!text) {
        engine::Log::Warning("Lines: no trail " + file);
        return;
    }
    try {
        path_ = std::make_shared<const PathData>(PathData::Parse(*text, file, pathData));
    } catch (const std::exception& e) {
        engine::Log::Warning(std::string("Lines: ") + e.what());
        return;
    }
    maxReached_ = false;
    // Used as a button index, so it is held to the last level even if the stored value is higher.
    max = std::min(StoredMax(1), levels->levelCount() - 1);
    engine::Vec2 target{};
    const bool haveTarget = ButtonWorldPoint(max, target);
    const std::vector<engine::Vec3>& points = path_->linePoints;
    // Every fourth point starts a dash, and the point after it gives the direction, so the last
    // point cannot start one. Ten points give dashes at 0, 4 and 8; nine give only 0 and 4.
    for (size_t j = 0; j + 1 < points.size(); j += 4) {
        const engine::Vec3 s = cam->WorldToScreenPoint(points[j]);
        const engine::Vec3 next = cam->WorldToScreenPoint(points[j + 1]);
        engine::GameObject* dash = gameObject().world().Instantiate(*dashTemplate, &gameObject(), std::nullopt, true);
        if (!dash) continue;
        dash->SetName("line " + std::to_string(j));
        PlaceDash(*dash, {s.x, s.y});
        dash->transform().SetLocalRotation(engine::Quat::Euler(GetAngle({s.x, s.y}, {next.x, next.y})));
        if (maxReached_) {
            linesDisable.push_back(dash->handle());
        } else {
            const engine::Vec2 d{points[j].x - target.x, points[j].y - target.y};
            // Once a dash comes within des of the button, the dashes after it are listed as
            // locked. Without a target the flag never sets and the whole trail is drawn open.
            if (haveTarget && std::sqrt(d.x * d.x + d.y * d.y) < des) maxReached_ = true;
            linesActive.push_back(dash->handle());
        }
        ShowSprite(*dash, maxReached_ ? 1 : 0);
    }
    linesActive.clear();
    // Set last: each early return above leaves it false, and CheckLines then leaves the trail
    // alone.
    built_ = true;
}

// Acts only if the stored level differs from max and locked dashes exist. The list is not
// shortened afterwards, so a later call starts again from its first dash and repaints those
// already open.
void Lines::CheckLines() {
    if (!built_) return;
    const int32_t stored = StoredMax(1);
    if (max == stored || linesDisable.empty()) return;
    maxReached_ = false;
    max = StoredMax(0);
    const SelectLevelManager* levels = selectLevel.Get();
    if (!levels) return;
    for (int32_t i = 0; i < std::min<int32_t>(max, int32_t(levels->btnLevels.size())); ++i)
        if (engine::UiButton* b = levels->btnLevels[size_t(i)].Get()) b->SetInteractable(true);
    engine::Vec2 target{};
    if (!ButtonWorldPoint(std::min(stored, levels->levelCount() - 1), target)) return;
    engine::Camera* cam = engine::Camera::main(gameObject().world());
    // cam needs no check of its own, because ButtonWorldPoint has just succeeded and it fails
    // without a main camera.
    for (size_t index = 0; index + 1 < linesDisable.size(); ++index) {
        engine::GameObject* dash = linesDisable[index].Get();
        if (!dash) continue;
        ShowSprite(*dash, 0);
        engine::Vec2 s{};
        DashScreenPoint(*dash, s);
        const engine::Vec3 w = cam->ScreenToWorldPoint({s.x, s.y, 0});
        const engine::Vec2 d{w.x - target.x, w.y - target.y};
        // The dash is repainted before this test, so the one that reaches the button is open too
        // and those after it keep their sprite.
        if (std::sqrt(d.x * d.x + d.y * d.y) < des) {
            maxReached_ = true;
            break;
        }
    }
}

}  // namespace game
