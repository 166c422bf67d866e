/*
 * Counts frames between refreshes and, once the interval has passed, writes the average rate and
 * the pool's active count to two texts. Time is read unscaled, so slowing or pausing game time
 * does not distort the rate. The pool is looked up at a refresh and then kept by handle.
 */
#include "bullets/showcase/qev_debug_info.h"

#include <string>

#include "bullets/qev_object_pool.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/ui_text.h"
#include "engine/world.h"

namespace game {

void QevDebugInfo::Describe(engine::Schema& s) {
    s.Field("_FpsGUIText", &QevDebugInfo::FpsGUIText).Field("_BulletNumGUIText", &QevDebugInfo::BulletNumGUIText);
}

void QevDebugInfo::Start() {
    if (!engine::Log::IsDevelopmentBuild()) {
        gameObject().SetActive(false);
        return;
    }
    lastTime = gameObject().world().time().unscaledTime();
}

void QevDebugInfo::Update() {
    engine::UiText* fps = FpsGUIText.Get();
    engine::UiText* bullets = BulletNumGUIText.Get();
    // Both texts must be there: with either one gone, not even the frames are counted.
    if (!fps || !bullets) return;
    ++frameCount;
    const engine::Time& time = gameObject().world().time();
    const float now = time.unscaledTime();
    if (now - lastTime < kRefreshInterval) return;
    // The elapsed time is at least the interval here, so the division never meets zero; 90 frames
    // in 1.5 seconds show as 60.
    fps->SetText("FPS : " + std::to_string(int32_t(float(frameCount) / (now - lastTime))));
    lastTime = time.unscaledTime();
    frameCount = 0;
    // A plain search: the display never makes a pool of its own.
    if (!objectPool.Get())
        if (QevObjectPool* found = QevObjectPool::InstanceIfAny()) objectPool = found->HandleAs<QevObjectPool>();
    if (QevObjectPool* pool = objectPool.Get())
        bullets->SetText("Bullet Num : " + std::to_string(pool->GetActivePooledObjectCount()));
}

}  // namespace game
