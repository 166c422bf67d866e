/*
 * Keeps the coin text current and leads back home. Awake subscribes to the Coin event and OnEnable
 * posts it, so opening the screen updates the text along the same path as any other Coin event.
 */
#include "player/shop_manager.h"

#include "engine/ui_button.h"
#include "engine/ui_text.h"
#include "shell/event_shortcuts.h"
#include "shell/game_manager.h"
#include "ui/button_binding.h"
#include "ui/component_extensions.h"

namespace game {

void ShopManager::Describe(engine::Schema& s) {
    s.Field("txtCoin", &ShopManager::txtCoin).Field("btnBack", &ShopManager::btnBack);
}

void ShopManager::Awake() {
    EventShortcuts::RegisterListener(*this, EventId::Coin, &ShopManager::OnCoinChanged);
    ButtonBinding::OnClick(btnBack, *this, &ShopManager::ClickBack);
}

// The 0 is no coin amount; OnCoinChanged ignores the payload.
void ShopManager::OnEnable() { EventShortcuts::PostEvent(*this, EventId::Coin, int32_t(0)); }

void ShopManager::OnCoinChanged(const EventPayload&) { ComponentExtensions::ShowCoin(this, txtCoin.Get()); }

void ShopManager::ClickBack(engine::UiButton* button) {
    // GoHome runs from the effect's callback, by which time the screen may be gone.
    engine::Handle<ShopManager> self = HandleAs<ShopManager>();
    ComponentExtensions::ClickEffect(button, [self] {
        if (ShopManager* s = self.Get()) s->GoHome();
    });
}

void ShopManager::GoHome() { GameManager::Instance().ChangeState(ScreenId::HOME); }

}  // namespace game
