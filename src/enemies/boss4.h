#pragma once
// Opens with its moving pattern; its death shakes the camera less.
#include "enemies/boss_base.h"
#include "enemies/pattern_boss.h"

namespace game {

class Boss4 : public PatternBoss<BossBase> {
public:
    static constexpr const char* kTypeName = "Boss4";
    static void Describe(engine::Schema& s) { DescribePattern(s); }

protected:
    const BossTraits& Traits() const override;
    bool KeySwitch() const override { return true; }
};

}  // namespace game
