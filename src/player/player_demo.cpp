/*
 * Puts the object on path "First" in Awake, then a routine begun in Start issues a new follow
 * order after each wait. The last order moves it to "Second", and nothing here ends that one.
 */
#include "player/player_demo.h"

#include "engine/game_object.h"
#include "player/path_follower_extensions.h"

namespace game::kv3 {

using Ext = PathFollowerExtensions;

void PlayerDemo::Awake() {
    Ext::WithLogMessage(Ext::FollowPath(gameObject(), "First", 10, FollowType::Loop, FollowDirection::Forward), true);
}

void PlayerDemo::Start() { StartRoutine(Stages()); }

engine::Routine PlayerDemo::Stages() {
    co_await engine::WaitSeconds(2);
    Ext::WithLookForward(
        Ext::StopAfter(Ext::FollowPath(gameObject(), "First", 10, FollowType::Loop, FollowDirection::Forward), 3),
        true);
    // The waits add up: orders come 2, 6 and 11 seconds after Start.
    co_await engine::WaitSeconds(4);
    Ext::WithFlip(Ext::FollowPath(gameObject(), "First", 20, FollowType::PingPong, FollowDirection::Backward), true);
    co_await engine::WaitSeconds(5);
    Ext::WithSmoothLookForward(
        Ext::FollowPath(gameObject(), "Second", 13, FollowType::PingPong, FollowDirection::Forward), true, 10);
}

}  // namespace game::kv3
