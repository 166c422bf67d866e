#pragma once
// The demo's backdrop and play field. Its local scale is the field's size
// (fitted to the camera when the manager says so), and its texture slides
// down one repeat every 1/_Speed seconds of game time. The tiles are drawn
// by a scrolling background on the same object, which this sets going at
// the matching speed.
#include "bullets/qev_behaviour.h"
#include "engine/math.h"
#include "engine/schema.h"

namespace game {

class QevBackground : public QevBehaviour {
public:
    static constexpr const char* kTypeName = "QevBackground";
    static void Describe(engine::Schema& s);

    float Speed = 0.1f;
    // The last offset of the texture, in repeats: y in [0, 1).
    engine::Vec2 textureOffset{};

    void Start() override;
    void Update() override;
};

}  // namespace game
