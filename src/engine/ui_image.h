#pragma once
// A sprite (or a plain colour when it names none) stretched over its rect.
// The fill amount cuts it from the right for bars: 0.25 draws the left quarter.
#include <string>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/screen.h"

namespace engine {

class UiImage final : public Component {
public:
    static constexpr const char* kTypeName = "UiImage";
    static void Describe(Schema& s);

    const std::string& sprite() const { return sprite_; }
    void SetSprite(std::string name) { sprite_ = std::move(name); }
    Color color() const { return color_; }
    void SetColor(Color c) { color_ = c; }
    // 0..1; values outside are clamped when set.
    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float f) { fillAmount_ = Clamp01(f); }
    bool raycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool on) { raycastTarget_ = on; }

    // The part of the rect that is drawn, in screen pixels.
    Rect filledScreenRect() const;

private:
    std::string sprite_;
    Color color_{1, 1, 1, 1};
    float fillAmount_ = 1;
    bool raycastTarget_ = true;
};

}  // namespace engine
