/*
 * Sells two upgrades, whose levels live in the preferences under "power" and "maxpower", and shows
 * their level, price and button state. A click plays its effect first; the callback then reads the
 * level afresh, and Buy checks it, stores the next one and takes the coins. Refresh redraws
 * everything from the preferences and the game manager's coins, so it can run at any time: on
 * enable, on a Coin event and after a purchase.
 */
#include "player/upgrade_manager.h"

#include <algorithm>

#include "engine/log.h"
#include "engine/preferences.h"
#include "engine/ui_button.h"
#include "engine/ui_text.h"
#include "engine/world.h"
#include "shell/event_shortcuts.h"
#include "shell/game_config.h"
#include "shell/game_manager.h"
#include "ui/component_extensions.h"

namespace game {

namespace {

// Levels are indexes into a value table, so the highest is entries - 1, or 0 for an empty table.
// With 6 entries a stored 9 reads as 5, and 5 is written back, so the next read finds a valid
// value and does not warn. The fallback is clamped too: a fallback of 1 with a one-entry table
// gives 0.
int32_t ReadLevel(engine::Preferences& prefs, const char* key, int32_t fallback, size_t entries) {
    const int32_t top = entries > 0 ? int32_t(entries) - 1 : 0;
    const int32_t stored = prefs.GetInt(key, fallback);
    const int32_t held = std::clamp(stored, 0, top);
    if (held != stored) {
        engine::Log::Warning("stored \"" + std::string(key) + "\" " + std::to_string(stored) + " is outside 0.." +
                             std::to_string(top) + "; it reads as " + std::to_string(held));
        prefs.SetInt(key, held);
    }
    return held;
}

}  // namespace

void UpgradeManager::Describe(engine::Schema& s) {
    s.Field("btnUpgradePower", &UpgradeManager::btnUpgradePower)
        .Field("btnUpgradeMax", &UpgradeManager::btnUpgradeMax)
        .Field("txtValueMax", &UpgradeManager::txtValueMax)
        .Field("txtValuePower", &UpgradeManager::txtValuePower)
        .Field("txtPriceMax", &UpgradeManager::txtPriceMax)
        .Field("txtPricePower", &UpgradeManager::txtPricePower)
        .Field("priceMax", &UpgradeManager::priceMax)
        .Field("pricePower", &UpgradeManager::pricePower)
        .Field("trnPerPower", &UpgradeManager::trnPerPower)
        .Field("trnPerMax", &UpgradeManager::trnPerMax)
        .Field("spritePer", &UpgradeManager::spritePer);
}

// Without a stored value this upgrade starts at level 1, while the one below starts at 0.
int32_t UpgradeManager::ReadPower(engine::Preferences& prefs, const DataGame& data) {
    return ReadLevel(prefs, "power", 1, data.valuePower.size());
}

int32_t UpgradeManager::ReadMaxPower(engine::Preferences& prefs, const DataGame& data) {
    return ReadLevel(prefs, "maxpower", 0, data.valueMax.size());
}

void UpgradeManager::Awake() { EventShortcuts::RegisterListener(*this, EventId::Coin, &UpgradeManager::OnCoinChanged); }

void UpgradeManager::Start() {
    // Start binds the buttons once; a second listener on the same button would make one click buy
    // twice.
    if (bound_) return;
    bound_ = true;
    engine::Handle<UpgradeManager> self = HandleAs<UpgradeManager>();
    if (engine::UiButton* b = btnUpgradePower.Get())
        b->AddListener([self](engine::UiButton&) {
            if (UpgradeManager* u = self.Get()) u->ClickUpgradePower();
        });
    if (engine::UiButton* b = btnUpgradeMax.Get())
        b->AddListener([self](engine::UiButton&) {
            if (UpgradeManager* u = self.Get()) u->ClickUpgradeMax();
        });
    Refresh();
}

void UpgradeManager::OnEnable() { Refresh(); }

void UpgradeManager::OnCoinChanged(const EventPayload&) { Refresh(); }

void UpgradeManager::ClickUpgradePower() {
    engine::Handle<UpgradeManager> self = HandleAs<UpgradeManager>();
    // Coins or level may change while the effect plays, so nothing is captured but the handle, and
    // the purchase is judged when the callback runs.
    ComponentExtensions::ClickEffect(btnUpgradePower.Get(), [self] {
        if (UpgradeManager* u = self.Get()) u->BuyPower();
    });
}

void UpgradeManager::ClickUpgradeMax() {
    engine::Handle<UpgradeManager> self = HandleAs<UpgradeManager>();
    ComponentExtensions::ClickEffect(btnUpgradeMax.Get(), [self] {
        if (UpgradeManager* u = self.Get()) u->BuyMax();
    });
}

void UpgradeManager::BuyPower() {
    engine::Preferences* p = gameObject().world().preferences();
    if (!p) return;
    const DataGame& data = GameManager::Instance().config.dataGame;
    // An empty table makes the top -1; level 0 is already past that, so Buy refuses.
    Buy("power", ReadPower(*p, data), int32_t(data.valuePower.size()) - 1, pricePower);
}

void UpgradeManager::BuyMax() {
    engine::Preferences* p = gameObject().world().preferences();
    if (!p) return;
    const DataGame& data = GameManager::Instance().config.dataGame;
    Buy("maxpower", ReadMaxPower(*p, data), int32_t(data.valueMax.size()) - 1, priceMax);
}

void UpgradeManager::Buy(const char* key, int32_t level, int32_t top, int32_t price) {
    GameManager& gm = GameManager::Instance();
    // The last entry of the table is the top level: nothing is sold past it.
    if (gm.coin < price || level >= top) return;
    // The level is stored before the coins change, so whatever reacts to the coin change already
    // reads the new level.
    if (engine::Preferences* p = gameObject().world().preferences()) p->SetInt(key, level + 1);
    gm.ChangeCoin(-price);
    Refresh();
}

// Reading the levels can also repair them, so a redraw may write to the preferences.
void UpgradeManager::Refresh() {
    engine::Preferences* p = gameObject().world().preferences();
    if (!p) return;
    const GameManager& gm = GameManager::Instance();
    const DataGame& data = gm.config.dataGame;
    const int32_t power = ReadPower(*p, data);
    const int32_t maxPower = ReadMaxPower(*p, data);
    // The top stays -1 for an empty table: the price then shows "MAX" and the button is off, while
    // the level text raises it to 0 and shows "Lv 0/0". With 6 entries, level 5 shows "Lv 5/5" and
    // "MAX".
    const int32_t powerTop = int32_t(data.valuePower.size()) - 1;
    const int32_t maxTop = int32_t(data.valueMax.size()) - 1;
    auto show = [](const engine::Handle<engine::UiText>& t, std::string text) {
        if (engine::UiText* u = t.Get()) u->SetText(std::move(text));
    };
    show(txtValuePower, "Lv " + std::to_string(power) + "/" + std::to_string(std::max(0, powerTop)));
    show(txtValueMax, "Lv " + std::to_string(maxPower) + "/" + std::to_string(std::max(0, maxTop)));
    show(txtPricePower, power >= powerTop ? "MAX" : std::to_string(pricePower));
    show(txtPriceMax, maxPower >= maxTop ? "MAX" : std::to_string(priceMax));
    // These conditions mirror the test in Buy and must change together with it, or a button would
    // be enabled for a purchase that Buy turns down.
    if (engine::UiButton* b = btnUpgradePower.Get()) b->SetInteractable(power < powerTop && gm.coin >= pricePower);
    if (engine::UiButton* b = btnUpgradeMax.Get()) b->SetInteractable(maxPower < maxTop && gm.coin >= priceMax);
}

}  // namespace game
