/*
 * Runs a stage from script to finish. Init resets the run and calls ParseMapScript, which fills
 * listWave and starts the first wave through NextWave. RunWave copies that wave into the static
 * infoWave, waits out the lead-in and starts the spawn routines or the boss; WaveProgress then
 * waits for the field to clear, raises currentWave and calls NextWave again, until the count runs
 * past countWave and the next level is requested. The routines share static state (infoWave,
 * cellSize, columns, isSpawned, currentWave), so they rely on one wave running at a time and on
 * currentWave being reset before a script is parsed.
 */
#include "stage/load_map.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "enemies/enemy.h"
#include "enemies/enemy_init_table.h"
#include "enemies/enemy_manager.h"
#include "enemies/item.h"
#include "enemies/thien_thach.h"
#include "engine/camera.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/preferences.h"
#include "engine/random.h"
#include "engine/resources.h"
#include "engine/schema.h"
#include "engine/scrolling_background.h"
#include "engine/world.h"
#include "player/waypoint_manager.h"
#include "shell/event_shortcuts.h"
#include "shell/game_manager.h"
#include "shell/game_play_manager.h"
#include "shell/screens/game_play.h"
#include "player/shop_stock.h"
#include "stage/stage_script.h"

namespace game {

namespace {

constexpr float kLeadInSeconds = 2.0f;
constexpr float kSwaySeconds = 3.0f;
constexpr float kBossEntrySeconds = 3.0f;
// With the default view's half-width of 3.6, x = 5 lies beyond the right edge, so an enemy waiting
// here is out of sight.
constexpr engine::Vec3 kParkedPosition{5, 5, 0};
constexpr engine::Vec3 kBossStart{0, 8, 0};
// A local y under the stage object, whereas kBossStart is a world position.
constexpr float kBossArrivalY = -5.0f;
// Side shift of a meteor wave's meteors by the wave's "thienthach=" value.
constexpr float kMeteorSideShift = 12.0f;
// The portrait view when the scene has no camera.
constexpr float kPortraitHalfWidth = 3.6f;
constexpr float kPortraitHalfHeight = 6.4f;
// The head-up display's band across the top of the screen (lives, score,
// map): nothing the ship must shoot may hide behind it.
constexpr float kHudBand = 1.2f;
// Half an enemy: a slot this close to an edge still shows the whole sprite.
constexpr float kSlotMargin = 0.3f;

std::string Trimmed(std::string_view s) {
    // isspace is undefined for negative values other than EOF, and a plain char may be negative,
    // hence the cast.
    auto space = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!s.empty() && space(s.front())) s.remove_prefix(1);
    while (!s.empty() && space(s.back())) s.remove_suffix(1);
    return std::string(s);
}

// Reuse an inactive child of `parent` named like the template: only the
// inactive children in front of the first active one are looked at, and the
// one taken moves to the end, so objects in use gather behind the free ones.
engine::GameObject* TakePooled(engine::GameObject& parent, const std::string& name) {
    for (int i = 0; i < parent.childCount(); ++i) {
        engine::GameObject* child = parent.GetChild(i);
        if (!child) continue;
        // With children A (off), B (off), A (on), C (off), a request for B succeeds, while one for
        // C stops at the active A and returns null, so TakeObject makes a new C.
        if (child->activeSelf()) return nullptr;
        if (child->name() != name) continue;
        // Reordering the children inside the loop is harmless only because the function returns
        // right after.
        child->SetAsLastSibling();
        // The body may have been switched off with the object; it comes back first.
        if (child->childCount() > 0)
            if (engine::GameObject* body = child->GetChild(0)) body->SetActive(true);
        child->SetActive(true);
        return child;
    }
    return nullptr;
}

// Path waves may only name paths the scene's waypoint manager carries.
class ShippedPaths final : public StageScript::Paths {
public:
    bool Contains(std::string_view name) const override {
        // Looked up on each call, so this object holds no scene state; with no waypoint manager
        // every name is refused.
        WaypointManager* wm = WaypointManager::instance();
        return wm && wm->GetPathData(name) != nullptr;
    }
};

// Lives as long as the program, because ScriptLimits hands out its address inside a returned
// value.
const ShippedPaths kShippedPaths;

}  // namespace

// The limits are table sizes only; a slot whose handle resolves to nothing still counts, which is
// why the spawn code checks the handles again.
StageScript::Limits LoadMap::ScriptLimits() const {
    StageScript::Limits limits;
    limits.enemies = int32_t(arrEnemy.size());
    limits.meteors = int32_t(arrThienThach.size());
    limits.bosses = int32_t(arrBoss.size());
    limits.field = FieldLimits();
    limits.paths = &kShippedPaths;
    return limits;
}

StageScript::Field LoadMap::FieldLimits() const {
    StageScript::Field f;
    f.check = true;
    // The x is given as 0, not read from the transform, because Move keeps swinging the object
    // sideways; the swing is passed separately as sway.
    f.stage = {0, gameObject().transform().position().y};
    f.sway = moveDistance;
    if (const engine::GameObject* meteors = trnThienThach.Get()) {
        const engine::Vec3 at = meteors->transform().position();
        f.meteors = {at.x, at.y};
    }
    engine::Vec2 centre{0, 0};
    float halfWidth = kPortraitHalfWidth, halfHeight = kPortraitHalfHeight;
    if (const engine::Camera* camera = engine::Camera::main(gameObject().world())) {
        const engine::Vec3 at = camera->transform().position();
        centre = {at.x, at.y};
        halfWidth = camera->orthographicHalfWidth();
        halfHeight = camera->orthographicSize();
    }
    // Without a camera this gives x from -3.6 to 3.6 and y from -6.4 to 5.2, the top being 6.4
    // less the 1.2 band.
    f.left = centre.x - halfWidth;
    f.right = centre.x + halfWidth;
    f.bottom = centre.y - halfHeight;
    f.top = centre.y + halfHeight - kHudBand;
    f.margin = kSlotMargin;
    f.meteorFloor = ThienThach::kFloorY;
    return f;
}

void LoadMap::Describe(engine::Schema& s) {
    s.Field("arrEnemy", &LoadMap::arrEnemy)
        .Field("arrThienThach", &LoadMap::arrThienThach)
        .Field("arrBoss", &LoadMap::arrBoss)
        .Field("trnThienThach", &LoadMap::trnThienThach)
        .Field("trnBg", &LoadMap::trnBg)
        .Field("matsBg", &LoadMap::matsBg)
        .Field("moveDistance", &LoadMap::moveDistance);
}

// ---------------------------------------------------------------- stage life

void LoadMap::Init() {
    if (engine::GameObject* bg = trnBg.Get(); bg && !matsBg.empty()) {
        const std::string& look = matsBg[size_t(engine::Random::Range(0, int(matsBg.size())))];
        for (int i = 0; i < bg->childCount(); ++i)
            if (engine::GameObject* quad = bg->GetChild(i))
                if (auto* back = quad->GetComponent<engine::ScrollingBackground>()) back->sprite = look;
    }
    boss = {};
    // Must come before ParseMapScript: FieldLimits reads this object's position when the script is
    // checked.
    if (GamePlay* play = GameManager::Instance().gamePlay.Get()) trnThienThach = play->trnThienThach;
    idBoss = -1;
    failure.clear();
    if (engine::Preferences* p = gameObject().world().preferences())
        if (!p->HasKey("map")) p->SetInt("map", 1);
    idMap = GameManager::Instance().level;
    listWave.clear();
    countWave = 1;
    // These counters are static and outlive a stage, so they are reset before ParseMapScript,
    // whose call to NextWave reads currentWave.
    currentWave = 1;
    isSpawned = false;
    nextLevelRequested_ = false;
    Move(true);
    // ApplyPurchasedBoosts zeroes the owned counts, so it must not be reached when the script
    // fails to load.
    if (!ParseMapScript()) return;
    GamePlayManager::state = PlayState::PLAY;
    ApplyPurchasedBoosts();
}

int32_t LoadMap::ShippedMapCount(const engine::Resources& resources) {
    // Scripts 1, 2, 3 and 5 give 3. Each probe loads a whole script text, so this is not something
    // to call per frame.
    int32_t n = 0;
    while (n < 9999 && resources.LoadText(StageScript::ScriptName(n + 1))) ++n;
    return n;
}

void LoadMap::ResetData() {
    GamePlayManager* gpm = GameManager::Instance().gamePlayManager.Get();
    if (!gpm) return;
    gpm->SetBullet(1 - gpm->bullet);
    gpm->typeBullet = BulletKind::Bullet1;
    EventShortcuts::PostEvent(*this, EventId::Disable);
    gpm->SetDefault();
    StopAllRoutines();
}

void LoadMap::NextEndlessMap() {
    // Moves on only from the last wave or after it: with 5 waves, a call during wave 4 does
    // nothing.
    if (currentWave < countWave) return;
    // A progress routine left over from the old map would otherwise raise currentWave in the new
    // one.
    StopAllRoutines();
    CancelInvoke();
    idMap += 1;
    // Endless play goes round the shipped maps.
    const engine::Resources* res = gameObject().world().resources();
    // If map 30 is the last one shipped, 31 has no script and play resumes at map 1.
    if (!res || !res->LoadText(StageScript::ScriptName(idMap))) idMap = 1;
    currentWave = 1;
    // Cleared before parsing, not after, because FailMap sets it to true when the new map cannot
    // be read.
    nextLevelRequested_ = false;
    ParseMapScript();
}

// Also starts the map: on success the wave numbered currentWave is already launched when this
// returns, so callers set currentWave to 1 beforehand. On failure FailMap has emptied the wave
// list.
bool LoadMap::ParseMapScript() {
    const std::string name = StageScript::ScriptName(idMap);
    listWave.clear();
    const engine::Resources* res = gameObject().world().resources();
    std::optional<std::string> text = res ? res->LoadText(name) : std::nullopt;
    if (!text) {
        FailMap(name + ": no such stage script");
        return false;
    }
    StageScript::Result parsed = StageScript::Parse(*text, name, ScriptLimits());
    if (!parsed.error.empty()) {
        FailMap(parsed.error);
        return false;
    }
    listWave = std::move(parsed.waves);
    idBoss = parsed.idBoss;
    countWave = int32_t(listWave.size());
    NextWave();
    return true;
}

// A map that cannot be read never starts: the player is taken back to the
// level list, and nothing is bought, paid or stored for it.
void LoadMap::FailMap(const std::string& error) {
    engine::Log::Error(error);
    failure = error;
    listWave.clear();
    countWave = 0;
    currentWave = 1;
    idBoss = -1;
    // With countWave 0 and currentWave 1, a later NextWave would see the map as finished (1 > 0)
    // and ask for NEXTLEVEL; the raised flag makes it return instead.
    nextLevelRequested_ = true;
    StopAllRoutines();
    if (GameManager::HasInstance()) GameManager::Instance().ChangeState(ScreenId::SELECTLEVEL);
}

// --------------------------------------------------------------------- waves

void LoadMap::NextWave() {
    // In a map of 3 waves this holds once currentWave reaches 4. The flag lets the state change
    // through a single time, however often NextWave is called after that.
    if (currentWave > countWave) {
        if (nextLevelRequested_) return;
        nextLevelRequested_ = true;
        if (GamePlayManager* gpm = GameManager::Instance().gamePlayManager.Get()) gpm->ChangeState(PlayState::NEXTLEVEL);
        return;
    }
    StartRoutine(RunWave());
}

// A boss takes the place of the map's last wave: with 5 waves and idBoss 0, only wave 5 is a boss
// wave.
bool LoadMap::IsBossWave() const { return currentWave == countWave && idBoss != -1; }

engine::Routine LoadMap::RunWave() {
    if (currentWave < 1 || currentWave > int32_t(listWave.size())) co_return;
    // A debug line: development builds only, so play logs stay quiet.
    if (engine::Log::IsDevelopmentBuild()) engine::Log::Info(std::to_string(currentWave) + "/" + std::to_string(idMap));
    // The geometry helpers and spawn routines read the static copies, so infoWave, cellSize and
    // columns must be set before anything is spawned.
    infoWave = listWave[size_t(currentWave - 1)];
    cellSize = infoWave.Distance;
    isSpawned = false;
    if (GamePlay* play = GameManager::Instance().gamePlay.Get()) {
        if (!infoWave.Unsafe.empty()) play->ShowUnsafeMarks(infoWave.Unsafe);
        if (!infoWave.Safe.empty()) play->ShowSafeMarks(infoWave.Safe);
        play->ShowWaveInfo(infoWave.Title, currentWave);
    }
    // A local copy lives in the routine's own frame, so the loop after the lead-in does not depend
    // on the static infoWave staying unchanged.
    const std::vector<std::vector<InfoEnemy>> groups = infoWave.Groups;
    const std::vector<int32_t> carriers = PickBonusCarriers(infoWave.Count);
    columns = infoWave.Column;
    co_await engine::WaitSeconds(kLeadInSeconds);

    // The return below skips the spawn loop, so entries scripted for the last wave of a boss map
    // are not spawned.
    if (IsBossWave()) {
        isSpawned = false;
        SpawnBoss();
        RestartWaveProgress();
        co_return;
    }
    int32_t ordinal = 0;
    // The default Path holds two empty names, so a wave that sets no path is flown as a formation.
    // A meteor wave is decided first, whatever its Path says.
    const bool pathWave = !infoWave.Path.empty() && !infoWave.Path[0].empty();
    for (const std::vector<InfoEnemy>& group : groups) {
        for (const InfoEnemy& entry : group) {
            // Counts on across groups: after a group of 5, the next group's first entry is 6.
            // Entries skipped below for lack of a template still use up a number.
            ++ordinal;
            if (infoWave.Meteor != -1) {
                StartRoutine(SpawnMeteor(entry, carriers, ordinal));
            } else if (!pathWave) {
                if (entry.Type == EnemyType::Enemy7)
                    StartRoutine(SpawnSpaceEnemy(entry, ordinal, carriers));
                else
                    StartRoutine(SpawnFormationEnemy(entry, ordinal, carriers));
            } else {
                // A negative type would become a huge size_t, so the single comparison covers both
                // ends of the range.
                const size_t index = size_t(entry.Type);
                if (index >= arrEnemy.size()) continue;
                engine::GameObject* obj = TakeObject(&gameObject(), arrEnemy[index]);
                if (!obj) continue;
                // A pooled object may still carry the bonus of its last use, so it is cleared
                // before GiveCarrierBonus may set a new one.
                obj->SendMessage("SetBonus", BulletKind::None);
                obj->SetParent(&gameObject(), true);
                // Zero scale keeps the enemy from being seen while it waits for its launch.
                obj->transform().SetLocalScale({0, 0, 0});
                GiveCarrierBonus(*obj, ordinal, carriers);
                // With paths "a" and "b", Arrow 1 flies "b" and Arrow -1 flies "a"; if the second
                // name is empty, both fly "a".
                const bool second = infoWave.Path.size() > 1 && !infoWave.Path[1].empty() && entry.Arrow != -1;
                const std::string& pathName = second ? infoWave.Path[1] : infoWave.Path[0];
                // A handle, not a pointer, because the enemy may be gone when the routine resumes.
                // It stays empty for an object without an Enemy component, and LaunchPathEnemy
                // then does nothing.
                engine::Handle<Enemy> enemy;
                if (Enemy* e = obj->GetComponent<Enemy>()) enemy = e->HandleAs<Enemy>();
                StartRoutine(LaunchPathEnemy(enemy, pathName, entry, infoWave.Speed, infoWave.Rotation));
            }
        }
    }
    RestartWaveProgress();
}

engine::Routine LoadMap::WaveProgress() {
    // The order of the two waits matters: before the first spawn the field is empty too, and
    // testing it first would end the wave at once.
    co_await engine::WaitUntil([] { return isSpawned; });
    co_await engine::WaitUntil([this] { return FieldClear(); });
    // The boss wave ends with the boss's own death, nowhere else.
    if (idBoss != -1 && currentWave == countWave) co_return;
    // A field cleared while the game is in some other state does not advance the wave until play
    // resumes.
    co_await engine::WaitUntil([] { return GamePlayManager::state == PlayState::PLAY; });
    currentWave += 1;
    // Without a boss, clearing wave 5 of 5 calls NextWave with currentWave 6, which requests the
    // next level. With a boss, the early return above keeps the last wave from getting here.
    if (idBoss == -1 || currentWave <= countWave) NextWave();
}

void LoadMap::RestartWaveProgress() {
    // Two progress routines running together would each add 1 to currentWave and skip a wave.
    if (waveProgress_.IsRunning()) StopRoutine(waveProgress_);
    waveProgress_ = StartRoutine(WaveProgress());
}

namespace {

// Whether anything under `root` can still come on screen; the others are
// named in the log once. The scratch list is empty again on return.
template <class T>
bool AnyCanComeOnScreen(const engine::GameObject& root, std::vector<T*>& scratch) {
    // Stops at the first object that can still appear, so stuck ones behind it are logged only on
    // a later pass. stuckReported keeps the polling in WaveProgress from repeating the warning.
    bool any = false;
    scratch.clear();
    root.GetComponentsInChildren(scratch, false);
    for (T* t : scratch) {
        if (t->CanComeOnScreen()) {
            any = true;
            break;
        }
        if (!t->stuckReported) {
            t->stuckReported = true;
            engine::Log::Warning(t->gameObject().name() + " cannot come on screen; its wave goes on without it");
        }
    }
    scratch.clear();
    return any;
}

}  // namespace

// Only what can still come on screen holds the wave open; anything parked
// for good (a template that never answers its start message, a flight that
// ended outside) is left out.
bool LoadMap::FieldClear() {
    // Meteors hang under their own parent and need a second search; if that parent is missing,
    // only the enemies decide.
    if (AnyCanComeOnScreen(gameObject(), scratchEnemies_)) return false;
    const engine::GameObject* meteors = trnThienThach.Get();
    return !meteors || !AnyCanComeOnScreen(*meteors, scratchMeteors_);
}

// Bonus {0, 4, 0, 1, 2, 3} draws 0 to 4 numbers, the integer Range excluding its upper bound.
// Numbers are drawn independently, so duplicates can leave fewer distinct carriers than draws.
std::vector<int32_t> LoadMap::PickBonusCarriers(int32_t count) {
    std::vector<int32_t> carriers;
    const std::vector<int32_t>& b = infoWave.Bonus;
    if (count <= 0 || b.size() < 2) return carriers;
    const int k = engine::Random::Range(b[0], b[1] + 1);
    for (int i = 0; i < k; ++i) carriers.push_back(engine::Random::Range(0, count));
    return carriers;
}

void LoadMap::GiveCarrierBonus(engine::GameObject& obj, int32_t ordinal, const std::vector<int32_t>& carriers) const {
    if (std::find(carriers.begin(), carriers.end(), ordinal) == carriers.end()) return;
    const std::vector<int32_t>& b = infoWave.Bonus;
    // The first two elements are the carrier counts, so a list shorter than 3 names no kinds. With
    // {0, 4, 0, 1, 2, 3}, r runs from 2 to 5 and picks a kind from 0 to 3.
    if (b.size() < 3) return;
    const int r = engine::Random::Range(2, int(b.size()));
    obj.SendMessage("SetBonus", static_cast<BulletKind>(b[size_t(r)]));
}

// Returns null when the template does not resolve or cannot be instantiated, so callers must
// check. A null holder only skips the pool.
engine::GameObject* LoadMap::TakeObject(engine::GameObject* holder, const engine::ObjectHandle& templ) {
    const engine::GameObject* source = templ.Get();
    if (!source) return nullptr;
    if (holder)
        if (engine::GameObject* pooled = TakePooled(*holder, source->name())) return pooled;
    engine::GameObject* made = gameObject().world().Instantiate(*source);
    // TakePooled matches by exact name, so a new object must bear the template's name to be found
    // for reuse later.
    if (made) made->SetName(source->name());
    return made;
}

// ------------------------------------------------------------ spawn routines

engine::Routine LoadMap::SpawnFormationEnemy(InfoEnemy info, int32_t ordinal, std::vector<int32_t> carriers) {
    // Read before the wait, since infoWave may hold another wave's record once the delay is over.
    const int32_t pathType = infoWave.Type;
    const float flightTime = infoWave.Time;
    const engine::Vec3 startPoint{infoWave.Start.x, infoWave.Start.y, 0};
    co_await engine::WaitSeconds(info.Delay);

    std::vector<engine::Vec3> entryPath;
    switch (pathType) {
        case 0: entryPath = MakeSidePath(startPoint, info); break;
        case 1: entryPath = MakeCurvePath(startPoint, info); break;
        case 2: entryPath = MakeDropPath(info.dx, info.dy, startPoint); break;
        default: entryPath = MakeRowPath(info.dx, info.dy); break;
    }
    const size_t index = size_t(info.Type);
    if (index >= arrEnemy.size()) co_return;
    engine::GameObject* obj = TakeObject(&gameObject(), arrEnemy[index]);
    if (!obj) co_return;
    obj->SendMessage("SetBonus", BulletKind::None);
    obj->SetParent(&gameObject(), true);
    GiveCarrierBonus(*obj, ordinal, carriers);
    obj->transform().SetLocalScale({1, 1, 1});
    // Placed on the first waypoint before Init, so a reused object does not start from where it
    // last was. front() is valid because every path builder returns at least two points.
    obj->transform().SetLocalPosition(entryPath.front());
    EnemyInitTable table;
    table.path = std::move(entryPath);
    table.info = info;
    table.time = flightTime;
    obj->SendMessage("Init", table);
    // Raised only once an enemy really stands on the field; the early exits above leave it as it
    // was.
    isSpawned = true;
}

engine::Routine LoadMap::SpawnSpaceEnemy(InfoEnemy info, int32_t ordinal, std::vector<int32_t> carriers) {
    const size_t index = size_t(info.Type);
    if (index >= arrEnemy.size() || !arrEnemy[index].Get()) co_return;
    const engine::GameObject& source = *arrEnemy[index].Get();
    // Unlike the formation and meteor routines, this one makes its object before the delay and
    // never takes it from the pool; awaitingEntry marks it as still due while it sits parked.
    engine::GameObject* made = gameObject().world().Instantiate(source);
    if (!made) co_return;
    made->SetName(source.name());
    made->transform().SetLocalScale({0, 0, 0});
    made->SetParent(&gameObject(), true);
    // A world position, set after the reparenting so that the parent change cannot affect where it
    // ends up.
    made->transform().SetPosition(kParkedPosition);
    made->SendMessage("SetBonus", BulletKind::None);
    if (Enemy* e = made->GetComponent<Enemy>()) e->awaitingEntry = true;
    // The object can be destroyed during the delay, so it is looked up again through its handle
    // afterwards.
    const engine::ObjectHandle handle = made->handle();
    co_await engine::WaitSeconds(info.Delay);
    engine::GameObject* obj = handle.Get();
    if (!obj) co_return;
    // From here on the space enemy brings itself on, or nothing does.
    if (Enemy* e = obj->GetComponent<Enemy>()) e->awaitingEntry = false;
    obj->SendMessage("InitSpace", info);
    GiveCarrierBonus(*obj, ordinal, carriers);
    isSpawned = true;
}

engine::Routine LoadMap::SpawnMeteor(InfoEnemy info, std::vector<int32_t> carriers, int32_t ordinal) {
    const size_t index = size_t(info.Type);
    if (index >= arrThienThach.size()) co_return;
    const engine::ObjectHandle templ = arrThienThach[index];
    co_await engine::WaitSeconds(info.Delay);
    engine::GameObject* obj = TakeObject(trnThienThach.Get(), templ);
    if (!obj) co_return;
    obj->SendMessage("SetBonus", BulletKind::None);
    obj->SetParent(trnThienThach.Get(), true);
    GiveCarrierBonus(*obj, ordinal, carriers);
    isSpawned = true;
    obj->transform().SetLocalScale({1, 1, 1});
    engine::Vec3 at = MeteorPosition(float(info.dx), float(info.dy), -1);
    // Side 1 leaves the meteor at its grid x, 2 moves it 12 to the right, other values 12 to the
    // left: a grid x of 1 becomes 1, 13 or -11.
    if (infoWave.Meteor == 2)
        at.x += kMeteorSideShift;
    else if (infoWave.Meteor != 1)
        at.x -= kMeteorSideShift;
    obj->transform().SetLocalPosition(at);
    obj->SendMessage("Init", info);
}

engine::Routine LoadMap::LaunchPathEnemy(engine::Handle<Enemy> enemy, std::string pathName, InfoEnemy info,
                                         float speed, bool rotation) {
    // Blanks around a name in the script would otherwise reach StartOnPath as part of it.
    pathName = Trimmed(pathName);
    if (Enemy* e = enemy.Get()) e->gameObject().transform().SetPosition(kParkedPosition);
    co_await engine::WaitSeconds(0);
    // Resolved afresh after the wait. The entry's Delay is not waited for here; it is passed on
    // inside info.
    if (Enemy* e = enemy.Get()) e->StartOnPath(pathName, info, speed, rotation);
}

// ---------------------------------------------------------------------- boss

void LoadMap::SpawnBoss() {
    // Covers no boss (-1), an index beyond the table and an empty slot; the handle in boss then
    // stays as it was.
    if (idBoss < 0 || size_t(idBoss) >= arrBoss.size() || !arrBoss[size_t(idBoss)].Get()) return;
    const engine::GameObject& source = *arrBoss[size_t(idBoss)].Get();
    engine::GameObject* made = gameObject().world().Instantiate(source);
    if (!made) return;
    boss = made->handle();
    made->SendMessage("Init");
    made->SetName(source.name());
    made->SetParent(&gameObject(), true);
    // The parent is set first because the tween below works in local space, taking the boss from
    // world y 8 to local y -5 in 3 seconds.
    made->transform().SetPosition(kBossStart);
    // The tween belongs to the world, not to this component, and may complete after the component
    // is gone, so the callback holds a handle instead of this.
    const engine::Handle<LoadMap> self = HandleAs<LoadMap>();
    gameObject().world().tweens().LocalMoveY(made, kBossArrivalY, kBossEntrySeconds).OnComplete([self] {
        if (LoadMap* map = self.Get()) map->OnBossArrived();
    });
}

void LoadMap::OnBossArrived() {
    if (engine::GameObject* b = boss.Get()) b->SendMessage("StartFight");
}

// ------------------------------------------------------------------ geometry

engine::Vec3 LoadMap::SlotPosition(float column, float row, float scale) {
    // A scale of -1 stands for the running wave's cellSize. With 7 columns and a cell of 0.8,
    // column 3, row 2 gives x = (3 - 3.5) * 0.8 = -0.4 and y = -1.6.
    const float s = scale == -1 ? cellSize : scale;
    return {(column - static_cast<float>(columns) * 0.5f) * s, -row * s, 0};
}

engine::Vec3 LoadMap::MeteorPosition(float column, float row, float scale) {
    const float s = scale == -1 ? cellSize : scale;
    // Differs from SlotPosition: the half is an integer (7 / 2 = 3), x is not scaled, and rows go
    // upwards. With a scale of 0.8, column 5, row 2 gives (2, 1.6).
    return {column - static_cast<float>(columns / 2), s * row, 0};
}

std::vector<engine::Vec3> LoadMap::MakeSidePath(engine::Vec3 start, const InfoEnemy& info) const {
    const engine::Vec3 t = SlotPosition(float(info.dx), float(info.dy), cellSize);
    // Subtracting the object's present position, sway included, makes the start relative to it.
    // With the object at the origin, start (5, 2), Arrow -1 and slot (-0.4, -1.6), the path is
    // (-5, 2), (-3, 2), (-3, -1.6), (-0.4, -1.6).
    const engine::Vec3 d = start - gameObject().transform().position();
    const float arrow = float(info.Arrow);
    return {{d.x * arrow, d.y, 0}, {3 * arrow, d.y, 0}, {3 * arrow, t.y, 0}, t};
}

std::vector<engine::Vec3> LoadMap::MakeCurvePath(engine::Vec3 start, const InfoEnemy& info) {
    const engine::Vec3 t = SlotPosition(float(info.dx), float(info.dy), cellSize);
    engine::Vec3 p = start;
    if (info.Arrow == -1) p.x = -p.x;
    // Waypoints are set in tenths of the way from start to slot. From (5, 6) to (0, -4) with Arrow
    // 1 the steps are -0.5 and -1, giving (5, 6), (4, 9), (2.5, 6), (1.5, 5), (0.5, 2), (0.25, 0),
    // (0, -4): a climb first, then the descent.
    const float sx = (t.x - p.x) / 10;
    const float sy = (t.y - p.y) / 10;
    return {p,
            {p.x + 2 * sx, p.y - 3 * sy, p.z},
            {p.x + 5 * sx, p.y, p.z},
            {p.x + 7 * sx, p.y + sy, p.z},
            {t.x - sx, t.y - 6 * sy, t.z},
            {t.x - 0.5f * sx, t.y - 4 * sy, t.z},
            t};
}

std::vector<engine::Vec3> LoadMap::MakeDropPath(int32_t column, int32_t row, engine::Vec3 start) {
    const engine::Vec3 t = SlotPosition(float(column), float(row), cellSize);
    engine::Vec3 p = start;
    // The column, not Arrow, picks the side here: with 8 columns, 4 and up start from the mirrored
    // x.
    if (column >= columns / 2) p.x = -p.x;
    const float sx = (t.x - p.x) / 10;
    const float sy = (t.y - p.y) / 10;
    // Ten steps of sx reach the slot's x, so the last three points form a vertical drop: from (5,
    // 6) to (0, -4) they are (0, 0), (0, -2) and (0, -4).
    return {p,
            {p.x + 2 * sx, p.y - 3 * sy, p.z},
            {p.x + 5 * sx, p.y, p.z},
            {p.x + 7 * sx, p.y + 3 * sy, p.z},
            {p.x + 10 * sx, p.y + 6 * sy, p.z},
            {p.x + 10 * sx, p.y + 8 * sy, p.z},
            t};
}

std::vector<engine::Vec3> LoadMap::MakeRowPath(int32_t column, int32_t row) {
    const engine::Vec3 t = SlotPosition(float(column), float(row), cellSize);
    engine::Vec3 first;
    // Enemies come in level along their row from the nearer side, starting 3 cells outside the
    // grid. With 7 columns and a cell of 0.8, column 3 starts at x = -2.8 - 2.4 = -5.2, column 6
    // at 2 + 2.4 = 4.4.
    if (static_cast<float>(columns) * 0.5f >= static_cast<float>(column)) {
        first = SlotPosition(0, float(row), cellSize);
        first.x -= 3 * cellSize;
    } else {
        first = SlotPosition(float(columns - 1), float(row), cellSize);
        first.x += 3 * cellSize;
    }
    return {first, t};
}

// ---------------------------------------------------------- sway and boosts

// One chain of sway moves per stage object: a restart keeps the one that runs.
void LoadMap::Move(bool toLeft) {
    // The finishing tween may still count as active inside its own callback, so swayChaining_ lets
    // that one call through. It is cleared at once, so an outside call such as Init's cannot start
    // a second chain.
    if (sway_.active() && !swayChaining_) return;
    swayChaining_ = false;
    const engine::Handle<LoadMap> self = HandleAs<LoadMap>();
    sway_ = gameObject()
                .world()
                .tweens()
                .MoveX(&gameObject(), toLeft ? -moveDistance : moveDistance, kSwaySeconds)
                .SetEase(engine::Ease::OutQuad)
                .OnComplete([self, toLeft] {
                    if (LoadMap* map = self.Get()) {
                        map->swayChaining_ = true;
                        map->Move(!toLeft);
                    }
                });
}

void LoadMap::ApplyPurchasedBoosts() {
    ApplyBoost(ShopItemType::Bullet1, BulletKind::Bullet1);
    ApplyBoost(ShopItemType::Bullet2, BulletKind::Bullet2);
    ApplyBoost(ShopItemType::Bullet3, BulletKind::Bullet3);
    ApplyBoost(ShopItemType::BulletAll, BulletKind::BulletAll);
    ApplyBoost(ShopItemType::Upgrade, BulletKind::Power);
    ApplyBoost(ShopItemType::Rocket, BulletKind::None);
}

void LoadMap::ApplyBoost(ShopItemType item, BulletKind bonus) {
    engine::Preferences* prefs = gameObject().world().preferences();
    if (!prefs || !ShopStock::Key(item)) return;
    const int32_t n = ShopStock::Owned(*prefs, item);
    // None is not a bonus here but marks the rocket item, whose count goes straight to the manager
    // instead of falling as drops.
    if (bonus == BulletKind::None) {
        if (GamePlayManager* gpm = GameManager::Instance().gamePlayManager.Get()) gpm->SetRocket(n);
    } else {
        for (int32_t i = 0; i < n; ++i) {
            const float x = engine::Random::Range(-3.2f, 3.2f);
            // Above 6.4, the top of the default portrait view, so the drops start out of sight.
            const float y = engine::Random::Range(6.8f, 7.5f);
            EnemyManager* manager = EnemyManager::Instance();
            if (!manager) break;
            if (Item* drop = manager->SpawnDrop({ItemType::BonusBullet})) drop->Init(engine::Vec3{x, y, 0}, bonus);
        }
    }
    // The purchase is used up by this stage; without the reset the next Init would hand it out
    // again.
    ShopStock::SetOwned(*prefs, item, 0);
}

}  // namespace game
