#pragma once
// PanelGameOver: the game-over panel. Its continue offer is `moreLive`; the
// panel's scores and buttons come with the panel itself.
#include "engine/handle.h"
#include "engine/schema.h"
#include "ui/popup_base.h"
#include "ui/panel_more_live.h"

namespace game {

class PanelGameOver : public PopupBase {
public:
    static constexpr const char* kTypeName = "PanelGameOver";
    static void Describe(engine::Schema& s) {
        PopupBase::Describe(s);
        s.Field("moreLive", &PanelGameOver::moreLive);
    }

    engine::Handle<PanelMoreLive> moreLive;
};

}  // namespace game
