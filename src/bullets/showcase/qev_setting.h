#pragma once
// The demo's frame pacing, kept within what the backends can do, and the
// back key that leaves it on a phone.
#include <cstdint>

#include "bullets/qev_behaviour.h"
#include "engine/schema.h"

namespace game {

class QevSetting : public QevBehaviour {
public:
    static constexpr const char* kTypeName = "QevSetting";
    static void Describe(engine::Schema& s);

    int32_t VsyncCount = 1;
    int32_t FrameRate = 60;

    // Clamps both settings (written back) and hands them to the engine.
    void ApplySettings();

    void Start() override;
    void Update() override;
};

}  // namespace game
