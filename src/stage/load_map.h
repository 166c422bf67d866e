#pragma once
// The stage runner: starts a map from its script, runs its waves one by one
// (caption and marks, bonus carriers, one spawn routine per entry or the
// boss), keeps the formation swaying, drops what the player bought before
// the stage, moves on to the next map in endless play and cleans up when a
// stage is left. Every stage routine is hosted here, so stopping this
// component's routines ends them all.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "engine/routine.h"
#include "engine/tween.h"
#include "shell/event_id.h"
#include "stage/info_enemy.h"
#include "stage/info_wave.h"
#include "stage/stage_script.h"

namespace engine {
class GameObject;
class Resources;
class Schema;
}

namespace game {

class Enemy;
class ThienThach;

// Items sold in the shop; bought counts live in the preferences under the
// member's name.
enum class ShopItemType : int32_t {
    Bullet1 = 0,
    Bullet2 = 1,
    Bullet3 = 2,
    BulletAll = 3,
    Upgrade = 4,
    Rocket = 5,
};

class LoadMap : public engine::Component {
public:
    static constexpr const char* kTypeName = "LoadMap";
    static void Describe(engine::Schema& s);

    // Formation grid of the running wave.
    static inline float cellSize = 0.8f;
    static inline int32_t columns = 7;
    // Raised once the running wave has put something on the field (or the
    // boss's death sequence has ended); lowered at every wave start.
    static inline bool isSpawned = false;
    static inline int32_t countWave = 0;
    // The running wave, from 1.
    static inline int32_t currentWave = 0;
    static inline int32_t idMap = 0;
    // The current map's boss (index into arrBoss), -1 for none.
    static inline int32_t idBoss = -1;
    // Why the last map could not start; empty while it runs. Unattended runs
    // report it instead of waiting for a map that never comes.
    static inline std::string failure{};
    // Copy of the running wave's record.
    static inline InfoWave infoWave{};

    // Templates: enemy kinds indexed by InfoEnemy::Type, meteors (indexed
    // the same way in meteor waves), bosses indexed by idBoss.
    std::vector<engine::ObjectHandle> arrEnemy;
    std::vector<engine::ObjectHandle> arrThienThach;
    std::vector<engine::ObjectHandle> arrBoss;
    // Parent of meteors; Init takes the play screen's.
    engine::ObjectHandle trnThienThach;
    // Parent of the background quads, and the looks to choose from.
    engine::ObjectHandle trnBg;
    // Backdrop sprites; Init gives one of them to every backdrop under trnBg.
    std::vector<std::string> matsBg;

    // Half-width of the formation's sway.
    float moveDistance = 0.5f;

    // Stage life.
    void Init();
    void ResetData();
    void NextEndlessMap();
    // Loads map idMap and starts its first wave. A script that is missing or
    // broken is logged and starts nothing: false.
    bool ParseMapScript();

    // Waves.
    void NextWave();
    engine::Routine RunWave();
    engine::Routine WaveProgress();
    void RestartWaveProgress();
    std::vector<int32_t> PickBonusCarriers(int32_t count);
    void SpawnBoss();
    void OnBossArrived();
    bool IsBossWave() const;
    engine::Routine SpawnFormationEnemy(InfoEnemy info, int32_t ordinal, std::vector<int32_t> carriers);
    engine::Routine SpawnSpaceEnemy(InfoEnemy info, int32_t ordinal, std::vector<int32_t> carriers);
    engine::Routine SpawnMeteor(InfoEnemy info, std::vector<int32_t> carriers, int32_t ordinal);
    engine::Routine LaunchPathEnemy(engine::Handle<Enemy> enemy, std::string pathName, InfoEnemy info, float speed,
                                    bool rotation);

    // What every script is checked against when it loads: this scene's
    // template tables, its waypoint paths, and where it puts slots and
    // meteors against what of the field the ship can shoot.
    StageScript::Limits ScriptLimits() const;
    StageScript::Field FieldLimits() const;

    // Geometry, in the stage object's local space.
    // Maps 1, 2, ... that ship as stage scripts, counted up to the first gap.
    static int32_t ShippedMapCount(const engine::Resources& resources);
    static engine::Vec3 SlotPosition(float column, float row, float scale = -1);
    static engine::Vec3 MeteorPosition(float column, float row, float scale = -1);
    std::vector<engine::Vec3> MakeSidePath(engine::Vec3 start, const InfoEnemy& info) const;
    static std::vector<engine::Vec3> MakeCurvePath(engine::Vec3 start, const InfoEnemy& info);
    static std::vector<engine::Vec3> MakeDropPath(int32_t column, int32_t row, engine::Vec3 start);
    static std::vector<engine::Vec3> MakeRowPath(int32_t column, int32_t row);

    // Sway and boosts.
    void Move(bool toLeft);
    void ApplyPurchasedBoosts();
    void ApplyBoost(ShopItemType item, BulletKind bonus);

    // The boss of the running map; none before SpawnBoss.
    engine::ObjectHandle boss;
    // The map's waves in script order; wave n is element n - 1.
    std::vector<InfoWave> listWave;

private:
    // Takes an inactive object of the template's name from among the
    // holder's children (only those before the first active child), or makes
    // a new one; either way the result is active.
    engine::GameObject* TakeObject(engine::GameObject* holder, const engine::ObjectHandle& templ);
    void GiveCarrierBonus(engine::GameObject& obj, int32_t ordinal, const std::vector<int32_t>& carriers) const;
    bool FieldClear();
    void FailMap(const std::string& error);

    engine::RoutineHandle waveProgress_;
    // Scratch lists of the field test, empty between calls.
    std::vector<Enemy*> scratchEnemies_;
    std::vector<ThienThach*> scratchMeteors_;
    engine::Tween sway_;
    // One NEXTLEVEL request per map run, so a level is never paid twice.
    bool nextLevelRequested_ = false;
    bool swayChaining_ = false;
};

}  // namespace game
