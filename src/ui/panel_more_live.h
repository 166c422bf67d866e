#pragma once
// PanelMoreLive: the continue offer shown on game over. It holds how many
// continues are left; the offer's buttons come with the panel itself.
#include <cstdint>

#include "engine/schema.h"
#include "ui/popup_base.h"

namespace game {

class PanelMoreLive : public PopupBase {
public:
    static constexpr const char* kTypeName = "PanelMoreLive";
    static void Describe(engine::Schema& s) {
        PopupBase::Describe(s);
        s.Field("countMoreLive", &PanelMoreLive::countMoreLive);
    }

    int32_t countMoreLive = 3;
};

}  // namespace game
