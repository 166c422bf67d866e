#pragma once
// Sits on a toggle and keeps exactly one of two menu objects showing: the
// toggle on shows `Menu`, off shows `Panel`.
#include "engine/component.h"
#include "engine/handle.h"
#include "engine/schema.h"

namespace game {

class SwitchPanels : public engine::Component {
public:
    static constexpr const char* kTypeName = "SwitchPanels";
    static void Describe(engine::Schema& s);

    engine::ObjectHandle Menu;
    engine::ObjectHandle Panel;

    void OnToggleClick(bool isOn);

    void Awake() override;
    void OnDestroy() override;

private:
    // The listener on our own toggle, so a removed component stops hearing it.
    int listener_ = -1;
};

}  // namespace game
