/*
 * Cuts an image's laid-out screen rect down to its filled width.
 */
#include "engine/ui_image.h"

#include "engine/game_object.h"
#include "engine/schema.h"
#include "engine/ui_rect.h"

namespace engine {

void UiImage::Describe(Schema& s) {
    s.Field("sprite", &UiImage::sprite_)
        .Field("color", &UiImage::color_)
        .Field("fillAmount", &UiImage::fillAmount_)
        .Field("raycastTarget", &UiImage::raycastTarget_);
}

Rect UiImage::filledScreenRect() const {
    Rect r = UiRect::FrameOf(gameObject()).ToScreen();
    // Clamped here too, because a schema field is bound straight to the member, past the setter.
    r.width *= Clamp01(fillAmount_);
    return r;
}

}  // namespace engine
