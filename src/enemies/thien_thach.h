#pragma once
// A meteor. The stage runner places it and hands it its bonus and its script
// entry; while it is active under the meteor parent it holds its wave open.
// How it crosses the field, takes hits and scores comes with the meteors.
#include "engine/component.h"
#include "shell/event_id.h"
#include "stage/info_enemy.h"

namespace engine {
class Schema;
}

namespace game {

class ThienThach : public engine::Component {
public:
    static constexpr const char* kTypeName = "ThienThach";
    static void Describe(engine::Schema& s);

    BulletKind idBonus = BulletKind::None;
    InfoEnemy info;

    void SetBonus(BulletKind kind) { idBonus = kind; }
    void Init(InfoEnemy entry) { info = entry; }
};

}  // namespace game
