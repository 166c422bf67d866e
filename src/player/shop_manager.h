#pragma once
// ShopManager: the shop screen reached from home. It shows the coins (the
// upgrades on it spend them) and its back button returns home.
#include "engine/component.h"
#include "engine/handle.h"
#include "engine/schema.h"
#include "shell/event_id.h"

namespace engine {
class UiButton;
class UiText;
}  // namespace engine

namespace game {

class ShopManager : public engine::Component {
public:
    static constexpr const char* kTypeName = "ShopManager";
    static void Describe(engine::Schema& s);

    engine::Handle<engine::UiText> txtCoin;
    // Bound by the screen itself to ClickBack.
    engine::Handle<engine::UiButton> btnBack;

    void ClickBack(engine::UiButton* button);
    void GoHome();

    void Awake() override;
    void OnEnable() override;

private:
    void OnCoinChanged(const EventPayload& value);
};

}  // namespace game
