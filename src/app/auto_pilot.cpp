#include "app/auto_pilot.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "enemies/bullet_boss.h"
#include "enemies/enemy.h"
#include "enemies/item.h"
#include "engine/collider2d.h"
#include "engine/game_object.h"
#include "engine/physics2d.h"
#include "engine/world.h"
#include "player/player_controller.h"
#include "shell/game_manager.h"
#include "shell/game_play_manager.h"
#include "shell/screens/loading_manager.h"
#include "stage/load_map.h"

namespace app {

namespace {

// Candidate lanes across the field; the pilot takes the safest, nearest the aim.
constexpr int kLanes = 23;
// How far above (and a little below) the ship threats are looked for.
constexpr float kLookAhead = 3.2f;
constexpr float kLookBehind = 0.6f;
constexpr float kLaneHalfWidth = 0.55f;

bool IsThreat(const engine::Collider2D& c) {
    const engine::GameObject& o = c.gameObject();
    if (o.GetComponent<game::BulletBoss>()) return true;
    if (const game::Item* item = o.GetComponent<game::Item>()) return game::Item::IsHostile(item->typeItem);
    // A diving enemy's body. One that only sits low (at the end of its path)
    // is a target to stand under, not a lane to keep out of.
    if (!o.CompareTag("Enemy")) return false;
    const engine::GameObject* holder = o.parent();
    const game::Enemy* enemy = holder ? holder->GetComponent<game::Enemy>() : nullptr;
    return !enemy || (enemy->isArrived && enemy->isMoving);
}

bool IsPickup(const engine::Collider2D& c) {
    const game::Item* item = c.gameObject().GetComponent<game::Item>();
    return item && !game::Item::IsHostile(item->typeItem);
}

}  // namespace

float AutoPilot::AimX() {
    game::GameManager& gm = game::GameManager::Instance();
    game::LoadMap* map = gm.loadManager.Get() ? gm.loadManager->loadMap.Get() : nullptr;
    if (!map) return 0;
    if (engine::GameObject* boss = map->boss.Get(); boss && boss->activeInHierarchy()) return boss->transform().position().x;
    float best = std::numeric_limits<float>::max();
    float aim = 0;
    enemies_.clear();
    map->gameObject().GetComponentsInChildren(enemies_, false);
    for (game::Enemy* e : enemies_) {
        if (e->isDie) continue;
        const engine::Vec3 p = e->gameObject().transform().position();
        if (p.y > 6.2f || std::fabs(p.x) > 3.8f) continue;
        // Lowest first: those are the ones that dive and drop.
        const float score = p.y;
        if (score < best) {
            best = score;
            aim = p.x;
        }
    }
    enemies_.clear();
    return aim;
}

void AutoPilot::Update() {
    if (!game::GameManager::HasInstance()) return;
    game::PlayerController* ship = game::GameManager::Instance().playerController.Get();
    if (!ship || game::PlayerController::isDie || game::GamePlayManager::state != game::PlayState::PLAY) return;
    const engine::Vec3 at = ship->gameObject().transform().position();
    const float aim = std::clamp(AimX(), -kHalfWidth, kHalfWidth);

    near_.clear();
    const float boxHeight = kLookAhead + kLookBehind;
    gameObject().world().physics().OverlapBox({0, kShipY + (kLookAhead - kLookBehind) * 0.5f}, {2 * kHalfWidth + 2, boxHeight},
                                 0xFFFFFFFFu, near_);
    float bestX = at.x;
    float bestCost = std::numeric_limits<float>::max();
    for (int i = 0; i < kLanes; ++i) {
        const float x = -kHalfWidth + 2 * kHalfWidth * float(i) / float(kLanes - 1);
        float danger = 0;
        float pickups = 0;
        for (engine::Collider2D* c : near_) {
            const engine::Vec3 p = c->gameObject().transform().position();
            if (!IsThreat(*c)) {
                // Coins and food on their way down are worth a detour.
                if (IsPickup(*c) && std::fabs(p.x - x) < kLaneHalfWidth) pickups += 1;
                continue;
            }
            const float dx = std::fabs(p.x - x);
            if (dx > kLaneHalfWidth + 0.3f) continue;
            const float dy = std::max(p.y - kShipY, 0.0f);
            danger += (kLaneHalfWidth + 0.3f - dx) / (dy + 0.4f);
        }
        // Lanes the ship must cross count too: a threat on the way is a threat.
        const float travel = std::fabs(x - at.x);
        const float cost = danger * 10 + std::fabs(x - aim) * 0.6f + travel * 0.15f - pickups * 0.4f;
        if (cost < bestCost) {
            bestCost = cost;
            bestX = x;
        }
    }
    near_.clear();
    ship->SetPilotTarget({bestX, kShipY});
}

}  // namespace app
