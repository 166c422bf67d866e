/*
 * Makes component classes known to the engine's registry, one templated call per class, with no
 * state kept here. Each class is named as a template argument, which is why the full headers are
 * included instead of forward declarations. A new component needs both its include and its call.
 */
#include "shell/shell_components.h"

#include "engine/component_registry.h"
#include "player/player_controller.h"
#include "services/api.h"
#include "services/game_services_control.h"
#include "services/test_ads.h"
#include "services/notification_test.h"
#include "shell/event_dispatcher.h"
#include "shell/game_manager.h"
#include "shell/h_debug.h"
#include "shell/game_play_manager.h"
#include "shell/init_game.h"
#include "shell/screens/game_play.h"
#include "shell/screens/home_manager.h"
#include "shell/screens/loading_manager.h"
#include "shell/screens/select_level_manager.h"
#include "shell/screens/slide.h"
#include "shell/screens/switch_panels.h"
#include "shell/sound_manager.h"
#include "shell/canvas_follow_device.h"
#include "shell/effect_manager.h"
#include "shell/object_pool_manager.h"
#include "shell/repeat_bg.h"
#include "shell/sound.h"
#include "stage/load_map.h"
#include "ui/panel_complete.h"
#include "ui/panel_game_over.h"
#include "ui/panel_more_live.h"
#include "ui/panel_pause.h"

namespace game {

void RegisterShellComponents(engine::ComponentRegistry& registry) {
    registry.Register<GameManager>();
    registry.Register<GamePlayManager>();
    registry.Register<EventDispatcher>();
    registry.Register<SoundManager>();
    registry.Register<InitGame>();
    registry.Register<GamePlay>();
    registry.Register<LoadingManager>();
    registry.Register<HomeManager>();
    registry.Register<SelectLevelManager>();
    registry.Register<SwitchPanels>();
    // Still registered although its handlers do nothing, because scenes carry the component.
    registry.Register<Slide>();
    registry.Register<LoadMap>();
    registry.Register<PlayerController>();
    registry.Register<PanelPause>();
    registry.Register<PanelComplete>();
    registry.Register<PanelGameOver>();
    registry.Register<PanelMoreLive>();
    registry.Register<API>();
    registry.Register<NotificationTest>();
    registry.Register<HDebug>();
    registry.Register<GameServicesControl>();
    registry.Register<TestAds>();
    registry.Register<RepeatBG>();
    registry.Register<CanvasFollowDevice>();
    registry.Register<EffectManager>();
    // These two live in the nested yq48 namespace and need the qualifier; TemplatePool, in the
    // same namespace, is left out because it is a plain class and not a component.
    registry.Register<yq48::Sound>();
    registry.Register<yq48::ObjectPoolManager>();
}

}  // namespace game
