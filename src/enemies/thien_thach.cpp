#include "enemies/thien_thach.h"

#include "engine/schema.h"

namespace game {

void ThienThach::Describe(engine::Schema& s) {
    s.Message("SetBonus", &ThienThach::SetBonus).Message("Init", &ThienThach::Init);
}

}  // namespace game
