#pragma once
// A showcase of the path follower: the ship rides "First" and then "Second"
// in four timed stages, each with a different walk option, so one scene shows
// looping, stopping, ping-pong with flip and smooth turning.
#include "engine/component.h"
#include "engine/routine.h"
#include "engine/schema.h"

namespace game::kv3 {

class PlayerDemo : public engine::Component {
public:
    static constexpr const char* kTypeName = "PlayerDemo";
    static void Describe(engine::Schema&) {}

    void Awake() override;
    void Start() override;

private:
    engine::Routine Stages();
};

}  // namespace game::kv3
