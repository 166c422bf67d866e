#pragma once
// The level-select screen: one button per level, the levels unlocked so far
// pressable, a pulsing marker on the highest unlocked one, the coin count and,
// while a rewarded video is ready, a button offering coins for one. A level
// press stores the level and opens the pre-level shop, whose start button
// is the way into the map.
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

class Lines;
class PanelShop;
class PopupVideo;

class SelectLevelManager : public engine::Component {
public:
    static constexpr const char* kTypeName = "SelectLevelManager";
    static constexpr float kPulseScale = 1.1f;
    static constexpr float kPulseSeconds = 0.8f;
    static void Describe(engine::Schema& s);

    engine::Handle<engine::UiText> txtCoin;
    engine::Handle<PanelShop> panelShop;
    // The level buttons in level order; their number is the number of levels.
    // With trnContent set they are rebuilt from its children that carry a
    // button, in child order, when the screen is created.
    std::vector<engine::Handle<engine::UiButton>> btnLevels;
    engine::ObjectHandle trnContent;
    engine::ObjectHandle goEff;
    engine::Handle<Lines> lines;
    engine::ObjectHandle btnAddCoin;
    // Bound by the screen itself: back to home, and the video offer behind
    // btnAddCoin.
    engine::Handle<engine::UiButton> btnBack;
    engine::Handle<PopupVideo> popupVideo;

    // Unlocks the level after the game manager's level: "max" becomes level
    // + 1 unless it is already higher. Touches nothing of the screen, so a
    // won level is unlocked even when the screen is missing.
    static void SetNextLevel();
    // How many levels the screen offers: its real level buttons, counted
    // even before the screen was first shown.
    int32_t levelCount() const;

    // The stored "max" and "level", outside input: read as 1 when missing and
    // held to 1..levels (with no levels, to 1 and up); a value that had to be
    // held is stored back held, with a warning naming the key.
    static int32_t ReadStored(engine::Preferences& prefs, const char* key, int32_t levels);

    void ClickBack(engine::UiButton* button);
    void ClickLevel(engine::UiButton* button);
    void OpenLevelPanel(engine::UiButton* button);

    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    void OnCoinChanged(const EventPayload& value);
    void MarkButton(engine::UiButton* button);
    void ClickAddCoin(engine::UiButton* button);
};

}  // namespace game
