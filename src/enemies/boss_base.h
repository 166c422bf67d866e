#pragma once
// The base of the bosses that announce themselves: every time one shows up
// the play screen flashes its boss warning.
#include "engine/component.h"

namespace game {

class BossBase : public engine::Component {
public:
    static constexpr const char* kTypeName = "BossBase";
    void OnEnable() override;
};

}  // namespace game
