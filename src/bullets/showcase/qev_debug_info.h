#pragma once
// Frames per second and live pooled objects, refreshed once a second of real
// time, in development builds only: elsewhere it hides its own object.
#include <cstdint>

#include "bullets/qev_behaviour.h"
#include "engine/handle.h"
#include "engine/schema.h"

namespace engine {
class UiText;
}

namespace game {

class QevObjectPool;

class QevDebugInfo : public QevBehaviour {
public:
    static constexpr const char* kTypeName = "QevDebugInfo";
    static void Describe(engine::Schema& s);
    static constexpr float kRefreshInterval = 1.0f;

    engine::Handle<engine::UiText> FpsGUIText{};
    engine::Handle<engine::UiText> BulletNumGUIText{};
    engine::Handle<QevObjectPool> objectPool{};
    float lastTime = 0;
    int32_t frameCount = 0;

    void Start() override;
    void Update() override;
};

}  // namespace game
