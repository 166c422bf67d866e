#pragma once
// RateUs: the invitation to rate the game, opened by the level-complete panel
// at its milestone levels while the player has not rated. It changes no time
// scale: it opens over the stopped result panel.
#include <string>

#include "engine/handle.h"
#include "engine/schema.h"
#include "ui/popup_base.h"

namespace engine {
class UiButton;
}

namespace game {

class RateUs : public PopupBase {
public:
    static constexpr const char* kTypeName = "RateUs";
    // 0 or absent: not rated; 1: rated.
    static constexpr const char* RATE_US = "RateUs";
    static constexpr const char* kStoreDetailsPath = "/store/apps/details";
    static void Describe(engine::Schema& s);

    engine::Handle<engine::UiButton> btnRate;
    engine::Handle<engine::UiButton> btnLater;

    // Opens the popup unless the player has rated.
    void Show();
    // Closes, remembers the rating and opens the game's store page.
    void ClickRate();
    // Closes; a later milestone may ask again.
    void ClickLater();

    // The store page of the game.
    static std::string StorePage();

    void Start() override;
    void OnDestroy() override;

private:
    int listenerRate_ = 0;
    int listenerLater_ = 0;
    bool bound_ = false;
};

}  // namespace game
