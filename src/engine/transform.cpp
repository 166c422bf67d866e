/*
 * Finds the parent transform through the owning object; a root gives null.
 */
#include "engine/transform.h"

#include "engine/game_object.h"

namespace engine {

Transform* Transform::parent() const {
    GameObject* p = gameObject().parent();
    return p ? &p->transform() : nullptr;
}

}  // namespace engine
