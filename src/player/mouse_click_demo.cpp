/*
 * Turns the pointer position at release into a world point and passes it to the path follower
 * helper with the target and path name.
 */
#include "player/mouse_click_demo.h"

#include "engine/camera.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/world.h"
#include "player/path_follower_extensions.h"

namespace game::kv3 {

void MouseClickDemo::Describe(engine::Schema& s) {
    s.Field("target", &MouseClickDemo::target).Field("pathName", &MouseClickDemo::pathName);
}

void MouseClickDemo::OnMouseUp() {
    engine::World& world = gameObject().world();
    engine::Camera* cam = engine::Camera::main(world);
    // Without a main camera there is no world point, so the release is ignored.
    if (!cam) return;
    const engine::Vec2 screen = world.input().pointerPosition();
    const engine::Vec3 p = cam->ScreenToWorldPoint({screen.x, screen.y, 0});
    PathFollowerExtensions::FollowPathToPoint(target, pathName, {p.x, p.y}, 10);
}

}  // namespace game::kv3
