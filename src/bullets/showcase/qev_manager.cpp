/*
 * The title object's active state doubles as the play state, so no separate flag has to be kept in
 * step. A press while the title shows runs BeginPlay, which resets the score, hides the title and
 * makes the player; GameOver saves the score and shows the title again. Awake also sets which
 * bullet layers may collide.
 */
#include "bullets/showcase/qev_manager.h"

#include "bullets/qev_util.h"
#include "bullets/showcase/qev_score.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/physics2d.h"
#include "engine/transform.h"
#include "engine/world.h"

namespace game {

namespace {
// The demo's bullets of one side never meet each other, so thousands of
// them cost nothing among themselves.
constexpr int kEnemyBulletLayer = 8;
constexpr int kPlayerBulletLayer = 9;
}  // namespace

void QevManager::Describe(engine::Schema& s) {
    s.Field("_ScaleToFit", &QevManager::ScaleToFit)
        .Field("_PlayerTemplate", &QevManager::PlayerTemplate)
        .Field("_GoTitle", &QevManager::GoTitle)
        .Field("_GoLetterBox", &QevManager::GoLetterBox)
        .Field("_Score", &QevManager::Score);
}

QevManager* QevManager::Find() {
    engine::World* world = engine::World::CurrentOrNull();
    // Searches the world on each call and gives null when there is no world or no manager, so
    // callers must check, and keep a handle if they ask often.
    return world ? world->FindObjectOfType<QevManager>() : nullptr;
}

void QevManager::Awake() {
    engine::Physics2D& physics = gameObject().world().physics();
    physics.SetLayerCollision(kEnemyBulletLayer, kEnemyBulletLayer, false);
    physics.SetLayerCollision(kPlayerBulletLayer, kPlayerBulletLayer, false);
    // Bullets of opposite sides pass through each other as well; collisions with other layers are
    // not changed here.
    physics.SetLayerCollision(kEnemyBulletLayer, kPlayerBulletLayer, false);
}

void QevManager::Start() {
    if (engine::GameObject* box = GoLetterBox.Get()) {
        box->SetActive(!ScaleToFit);
    } else {
        engine::Log::Warning("[" + gameObject().name() + "] QevManager has no _GoLetterBox");
    }
}

bool QevManager::IsPlaying() const {
    const engine::GameObject* title = GoTitle.Get();
    // Without a title object play counts as under way at all times: the press in Update then does
    // nothing, and GameOver makes the next player straight away.
    return !title || !title->activeSelf();
}

void QevManager::Update() {
    const engine::Input& input = gameObject().world().input();
    const bool pressed = QevUtil::IsTouchPlatform() ? input.GetMouseButtonDown(0) : input.GetKeyDown(engine::Key::X);
    if (pressed && !IsPlaying()) BeginPlay();
}

void QevManager::BeginPlay() {
    if (QevScore* score = Score.Get()) score->Initialize();
    if (engine::GameObject* title = GoTitle.Get()) title->SetActive(false);
    SpawnPlayer();
}

void QevManager::SpawnPlayer() {
    const engine::GameObject* player = PlayerTemplate.Get();
    if (!player) {
        engine::Log::Warning("[" + gameObject().name() + "] QevManager cannot make a player: no _PlayerTemplate");
        return;
    }
    // The copy appears at the template's own position and rotation.
    gameObject().world().Instantiate(*player, nullptr,
                                     engine::Pose{player->transform().position(), player->transform().rotation()});
}

void QevManager::GameOver() {
    // Saved before the title returns, because the next press runs Initialize on the same score.
    if (QevScore* score = Score.Get()) score->Save();
    if (engine::GameObject* title = GoTitle.Get()) {
        title->SetActive(true);
    } else {
        SpawnPlayer();
    }
}

}  // namespace game
