/*
 * Gives the registry the popup base and the seven menu popups and panels, one Register call per
 * type, so a new one needs its own line and include here.
 */
#include "ui/ui_components.h"

#include "engine/component_registry.h"
#include "ui/panel_complete.h"
#include "ui/panel_game_over.h"
#include "ui/panel_more_live.h"
#include "ui/panel_pause.h"
#include "ui/panel_setting.h"
#include "ui/popup_base.h"
#include "ui/popup_video.h"
#include "ui/rate_us.h"

namespace game {

void RegisterUiComponents(engine::ComponentRegistry& registry) {
    registry.Register<PopupBase>();
    registry.Register<PanelComplete>();
    registry.Register<PanelGameOver>();
    registry.Register<PanelMoreLive>();
    registry.Register<PanelPause>();
    registry.Register<PopupVideo>();
    registry.Register<PanelSetting>();
    registry.Register<RateUs>();
}

}  // namespace game
