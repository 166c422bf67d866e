#pragma once
// The home screen: the hub of the menus. Classic play goes to the level
// list, endless play straight into level 1; the shop, the settings panel, the
// store page and the more-games link are a button each, and a toggle turns
// the daily reminder on and off. The game manager shows and hides it.
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/schema.h"
#include "shell/event_id.h"

namespace engine {
class UiButton;
class UiText;
}  // namespace engine

namespace game {

class PanelSetting;

class HomeManager : public engine::Component {
public:
    static constexpr const char* kTypeName = "HomeManager";
    static void Describe(engine::Schema& s);

    engine::Handle<PanelSetting> panelSetting;
    engine::ObjectHandle trnLogo;
    engine::Handle<engine::UiText> txtCoin;
    engine::Handle<engine::UiButton> btnNotice;
    // [0] reminder on, [1] reminder off.
    std::vector<std::string> iconNotice;
    // The buttons the screen binds to its handlers itself.
    engine::Handle<engine::UiButton> btnStart;
    engine::Handle<engine::UiButton> btnEndless;
    engine::Handle<engine::UiButton> btnShop;
    engine::Handle<engine::UiButton> btnSetting;
    engine::Handle<engine::UiButton> btnRate;
    engine::Handle<engine::UiButton> btnMoreGame;

    void OnClickStart(engine::UiButton* button);
    void OnClickEndless(engine::UiButton* button);
    void OnClickShop(engine::UiButton* button);
    void OnClickSetting(engine::UiButton* button);
    void OnClickRate(engine::UiButton* button);
    void OnClickMoreGame(engine::UiButton* button);
    // Runs at once, without the press animation.
    void ToggleNotice(engine::UiButton* button);
    // Endless play from the given map, as the endless button starts it from map 1.
    void StartEndlessAt(int32_t map);

    void Awake() override;
    void Start() override;
    void OnEnable() override;

private:
    void OnCoinChanged(const EventPayload& value);
    void ShowNotice(bool on);
    // The press animation on the button, then the action (right away when
    // the button is gone).
    void AfterPress(engine::UiButton* button, void (HomeManager::*action)());
    void StartClassic();
    void StartEndless();
    void OpenShop();
    void OpenSetting();
    void OpenRate();
    void OpenMoreGame();
};

}  // namespace game
