/*
 * Fills the progress bar at a steady pace and then starts the map. Init shows the screen and
 * starts LoadingRoutine, which picks a tip, marks the run as LOADING, widens the bar up to maxDx,
 * hides the screen and calls the map's Init. The bar measures time only, not actual loading work.
 * Hiding the object is also the signal that GamePlay's routines wait for.
 */
#include "shell/screens/loading_manager.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/resources.h"
#include "engine/ui_rect.h"
#include "engine/ui_text.h"
#include "engine/world.h"
#include "player/player_controller.h"
#include "shell/game_play_manager.h"
#include "stage/load_map.h"

namespace game {

namespace {

bool IsSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

// Returns a view into the caller's text, not a copy, so that text must outlive the result. Text of
// nothing but whitespace gives an empty view.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
    return s;
}

std::string Upper(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = char(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

void LoadingManager::Describe(engine::Schema& s) {
    s.Field("loadMap", &LoadingManager::loadMap)
        .Field("maxDx", &LoadingManager::maxDx)
        .Field("value", &LoadingManager::value)
        .Field("imgProgress", &LoadingManager::imgProgress)
        .Field("stepDivisor", &LoadingManager::stepDivisor)
        .Field("txtTips", &LoadingManager::txtTips)
        .Field("trnThienThach", &LoadingManager::trnThienThach);
}

// Cuts at each \r or \n and drops blank pieces, so every line-ending style works: "a\r\n\r\nb"
// gives "a" and "b". The last line needs no line break, because a search that finds none ends at
// the text's end and moves start past it, which stops the loop.
std::vector<std::string> LoadingManager::SplitTips(std::string_view text) {
    std::vector<std::string> tips;
    text = Trim(text);
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = Trim(text.substr(start, end - start));
        if (!line.empty()) tips.emplace_back(line);
        start = end + 1;
    }
    return tips;
}

std::string LoadingManager::PickTip() const {
    const engine::Resources* resources = gameObject().world().resources();
    std::optional<std::string> text = resources ? resources->LoadText(kTipsResource) : std::nullopt;
    std::vector<std::string> tips;
    if (text) tips = SplitTips(*text);
    if (tips.empty()) {
        // The screen still works without tips; the asset is what is wrong.
        engine::Log::Warning(std::string("Loading screen: the text asset \"") + kTipsResource +
                             (text ? "\" holds no tip" : "\" is missing"));
        return kTipsPrefix;
    }
    // The list is not empty here, so there is at least one index to draw.
    int i = engine::Random::Range(0, int(tips.size()));
    return kTipsPrefix + Upper(Trim(tips[size_t(i)]));
}

void LoadingManager::Init() {
    // One loading run at a time: a second Init starts over.
    if (routine_.IsRunning()) StopRoutine(routine_);
    routine_ = {};
    // Comes before StartRoutine, since a hidden object's routine does not go on.
    gameObject().SetActive(true);
    // The fill advances by the world's delta time, so a changed time scale is put back to normal
    // first.
    gameObject().world().time().SetTimeScale(1);
    routine_ = StartRoutine(LoadingRoutine());
}

engine::Routine LoadingManager::LoadingRoutine() {
    engine::World& world = gameObject().world();
    value = 0;
    if (engine::UiText* t = txtTips.Get()) t->SetText(PickTip());
    GamePlayManager::state = PlayState::LOADING;
    // Read once and written back with each step, so that only the bar's width grows.
    float height = 0;
    if (engine::UiRect* bar = imgProgress.Get()) height = bar->sizeDelta().y;
    for (;;) {
        if (!(value < maxDx)) break;
        float dt = world.time().deltaTime();
        // Capped so the bar ends exactly at maxDx: from 495 with a step of 8 and a maxDx of 500 it
        // stops at 500. A maxDx of 0 or less skips the loop altogether.
        value = std::min(value + dt * kFillSpeed, maxDx);
        // Waits a fraction of the last frame's time: 0.02 s with a divisor of 2 gives 0.01 s. A
        // divisor of 0 or less steps once per frame and avoids the division.
        if (stepDivisor > 0) co_await engine::WaitSeconds(dt / stepDivisor);
        else co_await engine::NextFrame{};
        if (engine::UiRect* bar = imgProgress.Get()) bar->SetSizeDelta({value, height});
    }
    // Hiding ends the routine's future steps, not this one: the rest runs now.
    gameObject().SetActive(false);
    // Cleared before the map's Init, so the new run does not begin with the player still marked as
    // dead.
    PlayerController::isDie = false;
    if (LoadMap* map = loadMap.Get()) map->Init();
}

}  // namespace game
