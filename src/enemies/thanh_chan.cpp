#include "enemies/thanh_chan.h"

#include "enemies/enemy_manager.h"
#include "engine/game_object.h"
#include "engine/schema.h"
#include "engine/sprite_renderer.h"
#include "shell/object_pool.h"
#include "shell/sound_manager.h"

namespace game {

namespace {
constexpr float kCrackedAt = 0.5f;
}  // namespace

void ThanhChan::Describe(engine::Schema& s) {
    Enemy::Describe(s);
    s.Field("sprites", &ThanhChan::sprites).Field("spriteRender", &ThanhChan::spriteRender);
}

void ThanhChan::OnEnable() {
    Enemy::OnEnable();
    // A reused barrier comes back whole.
    ShowLook(0);
}

void ThanhChan::ShowLook(size_t index) {
    engine::SpriteRenderer* renderer = spriteRender.Get();
    if (renderer && index < sprites.size()) renderer->SetSprite(sprites[index]);
}

void ThanhChan::TakeDamage(float damage) {
    if (isDie || LoadingScreenUp() || !EnemyManager::IsOnScreen(transform().position())) return;
    Health -= damage;
    // Without a full health to compare with (never started by a flight) the
    // barrier keeps its look until it breaks.
    if (MaxHealth > 0 && Health / MaxHealth <= kCrackedAt) ShowLook(1);
    if (SoundManager* sm = SoundManager::Instance()) sm->PlayEnemySound(0);
    if (Health > 0) return;
    Health = 0;
    isDie = true;
    if (EnemyManager* manager = EnemyManager::Instance())
        ObjectPool::SpawnFromPool(manager->effEnemyDie.Get(), transform().position());
    Disable();
}

}  // namespace game
