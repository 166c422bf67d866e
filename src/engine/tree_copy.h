#pragma once
// Copying object trees with one shared map from source to copy, so that a
// reference from one copied tree into another (a scene's objects pointing at
// each other) lands on the copy too. Instantiate copies one tree with it; the
// scene manager copies every root of a scene at once.
#include <vector>

#include "engine/game_object.h"

namespace engine {

class World;

namespace detail {

// Copies each source tree under `parent` (or at the root). Every copy root is
// left inactive, with no hook run yet; the caller sets the pose and the final
// active flag. Returns the copy roots in source order.
std::vector<GameObject*> CopyTreesInactive(World& world, const std::vector<const GameObject*>& sources,
                                           GameObject* parent);

}  // namespace detail
}  // namespace engine
