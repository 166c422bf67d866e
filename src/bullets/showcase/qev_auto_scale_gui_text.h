#pragma once
// A screen text whose font grows with the screen: its authored size is for
// the demo's 600 x 450 layout, scaled by the height on a landscape screen and
// by the width on a portrait one.
#include "engine/component.h"
#include "engine/handle.h"

namespace engine {
class UiText;
}

namespace game {

class QevAutoScaleGUIText : public engine::Component {
public:
    static constexpr const char* kTypeName = "QevAutoScaleGUIText";

    engine::Handle<engine::UiText> guiText{};
    float baseFontSize = 0;

    // The size for a screen of that many pixels.
    static int ScaledSize(float baseFontSize, int screenWidth, int screenHeight);

    void Awake() override;
    void Update() override;
};

}  // namespace game
