/*
 * Shows one shop article and passes clicks on it to the shop panel. Awake fills in the texts and
 * builds two endless tweens, which then stay paused until the panel calls PlayEffects. The count
 * is read from the preferences on demand and not kept here, so whoever changes it must call
 * ShowCount to update the label.
 */
#include "player/item_shop.h"

#include "engine/game_object.h"
#include "engine/preferences.h"
#include "engine/ui_button.h"
#include "engine/ui_image.h"
#include "engine/ui_text.h"
#include "engine/world.h"
#include "player/panel_shop.h"
#include "player/shop_stock.h"
#include "shell/game_manager.h"
#include "shell/screens/select_level_manager.h"
#include "ui/button_binding.h"
#include "ui/component_extensions.h"

namespace game {

void ItemShop::Describe(engine::Schema& s) {
    s.Field("txtCount", &ItemShop::txtCount)
        .Field("txtCoin", &ItemShop::txtCoin)
        .Field("imgEff", &ItemShop::imgEff)
        .Field("img", &ItemShop::img)
        .Field("itemType", &ItemShop::type)
        .Field("price", &ItemShop::price);
}

int32_t ItemShop::Owned() const {
    engine::Preferences* p = gameObject().world().preferences();
    return p ? ShopStock::Owned(*p, type) : 0;
}

void ItemShop::ShowCount(int32_t count) {
    if (engine::UiText* t = txtCount.Get()) t->SetText("x" + std::to_string(count));
}

void ItemShop::Awake() {
    if (auto* b = gameObject().GetComponent<engine::UiButton>())
        ButtonBinding::OnClick(b->HandleAs<engine::UiButton>(), *this, &ItemShop::OnClick);
    if (engine::UiText* t = txtCoin.Get()) t->SetText(std::to_string(price));
    ShowCount(Owned());
    engine::TweenManager& tweens = gameObject().world().tweens();
    if (engine::UiImage* i = img.Get())
        pulseTween_ = tweens.Scale(&i->gameObject(), 1.05f, 0.5f).SetLoops(-1, engine::LoopType::Yoyo).SetUpdate(true);
    if (engine::UiImage* e = imgEff.Get())
        spinTween_ = tweens.LocalRotateZBy(&e->gameObject(), -180.0f, 1.0f)
                         .SetEase(engine::Ease::Linear)
                         .SetLoops(-1, engine::LoopType::Incremental)
                         .SetUpdate(true);
    // Has to follow the creation of both tweens, so that the article rests until it is selected.
    StopEffects();
}

void ItemShop::OnDestroy() {
    // The tweens loop without end, so they have to be stopped by hand when their owner goes.
    pulseTween_.Kill();
    spinTween_.Kill();
}

void ItemShop::PlayEffects() {
    pulseTween_.Play();
    spinTween_.Play();
}

void ItemShop::StopEffects() {
    pulseTween_.Pause();
    spinTween_.Pause();
    // Pausing leaves the picture at whatever size and turn it had reached, so both are put back to
    // their resting state.
    if (engine::UiImage* i = img.Get()) i->transform().SetLocalScale({1, 1, 1});
    if (engine::UiImage* e = imgEff.Get()) e->transform().SetLocalRotation(engine::Quat::Identity());
}

void ItemShop::OnClick(engine::UiButton* button) {
    // The callback holds a handle instead of this, so an article that is gone by the time it runs
    // is simply skipped.
    engine::Handle<ItemShop> self = HandleAs<ItemShop>();
    ComponentExtensions::ClickEffect(button, [self] {
        ItemShop* item = self.Get();
        SelectLevelManager* levels = GameManager::Instance().selectLevelManager.Get();
        PanelShop* panel = levels ? levels->panelShop.Get() : nullptr;
        if (item && panel) panel->Select(item);
    });
}

}  // namespace game
