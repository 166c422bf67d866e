#pragma once
// UpgradeManager: the shop screen's two permanent upgrades. Power raises the
// stored "power", the level that scales every player bullet's damage; max
// raises "maxpower". Each level costs its price in coins; at the top of its
// table a button buys nothing more.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/schema.h"
#include "shell/event_id.h"

namespace engine {
class Preferences;
class UiButton;
class UiText;
}  // namespace engine

namespace game {

struct DataGame;

class UpgradeManager : public engine::Component {
public:
    static constexpr const char* kTypeName = "UpgradeManager";
    static void Describe(engine::Schema& s);

    engine::Handle<engine::UiButton> btnUpgradePower;
    engine::Handle<engine::UiButton> btnUpgradeMax;
    engine::Handle<engine::UiText> txtValueMax;
    engine::Handle<engine::UiText> txtValuePower;
    engine::Handle<engine::UiText> txtPriceMax;
    engine::Handle<engine::UiText> txtPricePower;
    int32_t priceMax = 0;
    int32_t pricePower = 0;
    engine::ObjectHandle trnPerPower;
    engine::ObjectHandle trnPerMax;
    std::vector<std::string> spritePer;

    void ClickUpgradePower();
    void ClickUpgradeMax();
    void BuyPower();
    void BuyMax();

    // The stored levels, outside input: held to the tables' entries
    // ("power" to valuePower, "maxpower" to valueMax); a held value is
    // stored back with a warning naming the key.
    static int32_t ReadPower(engine::Preferences& prefs, const DataGame& data);
    static int32_t ReadMaxPower(engine::Preferences& prefs, const DataGame& data);

    void Awake() override;
    void Start() override;
    void OnEnable() override;

private:
    void OnCoinChanged(const EventPayload& value);
    // One level more of `key` for `price` coins, below the table's `top`.
    void Buy(const char* key, int32_t level, int32_t top, int32_t price);
    // The value and price texts and the buttons, from what is stored.
    void Refresh();
    bool bound_ = false;
};

}  // namespace game
