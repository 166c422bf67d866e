/*
 * Makes the items that enemies leave behind and drives random laying and diving with two timers
 * that re-arm themselves. A drop request passes through SpawnDrop's roll, then TemplateOf, then
 * SpawnItemOfKind, which gets the object from ComponentExtensions. A declined roll, a kind without
 * a template and a failed spawn all come back as a null Item, so callers must test the result. The
 * timers look the stage runner up again on each tick, so a tick without a stage does nothing but
 * re-arm.
 */
#include "enemies/enemy_manager.h"

#include "enemies/enemy.h"
#include "enemies/item.h"
#include "enemies/play_field.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/schema.h"
#include "engine/sprite_renderer.h"
#include "engine/world.h"
#include "shell/scene_singleton.h"
#include "stage/load_map.h"
#include "ui/component_extensions.h"

namespace game {

namespace {
// A static inside a function is built on first use, so no other file's start-up order matters.
SceneSingleton<EnemyManager>& Last() {
    static SceneSingleton<EnemyManager> last;
    return last;
}
}  // namespace

void EnemyManager::Describe(engine::Schema& s) {
    s.Field("spriteItems", &EnemyManager::spriteItems)
        .Field("spriteBullets", &EnemyManager::spriteBullets)
        .Field("spriteEffBullet", &EnemyManager::spriteEffBullet)
        .Field("audioBonus", &EnemyManager::audioBonus)
        .Field("spriteEggBreak", &EnemyManager::spriteEggBreak)
        .Field("goBonus", &EnemyManager::goBonus)
        .Field("goTrung", &EnemyManager::goTrung)
        .Field("goDuiGa", &EnemyManager::goDuiGa)
        .Field("goShit", &EnemyManager::goShit)
        .Field("goGold", &EnemyManager::goGold)
        .Field("goSilver", &EnemyManager::goSilver)
        .Field("goThitGa1", &EnemyManager::goThitGa1)
        .Field("goThitGa2", &EnemyManager::goThitGa2)
        .Field("goBulletEnemy9", &EnemyManager::goBulletEnemy9)
        .Field("goHamberger", &EnemyManager::goHamberger)
        .Field("effEnemyDie", &EnemyManager::effEnemyDie)
        .Field("effBullet", &EnemyManager::effBullet)
        .Field("effBoss", &EnemyManager::effBoss);
    s.Message("LayTick", &EnemyManager::LayTick).Message("DiveTick", &EnemyManager::DiveTick);
}

EnemyManager* EnemyManager::Instance() { return Last().Get(); }

void EnemyManager::Awake() { Last().Set(this); }

void EnemyManager::OnDestroy() {
    // If a newer manager has already registered itself, destroying the older one must not clear
    // the newer one's entry.
    if (Last().Is(this)) Last().Clear();
}

void EnemyManager::Start() { StartRoutine(StartTimers()); }

LoadMap* EnemyManager::StageRunner() { return PlayField::Stage(); }

engine::Routine EnemyManager::StartTimers() {
    co_await engine::WaitSeconds(kTimerLeadIn);
    // With the 3 second lead-in, the first lay tick falls 3 to 5 seconds after Start.
    Invoke("LayTick", [this] { LayTick(); }, engine::Random::Range(0.0f, 2.0f));
}

void EnemyManager::LayTick() {
    candidates_.clear();
    if (LoadMap* stage = StageRunner()) stage->gameObject().GetComponentsInChildren(candidates_);
    if (!candidates_.empty()) {
        // The integer Range leaves out its upper end, so the index stays below size(); the empty
        // check above keeps the range from being 0 to 0.
        Enemy* picked = candidates_[size_t(engine::Random::Range(0, int(candidates_.size())))];
        // An inactive pick is not drawn again; the tick passes without an egg or other item.
        if (picked->gameObject().activeInHierarchy()) picked->gameObject().SendMessage("LayItem");
    }
    // Emptied so that no raw Enemy pointer is kept between ticks, when its enemy may be destroyed.
    candidates_.clear();
    Invoke("LayTick", [this] { LayTick(); }, engine::Random::Range(0.0f, 3.0f));
    // One dive timer for the manager's life, however many lay ticks follow.
    if (!diveArmed_) {
        // The first dive tick comes 1 to 3 seconds after the first lay tick, so 4 to 8 seconds
        // after Start.
        diveArmed_ = true;
        Invoke("DiveTick", [this] { DiveTick(); }, engine::Random::Range(1.0f, 3.0f));
    }
}

void EnemyManager::DiveTick() {
    if (LoadMap* stage = StageRunner()) {
        engine::GameObject& root = stage->gameObject();
        if (root.childCount() > 0) {
            // Draws from the direct children, active or not, whereas LayTick gathers Enemy
            // components. An inactive child or a map below 4 wastes the tick, and the timer goes
            // on.
            engine::GameObject* child = root.GetChild(engine::Random::Range(0, root.childCount()));
            if (child && child->activeInHierarchy() && LoadMap::idMap >= 4) child->SendMessage("Dive");
        }
    }
    Invoke("DiveTick", [this] { DiveTick(); }, engine::Random::Range(1.0f, 4.0f));
}

// The bounds are strict and z is ignored: x = 3.9 is on the field, x = 4 is not. Enemies are
// judged by their centre point, so one half over the edge may already be out of reach of hits.
bool EnemyManager::IsOnScreen(engine::Vec3 p) {
    return -kFieldHalfWidth < p.x && p.x < kFieldHalfWidth && -kFieldHalfHeight < p.y && p.y < kFieldHalfHeight;
}

bool EnemyManager::AlwaysDrop() const {
    if (LoadMap::idMap > 3) return false;
    // A live stage runner decides by itself; the static wave counters are consulted only when
    // there is none.
    if (LoadMap* stage = StageRunner()) return stage->IsBossWave();
    return LoadMap::currentWave == LoadMap::countWave && LoadMap::idBoss != -1;
}

engine::ObjectHandle EnemyManager::TemplateOf(ItemType kind) const {
    switch (kind) {
        case ItemType::Trung: return goTrung;
        case ItemType::DuiGa: return goDuiGa;
        case ItemType::Shit: return goShit;
        case ItemType::BonusBullet: return goBonus;
        case ItemType::Gold: return goGold;
        case ItemType::Silver: return goSilver;
        case ItemType::ThitGa1: return goThitGa1;
        case ItemType::ThitGa2: return goThitGa2;
        case ItemType::BulletEnemy9: return goBulletEnemy9;
        case ItemType::Hamberger: return goHamberger;
        default: return {};
    }
}

Item* EnemyManager::SpawnDrop(std::span<const ItemType> kinds) {
    // Needed before the roll, which reads kinds[0].
    if (kinds.empty()) return nullptr;
    // Only the first kind is tested for the exemption. For three ordinary kinds, half the requests
    // are declined and each kind comes up in 1 of 6; when AlwaysDrop holds it is 1 of 3. The coin
    // is tossed last, so exempt requests use up no random number for it.
    if (!AlwaysDrop() && kinds[0] != ItemType::BonusBullet && engine::Random::Range(0, 2) == 0) return nullptr;
    const ItemType kind = kinds[size_t(engine::Random::Range(0, int(kinds.size())))];
    engine::ObjectHandle itemTemplate = TemplateOf(kind);
    // A kind with no template (BulletSpace, a stray value) makes nothing.
    if (!itemTemplate.Get()) return nullptr;
    Item* item = SpawnItemOfKind(kind, itemTemplate);
    if (!item) return nullptr;
    // SpawnItemOfKind leaves activation to its caller, so it is done here, before the caller's
    // Init places the item.
    item->gameObject().SetActive(true);
    item->typeItem = kind;
    return item;
}

// Makes exactly the kind asked for, with no roll. The space enemy calls it directly for its shots,
// passing its own template because TemplateOf has none for BulletSpace.
Item* EnemyManager::SpawnItemOfKind(ItemType kind, engine::ObjectHandle itemTemplate) {
    engine::GameObject* source = itemTemplate.Get();
    if (!source) return nullptr;
    engine::GameObject* o = ComponentExtensions::SpawnItem(&gameObject(), source);
    if (!o) return nullptr;
    Item* item = o->GetComponent<Item>();
    if (!item) {
        engine::Log::Error("[EnemyManager] template '" + source->name() + "' has no Item component");
        // Handed back at once, so a wrong template leaves no stray object under the manager.
        ComponentExtensions::Despawn(o);
        return nullptr;
    }
    item->typeItem = kind;
    return item;
}

// Goes to the world directly instead of through ComponentExtensions::SpawnItem. The null result
// also covers a copy without an Item.
Item* EnemyManager::InstantiateItem(engine::ObjectHandle itemTemplate) {
    engine::GameObject* source = itemTemplate.Get();
    if (!source) return nullptr;
    engine::GameObject* copy = gameObject().world().Instantiate(*source);
    if (!copy) return nullptr;
    copy->SetParent(&gameObject(), true);
    return copy->GetComponent<Item>();
}

Enemy* EnemyManager::SpawnBasicEnemy() {
    LoadMap* stage = StageRunner();
    engine::GameObject* source = stage && !stage->arrEnemy.empty() ? stage->arrEnemy[0].Get() : nullptr;
    // Checked on the template before copying, so a bad one costs no object; the copy's own Enemy
    // is then used without a test.
    Enemy* plain = source ? source->GetComponent<Enemy>() : nullptr;
    if (!plain) {
        engine::Log::Error("[EnemyManager] the stage's first enemy template is missing or is not an Enemy");
        return nullptr;
    }
    engine::GameObject* copy = gameObject().world().Instantiate(*source);
    if (!copy) return nullptr;
    copy->SetName(source->name());
    Enemy* enemy = copy->GetComponent<Enemy>();
    // The space enemy sends this copy no Init, so its health is set here and not from a script
    // entry.
    enemy->Health = 10;
    copy->SetParent(&stage->gameObject(), true);
    return enemy;
}

// Bypasses SpawnDrop and its roll, so chance never declines an egg.
Item* EnemyManager::SpawnEgg(engine::Vec3 position) {
    engine::GameObject* source = goTrung.Get();
    if (!source) return nullptr;
    engine::GameObject* o = ComponentExtensions::SpawnItem(&gameObject(), source);
    Item* egg = o ? o->GetComponent<Item>() : nullptr;
    if (!egg) return nullptr;
    if (!spriteItems.empty())
        if (auto* sr = o->GetComponent<engine::SpriteRenderer>()) sr->SetSprite(spriteItems[0]);
    // Sideways at most 0.3 against 1 down, which is under 17 degrees from vertical. Normalizing
    // leaves the speed to moveSpeed alone.
    egg->moveDirection = engine::Vec3{engine::Random::Range(-0.3f, 0.3f), -1, 0}.Normalized();
    o->transform().SetPosition(position);
    egg->moveSpeed = engine::Random::Range(0.5f, 2.0f);
    egg->typeItem = ItemType::Trung;
    return egg;
}

}  // namespace game
