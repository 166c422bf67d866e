/*
 * Puts the shared pattern behaviour on top of BossBase and adds only this boss's traits and a
 * KeySwitch of false.
 */
#pragma once
// Opens with its standing pattern.
#include "enemies/boss_base.h"
#include "enemies/pattern_boss.h"

namespace game {

class Boss2 : public PatternBoss<BossBase> {
public:
    static constexpr const char* kTypeName = "Boss2";
    static void Describe(engine::Schema& s) { DescribePattern(s); }

protected:
    const BossTraits& Traits() const override;
    bool KeySwitch() const override { return false; }
};

}  // namespace game
