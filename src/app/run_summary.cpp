#include "app/run_summary.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "bullets/qev_bullet_system.h"
#include "engine/game_object.h"
#include "engine/world.h"
#include "shell/game_manager.h"
#include "shell/game_play_manager.h"
#include "stage/load_map.h"
#include "ui/panel_complete.h"

namespace app {

namespace {

game::LoadMap* StageRunner(engine::World& world) { return world.FindObjectOfType<game::LoadMap>(); }

std::string Number(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3f", v);
    return buf;
}

const char* ScreenName(game::ScreenId s) {
    switch (s) {
        case game::ScreenId::HOME: return "HOME";
        case game::ScreenId::SELECTLEVEL: return "SELECTLEVEL";
        case game::ScreenId::GAMEPLAY: return "GAMEPLAY";
        case game::ScreenId::SHOP: return "SHOP";
    }
    return "?";
}

const char* StateName(game::PlayState s) {
    switch (s) {
        case game::PlayState::LOADING: return "LOADING";
        case game::PlayState::PLAY: return "PLAY";
        case game::PlayState::PAUSE: return "PAUSE";
        case game::PlayState::NEXTLEVEL: return "NEXTLEVEL";
        case game::PlayState::GAMEOVER: return "GAMEOVER";
    }
    return "?";
}

}  // namespace

void RunSummary::Record(engine::World& world, double seconds) {
    frameTimes_.Add(seconds);
    if (auto* bullets = game::QevBulletSystem::InstanceIfAny())
        peakBullets_ = std::max(peakBullets_, bullets->flyingCount());
    peakWave_ = std::max(peakWave_, std::min(game::LoadMap::currentWave, game::LoadMap::countWave));
    if (game::LoadMap* map = StageRunner(world)) {
        engine::GameObject* boss = map->boss.Get();
        if (boss && boss->activeInHierarchy()) bossSeen_ = true;
        // A boss leaves the field only by dying, or with the whole stage.
        if (bossSeen_ && (!boss || !boss->activeInHierarchy()) && game::GamePlayManager::state != game::PlayState::GAMEOVER)
            bossKilled_ = true;
    }
    // The stage runner moves to the next map the frame the last one is won,
    // and from the last map round to map 1; a map lost ends the run first.
    if (game::GameManager::HasInstance() && game::GameManager::Instance().isEndless) {
        if (!endless_) {
            endless_ = true;
            startMap_ = game::GameManager::Instance().level;
        }
        if (game::GameManager::currentScreen() == game::ScreenId::GAMEPLAY && game::LoadMap::idMap > 0) {
            const int32_t now = game::LoadMap::idMap;
            if (map_ != 0 && now != map_) {
                ++mapsPassed_;
                if (now < map_) ++wraps_;
            }
            map_ = now;
        }
    }
}

RunSummary::Result RunSummary::Outcome() {
    if (!game::LoadMap::failure.empty()) return Result::Error;
    // Between maps nothing is being won or lost, whatever the last map left
    // in the play state.
    if (game::GameManager::currentScreen() != game::ScreenId::GAMEPLAY) return Result::Running;
    switch (game::GamePlayManager::state) {
        case game::PlayState::NEXTLEVEL: {
            // Complete once the level-complete panel is up: it has paid the run by then.
            if (!game::GameManager::HasInstance()) return Result::Complete;
            game::GamePlayManager* gpm = game::GameManager::Instance().gamePlayManager.Get();
            const game::PanelComplete* panel = gpm ? gpm->panelComplete.Get() : nullptr;
            return !panel || panel->gameObject().activeInHierarchy() ? Result::Complete : Result::Running;
        }
        case game::PlayState::GAMEOVER: return Result::GameOver;
        default: return Result::Running;
    }
}

std::string RunSummary::Json(engine::World& world, bool timedOut) const {
    (void)world;
    const Result outcome = Outcome();
    const char* result = outcome == Result::Complete   ? "complete"
                         : outcome == Result::GameOver ? "gameover"
                         : outcome == Result::Error    ? "error"
                                                       : "timeout";
    if (timedOut && outcome == Result::Running) result = "timeout";
    if (endlessRoundDone() && outcome == Result::Running) result = "complete";
    int32_t level = 0, coins = 0, score = 0, rockets = 0;
    if (game::GameManager::HasInstance()) {
        game::GameManager& gm = game::GameManager::Instance();
        level = gm.level;
        coins = gm.coin;
        if (game::GamePlayManager* gpm = gm.gamePlayManager.Get()) {
            score = gpm->score;
            rockets = gpm->rocket;
        }
    }
    std::string out = "{\"level\": " + std::to_string(level) + ", \"result\": \"" + result + "\"";
    out += ", \"frames\": " + std::to_string(frames());
    out += ", \"score\": " + std::to_string(score);
    out += ", \"coins\": " + std::to_string(coins);
    out += ", \"rocket\": " + std::to_string(rockets);
    // The coin total again under the preferences' own name, with where the
    // run stood: scripted walks through the menus end on a screen, not a map.
    out += ", \"coin\": " + std::to_string(coins);
    out += ", \"screen\": \"" + std::string(ScreenName(game::GameManager::currentScreen())) + "\"";
    out += ", \"state\": \"" + std::string(StateName(game::GamePlayManager::state)) + "\"";
    out += ", \"waves\": " + std::to_string(peakWave_);
    out += ", \"boss_killed\": " + std::string(bossKilled_ ? "true" : "false");
    out += ", \"peak_bullets\": " + std::to_string(peakBullets_);
    out += ", \"sim_ms_median\": " + Number(frameTimes_.Percentile(0.5) * 1000);
    out += ", \"sim_ms_p99\": " + Number(frameTimes_.Percentile(0.99) * 1000);
    // Only endless runs carry these, after every key a level run has.
    if (endless_) {
        out += ", \"endless\": true";
        out += ", \"start_map\": " + std::to_string(startMap_);
        out += ", \"maps_passed\": " + std::to_string(mapsPassed_);
        out += ", \"wraps\": " + std::to_string(wraps_);
        out += ", \"map\": " + std::to_string(map_);
    }
    out += "}";
    return out;
}

}  // namespace app
