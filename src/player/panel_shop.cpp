/*
 * Runs the shop panel: one article at a time is selected, and the two count buttons buy or sell a
 * unit of it. ItemShop calls Select, which moves the background and the mark and sets the buttons;
 * ClickTang and ClickGiam lead through Buy and Sell to ChangeCount, which updates store, label,
 * coins and buttons together. The handle selected is the state these methods share, and Deselect
 * is the one place that empties it.
 */
#include "player/panel_shop.h"

#include <cmath>

#include "engine/camera.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/preferences.h"
#include "engine/ui_button.h"
#include "engine/ui_text.h"
#include "engine/world.h"
#include "player/item_shop.h"
#include "player/shop_stock.h"
#include "services/api.h"
#include "shell/event_shortcuts.h"
#include "shell/game_manager.h"
#include "shell/game_play_manager.h"
#include "ui/button_binding.h"
#include "ui/component_extensions.h"
#include "ui/panel_game_over.h"
#include "ui/panel_more_live.h"

namespace game {

void PanelShop::Describe(engine::Schema& s) {
    s.Field("txtCoin", &PanelShop::txtCoin)
        .Field("goBg", &PanelShop::goBg)
        .Field("selected", &PanelShop::selected)
        .Field("trnSelect", &PanelShop::trnSelect)
        .Field("btnGiam", &PanelShop::btnGiam)
        .Field("btnTang", &PanelShop::btnTang)
        .Field("btnStart", &PanelShop::btnStart);
}

void PanelShop::Awake() {
    EventShortcuts::RegisterListener(*this, EventId::Coin, &PanelShop::OnCoinChanged);
    ButtonBinding::OnClick(btnTang, *this, &PanelShop::ClickTang);
    ButtonBinding::OnClick(btnGiam, *this, &PanelShop::ClickGiam);
    ButtonBinding::OnClick(btnStart, *this, &PanelShop::ClickStart);
    if (engine::GameObject* bg = goBg.Get())
        if (auto* b = bg->GetComponent<engine::UiButton>())
            ButtonBinding::OnClick(b->HandleAs<engine::UiButton>(), *this, &PanelShop::ClickBg);
}

void PanelShop::OnEnable() {
    if (engine::GameObject* bg = goBg.Get()) bg->SetActive(false);
    // Makes OnCoinChanged redraw the coin text each time the panel opens. The 0 is only a filler,
    // since the listener ignores the payload.
    EventShortcuts::PostEvent(*this, EventId::Coin, int32_t(0));
    Deselect();
}

void PanelShop::OnCoinChanged(const EventPayload&) { ComponentExtensions::ShowCoin(this, txtCoin.Get()); }

void PanelShop::Deselect() {
    if (engine::GameObject* bg = goBg.Get()) {
        bg->SetAsFirstSibling();
        bg->SetActive(false);
    }
    // The effects have to stop before selected is emptied, as the handle is the only way to the
    // article here.
    if (ItemShop* item = selected.Get()) item->StopEffects();
    selected = {};
    if (engine::GameObject* mark = trnSelect.Get()) mark->SetActive(false);
}

void PanelShop::Select(ItemShop* article) {
    if (!article) return;
    // A second click on the chosen article undoes the choice.
    if (selected.Get() == article) {
        Deselect();
        return;
    }
    if (engine::GameObject* bg = goBg.Get()) {
        bg->SetAsLastSibling();
        bg->SetActive(true);
    }
    // Moved after the background, so that among siblings of one parent the article comes later and
    // is drawn over it.
    article->gameObject().SetAsLastSibling();
    selected = article->HandleAs<ItemShop>();
    if (engine::GameObject* mark = trnSelect.Get()) {
        // The mark sits on the chosen article, under its picture.
        mark->SetParent(&article->gameObject(), false);
        mark->SetAsFirstSibling();
        mark->transform().SetLocalPosition({0, 0, 0});
        mark->SetActive(true);
    }
    RefreshButtons(article->Owned(), article->price);
    article->PlayEffects();
}

void PanelShop::RefreshButtons(int32_t owned, int32_t price) {
    const int64_t coins = GameManager::Instance().coin;
    if (engine::UiButton* b = btnGiam.Get()) b->SetInteractable(owned > 0);
    // Strictly above: with exactly the price in coins the button stays off,
    // though such a purchase would go through.
    if (engine::UiButton* b = btnTang.Get()) b->SetInteractable(coins - price > 0);
}

void PanelShop::Buy() {
    ItemShop* item = selected.Get();
    if (item && GameManager::Instance().coin >= item->price) ChangeCount(-1);
}

void PanelShop::Sell() { ChangeCount(+1); }

// n is the direction of the coins, so the count moves the other way. With 2 owned at price 50, Buy
// passes -1: the count becomes 3 and the coins change by -50. Sell passes +1: the count becomes 1
// and 50 coins come back.
void PanelShop::ChangeCount(int32_t n) {
    ItemShop* item = selected.Get();
    engine::Preferences* prefs = gameObject().world().preferences();
    if (!item || !prefs) return;
    const int32_t owned = ShopStock::Owned(*prefs, item->type);
    const int32_t count = owned - n;
    // Never below none, and never past what a store read would hold: a
    // unit bought beyond that would be paid for and lost.
    if (count < 0 || count > ShopStock::kMaxOwned) return;
    ShopStock::SetOwned(*prefs, item->type, count);
    item->ShowCount(count);
    GameManager::Instance().ChangeCoin(n * item->price);
    // Comes after ChangeCoin because RefreshButtons reads the coin total from the GameManager.
    RefreshButtons(count, item->price);
}

void PanelShop::ClickTang(engine::UiButton* button) {
    engine::Handle<PanelShop> self = HandleAs<PanelShop>();
    // Holds a handle, so a panel that is gone when the callback runs is skipped; the other click
    // handlers do the same.
    ComponentExtensions::ClickEffect(button, [self] {
        if (PanelShop* p = self.Get()) p->Buy();
    });
}

void PanelShop::ClickGiam(engine::UiButton* button) {
    engine::Handle<PanelShop> self = HandleAs<PanelShop>();
    ComponentExtensions::ClickEffect(button, [self] {
        if (PanelShop* p = self.Get()) p->Sell();
    });
}

void PanelShop::ClickBg(engine::UiButton*) { OnBackgroundClick(gameObject().world().input().pointerPosition()); }

void PanelShop::OnBackgroundClick(engine::Vec2 screenPoint) {
    engine::Camera* cam = engine::Camera::main(gameObject().world());
    if (!cam) return;
    const engine::Vec3 p = cam->ScreenToWorldPoint({screenPoint.x, screenPoint.y, 0});
    // The box is centred on the world origin and its edges count as inside. A click within it only
    // drops the selection; one outside closes the panel.
    if (std::fabs(p.x) <= kBoxHalfWidth && std::fabs(p.y) <= kBoxHalfHeight) {
        Deselect();
        return;
    }
    // Closed without starting; the time scale is left as it is.
    gameObject().SetActive(false);
}

void PanelShop::ClickStart(engine::UiButton* button) {
    engine::Handle<PanelShop> self = HandleAs<PanelShop>();
    ComponentExtensions::ClickEffect(button, [self] {
        PanelShop* panel = self.Get();
        if (!panel) return;
        ComponentExtensions::Hide(panel);
        API::Ins().HideBanner();
        GameManager& gm = GameManager::Instance();
        gm.ChangeState(ScreenId::GAMEPLAY);
        // Looked up after the change to GAMEPLAY; if a link in this chain is missing, the count is
        // left alone and the start still goes through.
        if (GamePlayManager* gpm = gm.gamePlayManager.Get())
            if (PanelGameOver* over = gpm->panelGameOver.Get())
                if (PanelMoreLive* more = over->moreLive.Get()) more->countMoreLive = 3;
    });
}

}  // namespace game
