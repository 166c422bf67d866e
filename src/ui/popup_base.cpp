#include "ui/popup_base.h"

#include "engine/ease.h"
#include "engine/game_object.h"
#include "engine/world.h"

namespace game {

engine::GameObject* PopupBase::OpenTarget() const {
    if (engine::GameObject* c = content.Get()) return c;
    return gameObject().childCount() > 0 ? gameObject().GetChild(0) : nullptr;
}

void PopupBase::OnEnable() {
    engine::GameObject* target = OpenTarget();
    if (!target) return;
    // A panel shown again mid-opening starts over rather than finishing the old unfold.
    opening_.Kill();
    target->transform().SetLocalScale({0, 1, 0});
    opening_ = gameObject().world().tweens().ScaleX(target, 1, kOpenSeconds).SetEase(engine::Ease::OutElastic).SetUpdate(true);
}

}  // namespace game
