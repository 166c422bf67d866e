/*
 * Shows the timed signs of a wave and clears the field after a boss. ShowMarks and ShowWaveInfo
 * set up their images and texts at once, then each starts a routine that waits for LoadingDone
 * before its own timer counts, so no sign runs out behind the loading screen. Marks are kept under
 * their parent object and reused by later calls. ClearField stands apart from these timers and
 * works directly on the bullet pool and the enemy manager's children.
 */
#include "shell/screens/game_play.h"

#include <cctype>

#include "engine/camera.h"
#include "engine/game_object.h"
#include "engine/ui_image.h"
#include "engine/ui_rect.h"
#include "engine/ui_text.h"
#include "engine/world.h"
#include "bullets/qev_object_pool.h"
#include "enemies/enemy_manager.h"
#include "enemies/item.h"
#include "shell/game_manager.h"
#include "shell/game_play_manager.h"
#include "shell/screens/loading_manager.h"
#include "stage/load_map.h"

namespace game {

namespace {

std::string Upper(std::string s) {
    // The cast matters: toupper is undefined for negative values, which a plain char can hold for
    // non-ASCII bytes.
    for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Puts the mark's pivot on a screen point, whatever its anchors say.
void PlaceAtScreenPoint(engine::GameObject& mark, engine::Vec2 screen) {
    const engine::UiRect* r = mark.GetComponent<engine::UiRect>();
    engine::GameObject* parent = mark.parent();
    if (!r || !parent) return;
    engine::UiFrame f = engine::UiRect::FrameOf(*parent);
    // A zero scale cannot be divided out below, so the mark stays where it is.
    if (f.scale.x == 0 || f.scale.y == 0) return;
    // Undoes the parent's frame to get from screen to parent units: screen x 500 with offset 100
    // and scale 2 gives 200.
    engine::Vec2 local{(screen.x - f.offset.x) / f.scale.x, (screen.y - f.offset.y) / f.scale.y};
    const engine::Rect& p = f.rect;
    engine::Vec2 aMin{p.x + r->anchorMin().x * p.width, p.y + r->anchorMin().y * p.height};
    engine::Vec2 aMax{p.x + r->anchorMax().x * p.width, p.y + r->anchorMax().y * p.height};
    // Where anchors and anchored position alone put the pivot; the local position set below is the
    // rest of the way. In a parent with x 0 and width 400, anchors at 0.5 and an anchored x of 10
    // give 210, so a target of 200 needs a local x of -10.
    engine::Vec2 pivotAt{aMin.x + (aMax.x - aMin.x) * r->pivot().x + r->anchoredPosition().x,
                         aMin.y + (aMax.y - aMin.y) * r->pivot().y + r->anchoredPosition().y};
    engine::Vec3 lp = mark.transform().localPosition();
    mark.transform().SetLocalPosition({local.x - pivotAt.x, local.y - pivotAt.y, lp.z});
}

}  // namespace

void GamePlay::Describe(engine::Schema& s) {
    s.Field("gamePlayManager", &GamePlay::gamePlayManager)
        .Field("trnsSafe", &GamePlay::trnsSafe)
        .Field("trnsUnSafe", &GamePlay::trnsUnSafe)
        .Field("imgSafe", &GamePlay::imgSafe)
        .Field("imgUnSafe", &GamePlay::imgUnSafe)
        .Field("loadingManager", &GamePlay::loadingManager)
        .Field("trnThienThach", &GamePlay::trnThienThach)
        .Field("txtInfo", &GamePlay::txtInfo)
        .Field("txtWave", &GamePlay::txtWave);
}

void GamePlay::Awake() {
    gameObject().SetActive(false);
    if (GamePlayManager* gpm = GameManager::Instance().gamePlayManager.Get()) gpm->ChangeState(PlayState::LOADING);
}

bool GamePlay::LoadingDone() const {
    LoadingManager* lm = loadingManager.Get();
    // A missing loading manager counts as done, otherwise the routines waiting on this would never
    // go on.
    return !lm || !lm->gameObject().activeSelf();
}

void GamePlay::ShowSafeMarks(std::span<const engine::Vec3> positions) {
    ShowMarks(trnsSafe.Get(), imgSafe.Get(), positions);
}

void GamePlay::ShowUnsafeMarks(std::span<const engine::Vec3> positions) {
    ShowMarks(trnsUnSafe.Get(), imgUnSafe.Get(), positions);
}

void GamePlay::ShowMarks(engine::GameObject* parent, engine::UiImage* templ, std::span<const engine::Vec3> positions) {
    if (!parent) return;
    engine::World& world = gameObject().world();
    engine::Camera* cam = engine::Camera::main(world);
    // Counted before the loop, because copies made in it become children too. With 2 children and
    // 3 positions, the first two marks are reused and the third is a new copy. Children beyond the
    // number of positions are left as they are.
    const int count = parent->childCount();
    for (size_t i = 0; i < positions.size(); ++i) {
        engine::UiImage* image = nullptr;
        if (int(i) < count) {
            if (engine::GameObject* child = parent->GetChild(int(i))) image = child->GetComponent<engine::UiImage>();
        } else if (templ) {
            engine::GameObject* copy = world.Instantiate(templ->gameObject(), parent);
            copy->transform().SetLocalScale({1, 1, 1});
            image = copy->GetComponent<engine::UiImage>();
        }
        // A child without an image, or no template to copy, costs only this position; the others
        // still get their marks.
        if (!image) continue;
        if (cam) {
            engine::Vec3 sp = cam->WorldToScreenPoint(positions[i]);
            PlaceAtScreenPoint(image->gameObject(), {sp.x, sp.y});
        }
        image->SetEnabled(true);
        StartRoutine(BlinkMarkRoutine(image->HandleAs<engine::UiImage>()));
    }
}

// Blinks one mark and leaves it hidden. After loading it is lit for 0.3 s, then odd counts hide it
// and even counts show it; count 10 hides it for good. That makes ten waits of 0.3 s, about 3 s in
// all, with five lit phases. The handle is read again after each wait, as the image may be
// destroyed in between.
engine::Routine GamePlay::BlinkMarkRoutine(engine::Handle<engine::UiImage> image) {
    co_await engine::WaitUntil([this] { return LoadingDone(); });
    int counter = 0;
    if (engine::UiImage* img = image.Get()) img->SetEnabled(true);
    co_await engine::WaitSeconds(kBlinkSeconds);
    for (;;) {
        ++counter;
        engine::UiImage* img = image.Get();
        if (counter > 9) {
            if (img) img->SetEnabled(false);
            co_return;
        }
        if (img) img->SetEnabled(counter % 2 == 0);
        co_await engine::WaitSeconds(kBlinkSeconds);
    }
}

void GamePlay::ShowWaveInfo(const std::string& title, int32_t wave) {
    engine::UiText* info = txtInfo.Get();
    if (info) {
        info->SetEnabled(!GameManager::Instance().isEndless);
        // Wave 3 of 10 reads "WAVE 3/10". The text is written in endless play too, where the line
        // above keeps it hidden.
        info->SetText(Upper("Wave " + std::to_string(wave) + "/" + std::to_string(LoadMap::countWave)));
    }
    if (engine::UiText* t = txtWave.Get()) t->SetText(Upper(title));
    StartRoutine(ClearWaveInfoRoutine());
}

// Empties both lines but leaves their enabled state alone, which ShowWaveInfo sets for the wave
// counter on its next call.
engine::Routine GamePlay::ClearWaveInfoRoutine() {
    co_await engine::WaitUntil([this] { return LoadingDone(); });
    co_await engine::WaitSeconds(kBannerSeconds);
    if (engine::UiText* t = txtInfo.Get()) t->SetText({});
    if (engine::UiText* t = txtWave.Get()) t->SetText({});
}

void GamePlay::ClearField() {
    // An idBoss of -1 means the map has no boss, so its last wave leaves the bullets alone.
    const bool bossWave = LoadMap::currentWave == LoadMap::countWave && LoadMap::idBoss != -1;
    if (bossWave) {
        if (QevObjectPool* pool = QevObjectPool::InstanceIfAny()) {
            engine::GameObject& holder = pool->gameObject();
            // Deactivating keeps the bullets as children of the holder, so they stay in the pool
            // for reuse.
            for (int i = 0, n = holder.childCount(); i < n; ++i)
                if (engine::GameObject* child = holder.GetChild(i)) child->SetActive(false);
        }
    }
    EnemyManager* manager = EnemyManager::Instance();
    if (!manager) return;
    items_.clear();
    manager->gameObject().GetComponentsInChildren(items_);
    static constexpr ItemType kPickups[] = {ItemType::BonusBullet, ItemType::DuiGa,   ItemType::Gold,
                                            ItemType::Silver,      ItemType::ThitGa1, ItemType::ThitGa2};
    // Despawning reorders siblings, so work from the list taken first.
    for (Item* item : items_)
        if (item->gameObject().activeInHierarchy() && !item->IsKindOf(kPickups)) item->DespawnSelf();
    // Drops the raw pointers, which may not outlive this call, while the vector keeps its capacity
    // for the next.
    items_.clear();
}

}  // namespace game
