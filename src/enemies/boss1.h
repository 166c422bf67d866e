#pragma once
// The first boss: it comes in without a warning, waits a whole number of
// seconds before its first move, and fires nothing until then.
#include "engine/component.h"
#include "enemies/pattern_boss.h"

namespace game {

class Boss1 : public PatternBoss<engine::Component> {
public:
    static constexpr const char* kTypeName = "Boss1";
    static void Describe(engine::Schema& s) { DescribePattern(s); }

    void StartFight() override;

protected:
    const BossTraits& Traits() const override;
    bool KeySwitch() const override { return true; }
};

}  // namespace game
