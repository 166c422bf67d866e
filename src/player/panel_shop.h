#pragma once
// PanelShop: the pre-level shop that a level press opens, the only way from
// the level list into a map. The player selects an article, buys units with
// coins, may sell them back for the full price, and starts the level; owned
// units are spent at the next stage start.
#include <cstdint>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/schema.h"
#include "shell/event_id.h"

namespace engine {
class UiButton;
class UiText;
}  // namespace engine

namespace game {

class ItemShop;

class PanelShop : public engine::Component {
public:
    static constexpr const char* kTypeName = "PanelShop";
    // Clicks on the dim background inside this box (world units) only drop
    // the selection; outside it they close the shop.
    static constexpr float kBoxHalfWidth = 3.0f;
    static constexpr float kBoxHalfHeight = 3.1f;
    static void Describe(engine::Schema& s);

    engine::Handle<engine::UiText> txtCoin;
    // Carries a button: its clicks are the panel's clicks.
    engine::ObjectHandle goBg;
    engine::Handle<ItemShop> selected;
    engine::ObjectHandle trnSelect;
    engine::Handle<engine::UiButton> btnGiam;
    engine::Handle<engine::UiButton> btnTang;
    // Bound by the panel itself to ClickStart.
    engine::Handle<engine::UiButton> btnStart;

    void Select(ItemShop* article);
    void Deselect();
    void Buy();
    void Sell();
    // n = -1 buys one unit, +1 sells one back.
    void ChangeCount(int32_t n);
    void ClickStart(engine::UiButton* button);
    // A click on the dim background at this screen point.
    void OnBackgroundClick(engine::Vec2 screenPoint);

    void Awake() override;
    void OnEnable() override;

private:
    void OnCoinChanged(const EventPayload& value);
    void ClickTang(engine::UiButton* button);
    void ClickGiam(engine::UiButton* button);
    void ClickBg(engine::UiButton* button);
    void RefreshButtons(int32_t owned, int32_t price);
};

}  // namespace game
