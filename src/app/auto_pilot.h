#pragma once
// A simple pilot for unattended runs (--autoplay): each frame it picks a lane
// under the nearest enemy (or the boss) and steps aside from enemy bullets,
// hostile items and diving enemies that are about to reach the ship. It only
// sets the ship's pilot target; the ship moves, fires and gets hit as ever.
#include <vector>

#include "engine/component.h"

namespace engine {
class Collider2D;
class Schema;
}  // namespace engine

namespace game {
class Enemy;
}

namespace app {

class AutoPilot : public engine::Component {
public:
    static constexpr const char* kTypeName = "AutoPilot";
    static void Describe(engine::Schema&) {}

    // The ship's working height and how far it ranges.
    static constexpr float kShipY = -4.6f;
    static constexpr float kHalfWidth = 3.3f;

    void Update() override;

private:
    float AimX();
    // Reused every frame.
    std::vector<engine::Collider2D*> near_;
    std::vector<game::Enemy*> enemies_;
};

}  // namespace app
